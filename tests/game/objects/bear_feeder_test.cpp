// Game::BearFeeder and Game::BearLevelManager on the sample's first level with its real job queue,
// workers and goals: the sample's troughs and bears placed through the factory on templates made
// here. The lock of the goal, the filling, the sparks and the spoiling, the visits the manager
// draws, what a bear does at a full and at an empty trough, the goal's end, the variants, the
// offsets of the records, and the level the troughs are made on and left.
#include "game/objects/bear_feeder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/app/level_services.h"
#include "game/app/screen_id.h"
#include "game/effects/particles_object.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"
#include "runtime/random.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::BearFeeder;
using Game::BearLevelManager;
using Game::GoalKind;
using Game::ObjectKind;
using objects_test::TemplateShape;

// Put into the job row by SetUp; the first test measures the filling against it to within two
// steps.
constexpr float kFillSeconds = 2.0f;

// Puts the feeding goal behind a second goal, so each test decides when its troughs open: before
// OpenTheGoal they are locked. A test then either lets a worker fill a trough or calls
// OnWorkFinished itself, and wakes the bear through the manager's timer or directly with WakeBear.
class BearFeederTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    SetRow(ObjectKind::BearFeeder, {.time = kFillSeconds});
    road = Goal(GoalKind::DriveAwayBear, 1);
    // Three bears are wanted, so one fed bear leaves the goal open. Tests that need it reached ask
    // for it again with a count of 1.
    goal = Goal(GoalKind::FeedAndHealBear, 3, {GoalKind::DriveAwayBear});
  }
  void TearDown() override {
    // The handles are let go before the base takes the level down. The work speed is a global that
    // the first test doubles, so it goes back to 1 here or later tests would run at the wrong
    // speed.
    goal = road = nullptr;
    Game::LevelWorkSpeed = 1.0f;
    ObjectsLevel::TearDown();
  }

  Handle<BearFeeder> Feeder(int32_t x, int32_t y, int32_t variant = 0) {
    auto& kind = MakeTemplate<Game::BearFeederEditor>(
        {.enterPoints = {{40, 62, 0}}, .blocked = {{{40, 30}}}, .variant = variant});
    Handle<BearFeeder> made = Place<BearFeeder>(kind, x, y);
    EXPECT_TRUE(made);
    return made;
  }
  // NoVisits dereferences the result, so a trough has to be placed before it is called.
  Handle<BearLevelManager> Manager() const { return Handle<BearLevelManager>::DynamicCast(level->bearManager); }
  // The prerequisite done and confirmed: the troughs open in the next step.
  void OpenTheGoal() {
    // Two waits are needed: the added progress is confirmed as completion some steps later, and
    // the troughs react only in the step after that.
    road->AddProgress(1, {});
    ASSERT_GT(TickUntil([&] { return road->IsCompleted(); }), 0);
    Tick();
  }
  // No visit but the ones a test calls.
  void NoVisits() { Manager()->interval = 1e9f; }
  // Steps until the bear has gone back; the steps taken.
  int32_t UntilTheBearLeft(BearFeeder& feeder) {
    // The trough's bear handle is set while a bear is out and empty once it has gone, so it serves
    // as the end condition for both the eating and the growling visit.
    return TickUntil([&] { return !feeder.bear; });
  }

  Handle<Game::GoalItem> road;
  Handle<Game::GoalItem> goal;
};

// ---- The trough.

TEST_F(BearFeederTest, ATroughIsLockedUntilTheGoalOpensThenFillsInItsRowsTimeWhateverTheWorkSpeed) {
  Handle<BearFeeder> feeder = Feeder(500, 300);
  ASSERT_TRUE(feeder);
  Tick();
  EXPECT_EQ(feeder->interactive, 0);
  EXPECT_EQ(feeder->acceptsInput, 0);
  // A direct call does not go through the input flags checked above, so this shows that the order
  // itself is refused as well.
  feeder->OrderWork();
  EXPECT_TRUE(Jobs().queue.IsEmpty()) << "locked";

  road->AddProgress(1, {});
  ASSERT_GT(TickUntil([&] { return road->IsCompleted(); }), 0);
  EXPECT_EQ(feeder->interactive, 0) << "not before the step after";
  Tick();
  EXPECT_EQ(feeder->interactive, 1);
  EXPECT_EQ(feeder->acceptsInput, 1);

  // If the bonus counted here, the 2-second fill would take 1 second, far outside the tolerance
  // below.
  Game::LevelWorkSpeed = 2.0f;  // the work-speed bonus
  feeder->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // The worker has to arrive first, so the count of steps begins once food appears. The first step
  // of filling is then already done, which the two-step tolerance allows for.
  ASSERT_GT(TickUntil([&] { return feeder->foodLevel > 0.0f; }), 0);
  EXPECT_EQ(feeder->interactive, 0) << "no clicks while it is filled";
  int32_t steps = 0;
  bool foodBeforeItShows = false;
  while (feeder->foodLevel < 1.0f && steps < 1000) {
    Tick();
    ++steps;
    // Gathered over the whole fill, so food drawn too early in a single step is enough to fail the
    // test.
    foodBeforeItShows |= feeder->foodLevel <= BearFeeder::kFoodShows && feeder->foodAlpha > 0.0f;
  }
  EXPECT_NEAR(steps * people_test::kStep, kFillSeconds, 2 * people_test::kStep) << "not shortened";
  EXPECT_FALSE(foodBeforeItShows);
  EXPECT_NEAR(feeder->foodTimeLeft, BearFeeder::kFoodSeconds, people_test::kStep);
  // Minus one means no work is ordered; zero or more means a job is under way, which other tests
  // set by hand.
  EXPECT_EQ(feeder->workProgress, -1.0f);
  Tick(30);
  EXPECT_GT(feeder->foodAlpha, 0.4f) << "the food fades in";
  EXPECT_GT(feeder->sparks->items.Count(), 0) << "the sparks run";
}

TEST_F(BearFeederTest, TheSparksTurnYellowThenRedAndTheFoodSpoilsFortySecondsOfIdleTimeAfterTheFill) {
  Handle<BearFeeder> feeder = Feeder(500, 300);
  OpenTheGoal();
  NoVisits();
  // Fills the trough at once, without a worker or a job.
  feeder->OnWorkFinished({});
  // Shared by all calls of the lambda below, so the limit of 5000 steps covers the stages together
  // and a countdown that stands still cannot hang the test.
  int32_t idleSteps = 0;
  const auto until = [&](float left) {
    while (feeder->foodTimeLeft > left && idleSteps < 5000) {
      Tick();
      ++idleSteps;
    }
  };
  struct Stage {
    float left;
    Color colour;
    uint8_t refills;
  };
  // From 40 seconds of food the stops come after about 15, 25 and 35 seconds of idle time, one for
  // each colour.
  for (const Stage& stage : {Stage{25.0f, BearFeeder::kGreen, 0}, Stage{15.0f, BearFeeder::kYellow, 0},
                             Stage{5.0f, BearFeeder::kRed, 1}}) {
    until(stage.left);
    // The target is compared because the shown colour is still easing towards it.
    EXPECT_EQ(feeder->sparksColour.target, stage.colour) << stage.left;
    EXPECT_EQ(feeder->interactive, stage.refills) << "a refill in the last 10 s only: " << stage.left;
  }
  // The colour eases: two seconds after it turned red it is red.
  Tick(120);
  idleSteps += 120;
  EXPECT_EQ(feeder->sparksColour.Current(), BearFeeder::kRed);

  // Work ordered there holds the time.
  feeder->workProgress = 0.0f;
  // About 3 seconds are left here (5 at the last stop, less the 2 just run). The 300 steps below
  // last 5 seconds, so the food would spoil if the time were not held.
  const float held = feeder->foodTimeLeft;
  Tick(300);
  EXPECT_EQ(feeder->foodTimeLeft, held);
  feeder->workProgress = -1.0f;
  ASSERT_GT(TickUntil([&] { return feeder->foodLevel == 0.0f; }), 0);
  EXPECT_EQ(feeder->foodTimeLeft, 0.0f);
  EXPECT_EQ(goal->Progress(), 0) << "spoiled food counts nothing";
  EXPECT_EQ(feeder->interactive, 1) << "empty again";
}

// ---- The visits.

TEST_F(BearFeederTest, TheManagerWaitsForTheOpenGoalAndTheRunningClockAndWakesTheDrawnIdleTrough) {
  Handle<BearFeeder> first = Feeder(300, 300);
  Handle<BearFeeder> second = Feeder(600, 300);
  Handle<BearLevelManager> manager = Manager();
  ASSERT_TRUE(manager) << "made by the first trough";
  ASSERT_EQ(manager->feeders.Count(), 2);
  EXPECT_EQ(OnLevel<BearLevelManager>().size(), 1u) << "on the screen";
  // Leaves the timer a millisecond short of the interval, so a single Update by one step passes
  // it.
  const auto armed = [&] { manager->timer = manager->interval - 0.001f; };

  armed();
  manager->Update(people_test::kStep);
  EXPECT_FALSE(first->bear || second->bear) << "the goal's prerequisites are open";
  EXPECT_EQ(manager->timer, manager->interval - 0.001f) << "and the timer stands";
  // Still armed, the timer would bring a bear in the first steps after the goal opens and upset
  // the checks that follow.
  manager->timer = 0.0f;
  OpenTheGoal();
  // Shows that the clock runs before the pause, so the missing visit below is due to the pause
  // alone.
  ASSERT_TRUE(level->PlayClockRuns());
  EXPECT_FALSE(first->bear || second->bear);
  armed();
  level->paused = 1;
  manager->Update(people_test::kStep);
  level->paused = 0;
  EXPECT_FALSE(first->bear || second->bear) << "the clock stands";

  // Two idle troughs: the one the generator draws.
  for (const uint32_t seed : {1u, 2u, 5u, 12345u}) {
    // The same draw is made here first and the seed is then set again, so the manager's draw gives
    // the same number. This holds only while the choice is its first draw, over the range 0 to 1,
    // with the troughs listed in the order they were made.
    HandleTable::randomState = seed;
    const int32_t expected = RandomInt(0, 1);
    HandleTable::randomState = seed;
    armed();
    manager->Update(people_test::kStep);
    EXPECT_EQ(manager->timer, 0.0f);
    const Handle<BearFeeder>& chosen = expected == 0 ? first : second;
    const Handle<BearFeeder>& other = expected == 0 ? second : first;
    EXPECT_TRUE(chosen->bear) << seed;
    EXPECT_FALSE(other->bear) << seed;
    // Sends the bear away, so that both troughs are idle again for the next seed.
    chosen->Reset();
  }

  // Work ordered at both: nobody comes that interval.
  first->workProgress = second->workProgress = 0.0f;
  armed();
  manager->Update(people_test::kStep);
  EXPECT_FALSE(first->bear || second->bear);
  // An interval without an idle trough is used up all the same: the timer starts again instead of
  // trying in the next step.
  EXPECT_EQ(manager->timer, 0.0f);
  // One ordered: the other is found however the draws fall.
  second->workProgress = -1.0f;
  armed();
  manager->Update(people_test::kStep);
  EXPECT_TRUE(second->bear);

  // The manager's list has to shrink with the screen, or later draws could land on a trough that
  // has left.
  level->RemoveObject(second);
  EXPECT_EQ(manager->feeders.Count(), 1) << "a trough leaving the screen leaves the list";
}

TEST_F(BearFeederTest, AFullTroughsBearEatsFourTimesAndTheGoalCountsOnceWhenItHasFadedOut) {
  Handle<BearFeeder> feeder = Feeder(500, 300);
  OpenTheGoal();
  NoVisits();
  feeder->OnWorkFinished({});
  Tick(60);
  // Plays counts from the start of the test, so the sound is checked as a rise over this number.
  const int32_t bats = Plays("bats");
  feeder->WakeBear();
  EXPECT_TRUE(feeder->BearEats());
  EXPECT_EQ(feeder->appearDelay, BearFeeder::kAppearDelay);
  EXPECT_EQ(feeder->interactive, 0);
  EXPECT_EQ(Plays("bats"), bats + 1);
  EXPECT_GT(feeder->bats->items.Count(), 0) << "the bats fly";
  EXPECT_FALSE(feeder->goalItem) << "taken again at the end";

  Tick(29);
  EXPECT_EQ(feeder->bearAlpha, 0.0f) << "the delay";
  // Minus one in reportsWhenLeaving and foodAfterSecond means not seen yet; each is written once,
  // at the moment it is about.
  int32_t reports = 0, reportsWhenLeaving = -1, steps = 0;
  float foodAfterSecond = -1.0f;
  while (feeder->bear && steps < 3000) {
    // Both values are read before the step because the step that ends the visit also clears the
    // bear and its alpha.
    const bool wasLeaving = feeder->leaving != 0;
    const float alphaBefore = feeder->bearAlpha;
    Tick();
    ++steps;
    // Counts the steps in which the eating animation reports its end, one for each round of the
    // meal.
    if (feeder->bear && feeder->eat->IsFinished()) ++reports;
    if (!wasLeaving && feeder->leaving) reportsWhenLeaving = reports;
    // Halfway through the meal some food must still be showing, as the check after the loop
    // demands.
    if (reports == 2 && foodAfterSecond < 0.0f) foodAfterSecond = feeder->foodAlpha;
    if (feeder->bear) {
      EXPECT_EQ(goal->Progress(), 0) << "not before the fade ends, step " << steps;
    } else {
      // Reached once, in the step that clears the bear: it was still visible before that step, so
      // the visit ended by fading out and not by being cut off.
      EXPECT_GT(alphaBefore, 0.0f);
      EXPECT_EQ(feeder->bearAlpha, 0.0f);
    }
  }
  EXPECT_EQ(reportsWhenLeaving, 4) << "the fourth report ends the meal";
  EXPECT_LT(feeder->foodAlpha, 1.0f);
  EXPECT_GT(foodAfterSecond, 0.0f);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_EQ(feeder->foodLevel, 0.0f);
  EXPECT_EQ(feeder->interactive, 1);
  Tick(120);
  EXPECT_EQ(goal->Progress(), 1) << "once";
}

TEST_F(BearFeederTest, AnEmptyTroughsBearSitsGrowlsOnceAtFrameFourteenAndLeavesWithNothing) {
  Handle<BearFeeder> feeder = Feeder(500, 300);
  OpenTheGoal();
  NoVisits();
  const int32_t growls = Plays("animal_bear");
  feeder->WakeBear();
  // The bear handle points at one of the trough's own animations: the seat first, the growl later.
  EXPECT_EQ(feeder->bear.Get(), feeder->seat.Get());
  ASSERT_GT(TickUntil([&] { return feeder->BearGrowls(); }), 0);
  int32_t growlFrame = -1;
  ASSERT_GT(TickUntil([&] {
              // The condition also watches: in the first step where the sound count has risen it
              // notes the growl's frame, then goes on until the bear has left. The test for a
              // negative value keeps later frames from overwriting it.
              if (growlFrame < 0 && Plays("animal_bear") > growls) growlFrame = feeder->growl->currentFrame;
              return !feeder->bear;
            }),
            0);
  EXPECT_EQ(Plays("animal_bear"), growls + 1);
  EXPECT_EQ(growlFrame, BearFeeder::kGrowlFrame);
  EXPECT_EQ(goal->Progress(), 0);
  EXPECT_EQ(feeder->interactive, 1);
}

TEST_F(BearFeederTest, ABearCalledAgainWhileOutIsChosenAgainFromTheFoodAndWaitsItsDelayAgain) {
  Handle<BearFeeder> feeder = Feeder(500, 300);
  OpenTheGoal();
  NoVisits();
  feeder->WakeBear();
  // A second and a half covers the delay and the whole fade in.
  Tick(90);
  ASSERT_EQ(feeder->bearAlpha, 1.0f);
  EXPECT_LT(feeder->workProgress, 0.0f) << "so the manager may draw it again";
  // The bear that is out came to an empty trough and sits; filling it now must turn the second
  // call into a meal.
  feeder->OnWorkFinished({});
  feeder->WakeBear();
  EXPECT_TRUE(feeder->BearEats());
  EXPECT_EQ(feeder->appearDelay, BearFeeder::kAppearDelay);
}

TEST_F(BearFeederTest, OnceTheGoalIsReachedNoBearComesAndTheTroughsTakeNoOrders) {
  goal = Goal(GoalKind::FeedAndHealBear, 1, {GoalKind::DriveAwayBear});
  Handle<BearFeeder> feeder = Feeder(500, 300);
  Handle<BearFeeder> other = Feeder(700, 300);
  OpenTheGoal();
  feeder->OnWorkFinished({});
  feeder->WakeBear();
  ASSERT_GT(UntilTheBearLeft(*feeder), 0);
  ASSERT_GT(TickUntil([&] { return goal->IsCompleted(); }), 0);
  Tick();
  EXPECT_EQ(feeder->interactive, 0);
  EXPECT_EQ(other->interactive, 0);
  bool visited = false;
  // Two minutes of play with the manager's interval left as it is, since NoVisits is not called
  // here. The flag gathers over every step, so even a short visit counts.
  for (int32_t i = 0; i < static_cast<int32_t>(120.0f / people_test::kStep); ++i) {
    Tick();
    visited |= feeder->bear || other->bear;
  }
  EXPECT_FALSE(visited);
  // Both kinds are tried: a trough that was never filled and one whose bear has eaten.
  other->OnPress({}, 0);
  feeder->OnPress({}, 0);
  EXPECT_TRUE(Jobs().queue.IsEmpty());
}

TEST_F(BearFeederTest, AfterTheGoalATroughWhoseFoodSpoilsOrWhoseBearLeavesStaysLocked) {
  goal = Goal(GoalKind::FeedAndHealBear, 1, {GoalKind::DriveAwayBear});
  Handle<BearFeeder> fed = Feeder(300, 300);
  Handle<BearFeeder> spoiling = Feeder(500, 300);
  Handle<BearFeeder> visited = Feeder(700, 300);
  OpenTheGoal();
  NoVisits();
  fed->OnWorkFinished({});
  spoiling->OnWorkFinished({});
  fed->WakeBear();
  visited->WakeBear();  // at an empty trough: it sits, growls and goes back after the goal
  ASSERT_GT(UntilTheBearLeft(*fed), 0);
  ASSERT_GT(TickUntil([&] { return goal->IsCompleted(); }), 0);
  // Zero steps is allowed here, because this bear may already have gone while the goal was being
  // confirmed.
  ASSERT_GE(TickUntil([&] { return !visited->bear; }), 0);
  // Cuts the wait of up to 40 seconds; the food still runs out through the trough's own countdown.
  spoiling->foodTimeLeft = 0.1f;
  ASSERT_GT(TickUntil([&] { return spoiling->foodLevel == 0.0f; }), 0);
  Tick(2);
  // Each of the three has just become idle in its own way: after a meal, by spoiling and after a
  // visit to an empty trough. None of these may unlock it again.
  for (const Handle<BearFeeder>& trough : {fed, spoiling, visited}) {
    EXPECT_EQ(trough->interactive, 0) << trough->x;
    EXPECT_EQ(trough->acceptsInput, 0) << trough->x;
    EXPECT_EQ(trough->highlightsOnHover, 0) << trough->x;
  }
}

// ---- Variants and records.

TEST_F(BearFeederTest, EachVariantHasItsBearBatsAndRecordAndAnUnknownOneIsRefused) {
  // The expected records are compared by address, so a trough reading another variant's record
  // fails even if the two hold equal numbers.
  const auto& others = MetadataNative::gMetadata->Objects.OtherSettings;
  struct Row {
    int32_t variant;
    const char* seat;
    const char* bats;
    const MetadataNative::BearFeederSettings* record;
    int32_t eatMode;
  };
  const Row rows[] = {
      {0, "data\\images\\bearfeeder\\bear\\bear_30_seat", "data\\particles\\bats_30.pyro", &others.BearFeeder_30, 0},
      {4, "data\\images\\bearfeeder\\bear\\bear_60_seat", "data\\particles\\bats_180.pyro", &others.BearFeeder_180, 0},
      {10, "data\\images\\bearfeeder\\whitebear\\white_bear_seat_se", "data\\particles\\bats_30.pyro",
       &others.WhiteBearFeeder_0, 3},
  };
  for (const Row& row : rows) {
    // The variant spreads them out: 0 stands at x 200, 4 at 400 and 10 at 700.
    Handle<BearFeeder> feeder = Feeder(200 + 200 * row.variant / 4, 300, row.variant);
    ASSERT_TRUE(feeder) << row.variant;
    EXPECT_EQ(feeder->seat->spriteAnimation.Get(), FindSpriteAnimation(row.seat).Get()) << row.variant;
    EXPECT_EQ(feeder->bats->effectName, row.bats) << row.variant;
    EXPECT_EQ(feeder->settings->record, row.record) << row.variant;
    EXPECT_EQ(feeder->eat->playMode, row.eatMode) << row.variant;
    EXPECT_EQ(feeder->infoKey, "bear feeder info");
  }
  const int32_t listed = Manager()->feeders.Count();
  auto& unknown = MakeTemplate<Game::BearFeederEditor>({.variant = 7});
  // A refused trough must not stay in the manager's list, which is why the count is taken before
  // and after.
  EXPECT_THROW(Place<BearFeeder>(unknown, 600, 500), GameError);
  EXPECT_EQ(Manager()->feeders.Count(), listed) << "the others stay, and nothing of it joins";
}

TEST_F(BearFeederTest, TheBearIsDrawnAtItsRecordsOffsetAndAtTheTroughWithoutARecord) {
  Handle<BearFeeder> feeder = Feeder(500, 300);
  OpenTheGoal();
  NoVisits();
  feeder->WakeBear();
  Tick(90);
  // The last of the feeder's own pictures drawn (the trough first; the food, at alpha 0, not at all).
  const auto bearQuad = [&] {
    // The log keeps growing, so only quads added by this call are looked at. Those without
    // bearfeeder in their image path, such as effects, are passed over, and the last match is kept
    // because the bear is drawn after the trough.
    const size_t before = Draws().Quads().size();
    feeder->Draw(*g_quadBatcher);
    const std::vector<game_test::DrawLog::Quad>& quads = Draws().Quads();
    game_test::DrawLog::Quad found{};
    int32_t pictures = 0;
    for (size_t i = before; i < quads.size(); ++i) {
      if (quads[i].image.find("bearfeeder") == std::string::npos) continue;
      found = quads[i];
      ++pictures;
    }
    EXPECT_EQ(pictures, 2) << "the trough and the bear";
    return found;
  };
  MetadataNative::BearFeederSettings& record = MetadataNative::gMetadata->Objects.OtherSettings.BearFeeder_30;
  const auto kept = record.BearSeatOffset;
  // With an offset of zero the two drawings would be alike and the comparison would prove nothing.
  ASSERT_NE(kept.x, 0) << "the sample's record";
  const game_test::DrawLog::Quad withRecord = bearQuad();
  EXPECT_EQ(withRecord.colour.a, 255);
  record.BearSeatOffset.Set(0, 0);  // a metadata file without the record: its defaults
  const game_test::DrawLog::Quad without = bearQuad();
  // The record belongs to the global metadata, so it is put back before the checks.
  record.BearSeatOffset = kept;
  // No step runs between the two drawings, so the fade and the frame are the same and the
  // difference is the offset alone.
  EXPECT_EQ(withRecord.rect.x - without.rect.x, static_cast<float>(kept.x));
  EXPECT_EQ(withRecord.rect.y - without.rect.y, static_cast<float>(kept.y));
}

// ---- The level they are made on and left.

class PlacedFeedersLevel : public objects_test::ObjectsLevel {
 protected:
  // Adds the two troughs to the layout itself, so they come from the level's loader and not from
  // Place.
  game_test::SampleTree Tree() const override {
    return objects_test::SampleWithPlacements(
        objects_test::Placement("Objects\\QuestItems\\BearFeeder\\bear_feeder_30", 500, 300) +
        objects_test::Placement("Objects\\QuestItems\\BearFeeder\\bear_feeder_60", 700, 300));
  }
};

TEST_F(PlacedFeedersLevel, TheLoadersTroughsShareOneManagerAndLeavingTheLevelLetsGoOfThemAll) {
  const std::vector<BearFeeder*> placed = OnLevel<BearFeeder>();
  ASSERT_EQ(placed.size(), 2u);
  Handle<BearLevelManager> manager = Handle<BearLevelManager>::DynamicCast(level->BearManager());
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->feeders.Count(), 2);
  EXPECT_EQ(OnLevel<BearLevelManager>().size(), 1u);
  EXPECT_TRUE(LogErrors().empty());
  // This handle would keep the manager alive past the level and spoil the count; the raw pointers
  // in placed hold nothing.
  manager = nullptr;
  const int32_t first = LeaveForTheMap();
  Game::gGame->RequestScreen(Game::ScreenId::LevelScreenBase - 3);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f; }, 60, "the level again"));
  ASSERT_TRUE(Game::gGame->levelScreen);
  // Measured against the first departure and not against zero, so whatever stays loaded after any
  // visit cancels out, while something kept by each visit would show as a difference.
  EXPECT_EQ(LeaveForTheMap(), first) << "nothing of the first visit is kept";
}

}  // namespace
