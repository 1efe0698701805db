// Game::Factory through a small test factory on the sample's first level, with the level's real
// job queue and workers: what a press orders, the collect and what it delivers under the two
// production factors, two workers on one order, the refund, the boost particles and an unusable
// factory's ring and tooltip.
#include "game/buildings/factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/actors/global_task.h"
#include "game/actors/object_selection.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/buildings/build_place_link.h"
#include "game/effects/float_text.h"
#include "tests/game/buildings/buildings_level.h"

namespace {

using buildings_test::BuildingsLevel;
using Game::ResourceKind;
using people_test::kStep;

// A factory of the base alone, with its own row: a 1-s collect by one worker for 3 wood, paid
// with 2 food. It counts its hooks' calls.
class TestFactory final : public Game::Factory {
 public:
  // objectInfo points at the object's own row, not at the game's shared table, so a test can
  // change a cost on one factory after creating it and the next press sees the change. A
  // buildProgress of 1 makes the factory a finished building from the start, with no construction
  // job.
  TestFactory() {
    row.timeCollectCost = 1.0f;
    row.peoplesCollectCost = 1;
    row.foodCollectCost = 2;
    row.woodProfit = 3;
    row.peopelsCost = row.demolitionPeopelsCost = 1;
    row.timeCost = row.demolitionTimeCost = 1.0f;
    objectInfo = &row;
    infoKey = String("test factory");
    buildProgress = 1.0f;
  }
  // The count goes up before the base class runs. The step is moved into the base call, so nothing
  // may use it afterwards.
  void OnCollectStarted(Handle<Game::Task> step) override {
    ++started;
    Factory::OnCollectStarted(std::move(step));
  }
  // The total is read before the base call and compared after it, so earned holds just the
  // experience credited inside that call. CanCollect is asked once the base has returned, which
  // shows whether this worker's end alone freed the factory. With two workers, earned adds up and
  // freedAt gets two entries.
  void OnCollectFinished(Handle<Game::Task> step) override {
    ++finished;
    const int32_t before = Game::gGame->experience->total;
    Factory::OnCollectFinished(std::move(step));
    earned += Game::gGame->experience->total - before;
    freedAt.push_back(CanCollect() ? 1 : 0);
  }

  Game::ObjectInfo row;
  int32_t started = 0, finished = 0;
  int32_t earned = 0;          // experience credited by the step ends
  std::vector<int32_t> freedAt;  // CanCollect right after each step's end
};

// A lot that never takes work.
class ClosedLot final : public Game::MapObject, public Game::BuildPlaceLink {
 public:
  bool IsAvailable() override { return false; }
};

// Fixture for the factory tests. Its helpers place a standing TestFactory, press it by hand and
// look into the job that the press queued.
class FactoryTest : public BuildingsLevel {
 protected:
  // The macro leaves this function if the base set-up fails fatally, so the home and stock are not
  // prepared on a half-made level. The tests count from a stock of 100 of each resource they
  // check.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BuildingsLevel::SetUp());
    QuietHomeAndFullStock();
  }

  // A standing test factory near the main building's door, one enter point at its corner.
  Handle<TestFactory> Factory(float x = 320.0f, float y = 420.0f) {
    // The size is set before the level map registers the factory, and the refresh follows the
    // registration. The closing tick gives the factory one step, so that state worked out during a
    // step is there when a test first looks.
    Handle<TestFactory> factory = WithEnterPoint<TestFactory>(x, y);
    factory->width = 40.0f;
    factory->height = 30.0f;
    level->AddObject(factory);
    level->levelMap->Register(factory);
    level->levelMap->Refresh(1, 0);
    Tick();
    return factory;
  }
  // The action step of the k-th worker of the job queued last.
  Game::Task& ActionStep(int32_t k = 0) {
    // The queue must not be empty and k must be below the number of worker chains, as neither is
    // checked here. In each chain, step 0 is the action and step 1 the carry. The reference points
    // into the job's task, so it should not be kept once the job has ended.
    const Handle<Game::GlobalTask>& job = Jobs().queue[Jobs().queue.Count() - 1];
    return *job->followUpTasks[k]->steps[0];
  }
  // Calls the handler directly, without a pointer position. Button 0 places an order, and the
  // tests pass -1 for the right press that withdraws it.
  static void Press(Game::MapObject& object, int32_t button = 0) { object.OnPress({}, button); }
  // A text line's text, read back from its glyphs.
  static std::u16string LineText(const Game::TextInfo& line) {
    // The text is not read from the line itself but from what was laid out. A glyph's distance
    // from the start of the font's table is taken as its character code, so an item pointing 65
    // entries in reads back as 'A'. The line must already have a layout.
    std::u16string text;
    const BitmapFont& font = *line.Layout->Font;
    for (const Game::FormattedTextItem& item : line.Layout->Items) {
      text.push_back(static_cast<char16_t>(item.glyph - font.glyphs.get()));
    }
    return text;
  }
};

// ---- The press.

TEST_F(FactoryTest, APressOrdersACollectWithItsCostAndIconAndOneActionAndCarryPerWorker) {
  Handle<TestFactory> factory = Factory();
  // Works on the finished factory because objectInfo points at this row. It has to come before the
  // press, which reads the number of workers when it builds the job.
  factory->row.peoplesCollectCost = 2;
  ASSERT_TRUE(factory->CanCollect());
  Resident();
  Tick();
  Press(*factory);
  // workProgress carries the state as well as the progress: -1 is idle, 0 is ordered but not
  // begun, and a value above 0 means a worker is at it.
  EXPECT_EQ(factory->workProgress, 0.0f);
  EXPECT_FALSE(factory->CanCollect());
  // The price is taken at the press, before a worker has set out: 100 less the row's 2 food.
  EXPECT_EQ(Stock(ResourceKind::Food), 98);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  const Game::GlobalTask& job = *Jobs().queue[0];
  // The price is kept in a profit field with a positive sign, so 2 food paid is recorded as 2 food
  // to hand back.
  EXPECT_EQ(job.paidCost.foodProfit, 2) << "what a withdrawal gives back";
  ASSERT_EQ(job.followUpTasks.Count(), 2);
  for (int32_t k = 0; k < 2; ++k) {
    const Game::Task& chain = *job.followUpTasks[k];
    ASSERT_EQ(chain.steps.Count(), 2);
    EXPECT_EQ(chain.steps[0]->action, "action");
    EXPECT_EQ(chain.steps[1]->action, "carry");
    EXPECT_TRUE(chain.steps[0]->onStart.IsBound() && chain.steps[0]->onProgress.IsBound() &&
                chain.steps[0]->onFinish.IsBound())
        << "every worker's step reports, " << k;
  }
  ASSERT_TRUE(factory->loadIcon);
  // The icon is a separate Animation object, so the two animations themselves would differ. What
  // they share is the loaded sprite, and that is compared.
  EXPECT_EQ(factory->loadIcon->spriteAnimation.Get(),
            Game::Animation::MakeFromCString(Game::Factory::kCollectIcon)->spriteAnimation.Get());
}

TEST_F(FactoryTest, DemolitionModeDemolishesAndABrokenFactoryIsRepairedWhateverItsLot) {
  Handle<TestFactory> factory = Factory();
  gui->demolitionMode = true;
  ASSERT_TRUE(factory->CanCollect());
  // The factory could collect here, so this pins the order of the choices: demolition mode is
  // looked at before a collect is considered.
  factory->OrderWork();
  EXPECT_EQ(factory->demolishing, 1) << "demolished though it could collect";
  ASSERT_EQ(Jobs().queue.Count(), 1);
  EXPECT_EQ(ActionStep().action, "demolish");
  // Empties the queue, so that the count of 1 further down can only come from the repair.
  factory->CancelWork();

  Handle<ClosedLot> lot = ::Create<ClosedLot>();
  factory->buildPlace = lot;
  factory->MarkBroken();
  factory->OrderWork();
  ASSERT_EQ(Jobs().queue.Count(), 1) << "repaired though the lot takes no work";
  EXPECT_EQ(ActionStep().action, "build");
  EXPECT_EQ(factory->workProgress, 0.0f);
  factory->CancelWork();
  // The lot is a local object that was never added to the level, so the factory lets go of it
  // before the test ends.
  factory->buildPlace = nullptr;
}

TEST_F(FactoryTest, AnUnusableFactoryRefusesWithCantUseThatShowsRedAndTellsOnlyUnknownBuilding) {
  Handle<TestFactory> factory = Factory();
  factory->frozen = 1;  // the blizzard: not usable from its next step on
  // Setting frozen does not change usable by itself. The factory works usable out in its step, so
  // the press has to come after this tick.
  Tick();
  ASSERT_EQ(factory->usable, 0);
  Press(*factory);
  EXPECT_EQ(factory->workProgress, -1.0f) << "nothing ordered";
  EXPECT_TRUE(Jobs().queue.IsEmpty());
  ASSERT_TRUE(factory->cantUseHint);
  EXPECT_EQ(factory->cantUseHint->Open, 1);

  // Red every step, also while work is under way (where the map object shows green).
  factory->workProgress = 0.5f;
  // Checked after each of three steps, because a marker that is right once could still be
  // overwritten by the next step.
  for (int32_t i = 0; i < 3; ++i) {
    Tick();
    EXPECT_EQ(factory->selectionMarker->state, Game::MarkerState::Unavailable) << i;
  }
  // The progress was set by hand with no job behind it, so it is also put back to idle by hand
  // before the tooltip is opened.
  factory->workProgress = -1.0f;

  factory->ShowHintPanel(-1.0f);
  ASSERT_TRUE(factory->tooltip);
  const Game::PopUpWindow& tip = *factory->tooltip;
  ASSERT_EQ(tip.Rows.Count(), 1);
  ASSERT_EQ(tip.Rows[0].Count(), 1);
  const Game::TextInfo& line = *tip.Rows[0][0];
  ASSERT_TRUE(line.Layout);
  const WString expected = Game::gGame->stringsInfo.GetText("unknown building");
  // The expected text comes from the game's string table, so the check holds whatever wording the
  // sample's data has.
  EXPECT_EQ(LineText(line), std::u16string(expected.Data()));
  // The target colour is compared, not the current one, so the check does not depend on how far a
  // colour change has got.
  EXPECT_EQ(line.TextColor.target, (Color{191, 0, 0, 255}));
  EXPECT_EQ(tip.Open, 1);
  EXPECT_GE(level->objects.IndexOf(factory->tooltip), 0) << "on the level";
  factory->ShowHintPanel(kStep);  // a refresh keeps the one line
  EXPECT_EQ(factory->tooltip->Rows.Count(), 1);
}

// ---- The collect.

TEST_F(FactoryTest, TheGenerationFactorShortensTheStepWhenOrderedAndTheProfitFactorMultipliesTruncated) {
  struct Case {
    float generation, gain;
    int32_t wood;     // delivered for the row's 3
    float seconds;    // the action step
  };
  // The second case halves the one-second step, 1 / 2 = 0.5 s, and doubles the 3 wood to 6. The
  // third shows the truncation: 3 x 1.5 = 4.5 is delivered as 4, while the step keeps its full
  // second.
  for (const Case& c : {Case{1.0f, 1.0f, 3, 1.0f}, Case{2.0f, 2.0f, 6, 0.5f}, Case{1.0f, 1.5f, 4, 1.0f}}) {
    Handle<TestFactory> factory = Factory();
    // Both factors are set before the press, because the step's duration is fixed when the job is
    // made.
    Game::LevelResourceGenerationSpeed = c.generation;
    Game::LevelResourceGain = c.gain;
    const int32_t wood = Stock(ResourceKind::Wood);
    Press(*factory);
    ASSERT_EQ(Jobs().queue.Count(), 1);
    EXPECT_FLOAT_EQ(ActionStep().duration, c.seconds) << c.generation;
    Game::LevelResourceGenerationSpeed = 1.0f;  // a bonus ending during the work changes nothing
    // TickUntil gives back the number of steps it took, so a result that is not above 0 means the
    // condition was not met in time.
    ASSERT_GT(TickUntil([&] { return factory->started == 1; }), 0);
    const int32_t steps = TickUntil([&] { return factory->finished == 1; });
    // With steps of 17 ms, one second is about 59 steps and half a second about 29. Two steps of
    // slack cover the rounding at either end.
    EXPECT_NEAR(steps, c.seconds / kStep, 2) << c.generation;
    EXPECT_EQ(Stock(ResourceKind::Wood), wood + c.wood) << c.gain;
    EXPECT_EQ(factory->workProgress, -1.0f);
    EXPECT_TRUE(factory->CanCollect());
    // The next case puts its factory on the same spot and needs a free worker. The old factory is
    // taken away and 400 steps, 6.8 s, pass before the factors go back to their defaults.
    level->RemoveObject(factory);
    Tick(400);
    Game::ResetLevelFactors();
  }
}

TEST_F(FactoryTest, TheWorkerWorksInsideAndTheLastThirdOfASecondIsFinishing) {
  Handle<TestFactory> factory = Factory();
  Press(*factory);
  ASSERT_GT(TickUntil([&] { return factory->started == 1; }), 0);
  const Handle<Game::Worker> worker = home->residents[0];
  EXPECT_EQ(worker->outside, 0) << "inside the factory, not drawn";
  EXPECT_EQ(Plays("building_ppl_in"), 1);
  ASSERT_GT(TickUntil([&] { return factory->workProgress > 0.0f; }), 0);
  EXPECT_EQ(worker->outside, 0) << "still inside while it works";
  ASSERT_GT(TickUntil([&] { return factory->finishing == 1; }), 0);
  // The row's step lasts one second, so a progress of 0.7 leaves about 0.3 s of work. The slack of
  // 0.02 is roughly one step of 17 ms.
  EXPECT_NEAR(factory->workProgress, 0.7f, 0.02f);
  // Read after finishing has begun, so the one extra play counted below must fall between that
  // moment and the end of the step.
  const int32_t out = Plays("building_ppl_out");
  ASSERT_GT(TickUntil([&] { return factory->finished == 1; }), 0);
  EXPECT_EQ(factory->finishing, 0);
  EXPECT_EQ(worker->outside, 1) << "out again, on its way home";
  EXPECT_EQ(Plays("building_ppl_out"), out + 1);
}

TEST_F(FactoryTest, TwoWorkersDeliverTwiceAndTheFirstToFinishFreesTheFactoryForANewOrder) {
  Resident();
  Handle<TestFactory> factory = Factory();
  factory->row.peoplesCollectCost = 2;
  Tick();
  const int32_t wood = Stock(ResourceKind::Wood);
  Press(*factory);
  // Waits for both workers to have begun. Waiting for the first alone would not show that the two
  // steps run side by side.
  ASSERT_GT(TickUntil([&] { return factory->started == 2; }), 0);
  // The job lets its workers go together: both steps end in one step, each delivering.
  ASSERT_GT(TickUntil([&] { return factory->finished > 0; }), 0);
  EXPECT_EQ(factory->finished, 2);
  // If the factory stayed taken until the last worker was done, the first entry would be 0.
  EXPECT_EQ(factory->freedAt, (std::vector<int32_t>{1, 1})) << "free for a new order from the first end on";
  EXPECT_EQ(factory->workProgress, -1.0f);
  // Each worker delivers the row's whole 3 wood, so the order brings 2 x 3 = 6.
  EXPECT_EQ(Stock(ResourceKind::Wood), wood + 6);
  // Guards the next check, which would hold trivially at 0 if the sheet gave no points for a
  // collect.
  EXPECT_GT(Game::gGame->experience->PointsOf("action_collect_resources"), 0);
  EXPECT_EQ(factory->earned, 2 * Game::gGame->experience->PointsOf("action_collect_resources"));
}

TEST_F(FactoryTest, TheCostMarksRiseAtTheMainBuildingAndARightPressOnTheWaitingOrderRefundsIt) {
  home->residents[0]->busy = 1;  // nobody free: the order waits
  Handle<TestFactory> factory = Factory();
  factory->row.woodCollectCost = 5;
  Press(*factory);
  EXPECT_EQ(Stock(ResourceKind::Food), 98);
  EXPECT_EQ(Stock(ResourceKind::Wood), 95);
  // The marks are expected in the order food, then wood, and with the amounts as negative numbers.
  const std::vector<Game::FloatText*> marks = OnLevel<Game::FloatText>();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(people_test::MarkText(*marks[0]), u"-2");
  EXPECT_EQ(people_test::MarkText(*marks[1]), u"-5");
  for (const Game::FloatText* mark : marks) {
    EXPECT_NEAR(mark->x + mark->width * 0.5f, home->x + home->width * 0.5f, 1.0f) << "over the main building";
  }
  // About half a second passes, to show that an order without a worker stays in the queue and
  // neither starts nor lapses.
  Tick(30);
  ASSERT_EQ(factory->workProgress, 0.0f) << "still waiting";
  Press(*factory, -1);
  EXPECT_EQ(factory->workProgress, -1.0f);
  EXPECT_TRUE(Jobs().queue.IsEmpty());
  // The refund is the full price: 98 + 2 food here and 95 + 5 wood below.
  EXPECT_EQ(Stock(ResourceKind::Food), 100);
  EXPECT_EQ(Stock(ResourceKind::Wood), 100);
}

TEST_F(FactoryTest, ARowOfNoWorkingTimeStillDeliversAndReturnsToIdle) {
  Handle<TestFactory> factory = Factory();
  factory->row.timeCollectCost = 0.0f;
  const int32_t wood = Stock(ResourceKind::Wood);
  Press(*factory);
  // With a length of zero no step in between can be counted on, so the test waits for the end and
  // not for a progress above 0.
  ASSERT_GT(TickUntil([&] { return factory->finished == 1; }), 0);
  EXPECT_EQ(factory->workProgress, -1.0f);
  EXPECT_TRUE(factory->CanCollect());
  EXPECT_EQ(Stock(ResourceKind::Wood), wood + 3);
}

// ---- The boost particles.

TEST_F(FactoryTest, BoostParticlesShowOnlyOnAnIdleStandingFactoryWhileTheGenerationFactorIsUp) {
  Handle<TestFactory> factory = Factory();
  Tick();
  EXPECT_FALSE(factory->boostParticles->running) << "no bonus";
  Game::LevelResourceGenerationSpeed = 2.0f;
  // The particles are switched in the factory's own step, so each change of state below needs a
  // tick before it shows.
  Tick();
  EXPECT_TRUE(factory->boostParticles->running);
  struct Case {
    const char* what;
    float build;
    uint8_t broken;
  };
  // After each case the factory is put back and the particles must return. That proves the changed
  // field alone had stopped them and that the next case starts with them running.
  for (const Case& c : {Case{"under construction", 0.5f, 0}, Case{"broken", 1.0f, 1}}) {
    factory->buildProgress = c.build;
    factory->broken = c.broken;
    Tick();
    EXPECT_FALSE(factory->boostParticles->running) << c.what;
    factory->buildProgress = 1.0f;
    factory->broken = 0;
    Tick();
    EXPECT_TRUE(factory->boostParticles->running) << c.what;
  }
  // The generation factor is still 2 here, so the order is what stops the particles, even before a
  // worker arrives.
  Press(*factory);
  Tick();
  EXPECT_FALSE(factory->boostParticles->running) << "a collect ordered";
}

}  // namespace
