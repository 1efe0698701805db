// Game::Human on the sample's first level, its walk map replaced by fixture grids: leaving a
// building one after another, standing still while busy, idling, the walk dust, the ferry, and
// the loads with their marks, their sounds and the level's stock.
#include "game/actors/human.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/oriented_animation.h"
#include "game/actors/task.h"
#include "game/effects/float_text.h"
#include "presentation/sprite_animation.h"
#include "tests/game/actors/people_level.h"

namespace {

using game_test::SampleKit;
using Game::ResourceKind;
using people_test::kStep;

// A human that counts its idling.
class TestHuman final : public Game::Human {
 public:
  // Counts the call and then leaves the real work, dropping the tasks and settling the busy flag,
  // to the base class.
  void OnIdle() override {
    ++idles;
    Human::OnIdle();
  }
  // Tells whether idling happened at all and how often, which the state of the human alone would
  // not show.
  int32_t idles = 0;
};

// Fixture for single people on the booted level. The humans here are no residents of the main
// building; the tests hand them their tasks and call their Update directly, so each step of a
// human is one the test counts.
class HumanTest : public people_test::PeopleLevel {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(BootLevel(SampleKit::FullSample())); }

  // The person is placed by its own x and y, without a hot spot offset. The outside flag decides
  // whether a start delay and idling apply to it.
  Handle<TestHuman> Person(float x, float y, bool outside) {
    Handle<TestHuman> human = Create<TestHuman>();
    human->x = x;
    human->y = y;
    human->outside = outside ? 1 : 0;
    level->AddObject(human);
    return human;
  }
  // A job of one step to the target, as the job queue hands it over.
  static Handle<Game::Task> JobTo(Game::Human& human, Handle<Game::MapObject> target, const char* action = "") {
    // The tasks are bound to the human from the start, by a handle made from its index.
    const Handle<Game::ActiveObject> owner = Handle<Game::ActiveObject>::FromIndexCounted(human.selfIndex);
    Handle<Game::Task> job = Game::MakeStepTask(owner);
    // The action is also the key of the animation: with "carry" the human plays what its
    // animations hold under that name.
    job->steps.Append(Game::MakeTargetActionTask(owner, std::move(target), String(action)));
    return job;
  }
  // The marks on the screen, in the order they were shown.
  std::vector<Game::FloatText*> Marks() const { return OnLevel<Game::FloatText>(); }
  // Whether a sound of that name was started since the game began.
  static bool Played(const char* name) { return Plays(name) > 0; }
};

// ---- Leaving a building, standing still.

TEST_F(HumanTest, PeopleLeaveABuildingHalfASecondApartAndFromOutsideSetOutAtOnce) {
  MakeMap();
  Handle<Game::MapObject> target = Target(800, 300);
  struct Case {
    bool outside;
    float delay;
    int32_t setsOutOn = 0;  // the update on which it first moves
  };
  // Three people inside with growing delays, and one outside with the longest delay, which must
  // have no effect.
  Case cases[] = {{false, 0.0f}, {false, 0.5f}, {false, 1.0f}, {true, 1.0f}};
  std::vector<Handle<TestHuman>> people;
  for (Case& c : cases) {
    people.push_back(Person(100, 300, c.outside));
    people.back()->StartTask(JobTo(*people.back(), target), c.delay);
  }
  // Everybody gets one update per round, so the update numbers can be compared. 100 rounds are 1.7
  // s, enough for the longest delay of 1 s.
  for (int32_t update = 1; update <= 100; ++update) {
    for (size_t i = 0; i < people.size(); ++i) {
      people[i]->Update(kStep);
      // Noted only once, on the first update that leaves x different from the starting 100.
      if (cases[i].setsOutOn == 0 && people[i]->x != 100.0f) cases[i].setsOutOn = update;
    }
  }
  EXPECT_EQ(cases[0].setsOutOn, 1);
  // 0.5 / 0.017 is 29.4, so the gap comes out as 29 or 30 updates; one step of tolerance covers
  // either.
  EXPECT_NEAR((cases[1].setsOutOn - cases[0].setsOutOn) * kStep, 0.5f, kStep);
  EXPECT_NEAR((cases[2].setsOutOn - cases[1].setsOutOn) * kStep, 0.5f, kStep);
  EXPECT_EQ(cases[3].setsOutOn, 1) << "a task handed over outside has no delay";
  for (const Handle<TestHuman>& human : people) EXPECT_EQ(human->busy, 1);
}

TEST_F(HumanTest, WhileBusyTimeRunsTheHumanStandsStillAndItNeverCountsMoreThanFiveSeconds) {
  MakeMap();
  Handle<TestHuman> human = Person(100, 300, true);
  // Gives the walk an animation, whose clock is read below to show that the picture stands still
  // too.
  human->animations.Insert(String("carry"), Game::OrientedAnimation::CreateFromFolder("Data\\Images\\skarnd\\carry"));
  human->StartTask(JobTo(*human, Target(800, 300), "carry"), 0.0f);
  human->Update(kStep);  // sets out
  ASSERT_TRUE(human->currentAnimation);
  const float x = human->x;
  const float clock = human->currentAnimation->clock;

  human->MarkBusy(8.0f);
  human->Update(kStep);
  // 8 s is over the cap, so the timer reads exactly 5 after one update instead of 8 less a step.
  EXPECT_EQ(human->busyTime, 5.0f);
  // Starts at 1 because the update that capped the timer already counts as standing still. The
  // bound in the loop stops a timer that never reaches 0.
  int32_t still = 1;
  while (human->busyTime != 0.0f && still < 1000) {
    EXPECT_LE(human->busyTime, 5.0f);
    human->Update(kStep);
    ++still;
  }
  // 5 / 0.017 is about 294 updates. Two steps of tolerance allow for the capping update and for
  // the last step, which runs past the end.
  EXPECT_NEAR(still * kStep, 5.0f, 2 * kStep);
  EXPECT_EQ(human->x, x) << "no step while busy";
  EXPECT_EQ(human->currentAnimation->clock, clock) << "no animation while busy";
  // The task was only held up, not dropped, so the next update walks on.
  human->Update(kStep);
  EXPECT_GT(human->x, x);
}

// ---- Idling.

TEST_F(HumanTest, LeftOutsideWithoutWorkAHumanIdlesTwoSecondsAfterItsLastTaskAndInsideNever) {
  MakeMap();
  Handle<TestHuman> inside = Person(100, 300, false);
  // 300 updates are 5.1 s, well past the 2 s after which someone outside would have idled.
  for (int i = 0; i < 300; ++i) inside->Update(kStep);
  EXPECT_EQ(inside->idles, 0);

  Handle<TestHuman> human = Person(100, 300, true);
  const Handle<Game::ActiveObject> owner = Handle<Game::ActiveObject>::FromIndexCounted(human->selfIndex);
  Handle<Game::Task> job = Game::MakeStepTask(owner);
  // A short wait without an animation: it ends after a few updates and leaves the human outside
  // with nothing to do.
  job->steps.Append(Game::MakeTimedActionTask(owner, String(), 0.1f, 0));
  human->QueueTask(job);
  int32_t ended = 0;
  for (int32_t update = 1; update < 100 && ended == 0; ++update) {
    human->Update(kStep);
    // The number of this update is not used further; being above 0 proves that the task ended
    // within the loop, and the 2 s are counted from there.
    if (human->runningTasks.IsEmpty()) ended = update;
  }
  ASSERT_GT(ended, 0);
  // The update that ends the task arms the timer at 2 s; 2 / 0.017 = 117.6 updates later it runs out.
  for (int i = 0; i < 117; ++i) human->Update(kStep);
  EXPECT_EQ(human->idles, 0);
  human->Update(kStep);
  EXPECT_EQ(human->idles, 1);
  EXPECT_EQ(human->idleDone, 1);
  for (int i = 0; i < 300; ++i) human->Update(kStep);
  EXPECT_EQ(human->idles, 1) << "once until the next task";
}

TEST_F(HumanTest, IdlingDropsTheTasksAndKeepsTheHumanBusyWhileAnyOfTheEightLoadsIsAboveZero) {
  MakeMap();
  Handle<TestHuman> human = Person(100, 300, true);
  // Pointers to the eight members, so that one loop can set each load in turn on an otherwise
  // empty row.
  int32_t Game::ObjectInfo::*const loads[] = {
      &Game::ObjectInfo::foodProfit,           &Game::ObjectInfo::woodProfit,
      &Game::ObjectInfo::stoneProfit,          &Game::ObjectInfo::silverProfit,
      &Game::ObjectInfo::demolitionFoodProfit, &Game::ObjectInfo::demolitionWoodProfit,
      &Game::ObjectInfo::demolitionStoneProfit, &Game::ObjectInfo::demolitionSilverProfit};
  for (int32_t Game::ObjectInfo::*load : loads) {
    // Zero and a negative amount must not count as a load; only the 3 keeps the human busy.
    for (const int32_t amount : {0, -2, 3}) {
      human->carried = Game::ObjectInfo();
      human->carried.*load = amount;
      // Gives OnIdle a task to drop and sets the human busy, so that both results below are
      // changes and not the starting state. OnIdle is then called directly, without waiting for
      // its timer.
      human->StartTask(JobTo(*human, Target(800, 300)), 0.0f);
      human->OnIdle();
      EXPECT_TRUE(human->runningTasks.IsEmpty());
      EXPECT_EQ(human->busy, amount > 0 ? 1 : 0) << "load " << (&load - loads) << " of " << amount;
    }
  }
}

// ---- Dust and the ferry.

TEST_F(HumanTest, TheWalkDustFollowsTheSpeedOnTheCellAndStaysDownInside) {
  struct Case {
    float walkSpeed;
    char ground;     // '.' ground, '2' swamp (half speed)
    bool outside;
    int expected;    // 0 none, 1 walk, 2 run
  };
  // The values sit on both sides of each limit: above 175 is a run, 140 to 175 a walk, below 140
  // raises nothing. On swamp 400 counts as 200 and 300 as 150.
  const Case cases[] = {{176, '.', true, 2}, {175, '.', true, 1}, {140, '.', true, 1}, {139.5f, '.', true, 0},
                        {400, '2', true, 2}, {300, '2', true, 1}, {200, '.', false, 0}};
  for (const Case& c : cases) {
    MakeMap({}, c.ground);
    Game::LevelWalkSpeed = c.walkSpeed;
    // The start at 100.5 gives the two bounds for the dust below: it must lie ahead of the start
    // but behind the present position.
    Handle<TestHuman> human = Person(100.5f, 300, c.outside);
    human->StartTask(JobTo(*human, Target(800, 300)), 0.0f);
    human->Update(kStep);  // plans the route
    human->Update(kStep);
    const std::string what = std::to_string(c.walkSpeed) + " on '" + c.ground + "'" + (c.outside ? "" : " inside");
    EXPECT_EQ(human->runParticles->running, c.expected == 2) << what;
    EXPECT_EQ(human->walkParticles->running, c.expected == 1) << what;
    if (c.expected != 0) {
      // At most one of the two kinds runs at a time, so the expected one is picked for the
      // position checks.
      const Game::ParticlesObject& dust = c.expected == 2 ? *human->runParticles : *human->walkParticles;
      EXPECT_LT(dust.anchorX, human->x) << "where the human stood before this step";
      EXPECT_GT(dust.anchorX, 100.5f) << what;
      // The target lies at the same height, so the walk is level and y stays at 300.
      EXPECT_EQ(dust.anchorY, 300.0f) << what;
      // A job withdrawn on the way: the human stands, its dust settles.
      human->ClearRunningTasks();
      human->Update(kStep);
      EXPECT_FALSE(human->runParticles->running || human->walkParticles->running) << what;
    }
    level->RemoveObject(human);
  }
}

// Follows one crossing from the walk to the landing, on a map where the river cuts every row so
// that there is no way round.
TEST_F(HumanTest, ACarryingHumanCrossesOnTheFerryWithTheBagAtFiftyPixelsASecond) {
  // A river of kind 0 at column 50; the ferry's route across it.
  AddSpline("shuttle_forward_1", {{400, 300}, {500, 320}, {600, 300}});
  MakeMap(std::vector<std::string>(kGridRows, std::string(50, '.') + "#" + std::string(51, '.')));
  // Starts just left of the route's first point at x 400, with the target beyond its last one at x
  // 600.
  Handle<TestHuman> human = Person(390, 300, true);
  // Two separate animations, so comparing handles tells which of them is playing.
  const Handle<Game::OrientedAnimation> carry = Game::OrientedAnimation::CreateFromFolder("Data\\Images\\skarnd\\carry");
  const Handle<Game::OrientedAnimation> ferry = Game::OrientedAnimation::CreateFromFolder("Data\\Images\\skarnd\\wait");
  human->animations.Insert(String("carry"), carry);
  human->animations.Insert(String("ferry"), ferry);
  // A load is needed for the bag, which must show during the crossing and go away on land.
  human->carried.woodProfit = 5;
  human->StartTask(JobTo(*human, Target(700, 300), "carry"), 0.0f);

  bool aboard = false, landed = false;
  float lastDistance = 0.0f;
  for (int i = 0; i < 2000 && !landed && !human->runningTasks.IsEmpty(); ++i) {
    human->Update(kStep);
    Game::Task& step = *human->currentStep;
    // Aboard means following the route while the walk's own action is put aside; the step shows
    // "ferry" in the meantime.
    if (human->spline && human->ferryActionSave == "carry") {
      // The first update aboard has no earlier distance to compare with, so the speed is measured
      // from the second on: 50 * 0.017 = 0.85 pixels per update.
      if (aboard) {
        EXPECT_NEAR(human->splineDistance - lastDistance, 50.0f * kStep, 1e-3f) << "at 50 pixels a second";
        EXPECT_EQ(human->currentAnimation, ferry);
      }
      aboard = true;
      lastDistance = human->splineDistance;
      EXPECT_EQ(step.action, "ferry");
      EXPECT_EQ(human->bagShown, 1);
      EXPECT_FALSE(human->runParticles->running || human->walkParticles->running) << "no dust aboard";
    } else if (aboard && !human->spline && human->ferryActionSave == "none") {
      // Landing is told by the route being gone and the saved action being "none" again, after it
      // has been put back into the step.
      landed = true;
      EXPECT_EQ(step.action, "carry");
      EXPECT_EQ(human->bagShown, 0);
    }
  }
  // The checks inside the loop run only in these two states, so without these lines a human that
  // never boarded would pass.
  ASSERT_TRUE(aboard);
  ASSERT_TRUE(landed);
  // The step already has its old action, but the animation follows one update later.
  human->Update(kStep);
  EXPECT_EQ(human->currentAnimation, carry) << "on land it carries again";
  EXPECT_EQ(human->walkSpeed, 175.0f);
}

// ---- Loads.

TEST_F(HumanTest, CollectedAmountsShowGreenMarksOneLineApartAndAreCarriedWithoutASource) {
  // The fractions show that the position is rounded before the marks are placed: 300.4 becomes
  // 300, plus 64 for half the width gives 364, and 200.6 becomes 201.
  Handle<TestHuman> human = Person(300.4f, 200.6f, true);
  Game::ObjectInfo amounts;
  amounts.foodProfit = 3;
  amounts.stoneProfit = 2;
  const int32_t food = Stock(ResourceKind::Food);
  // With an empty source the amounts are loaded onto the human, and the last argument asks for
  // marks.
  human->CollectResources(amounts, {}, true);

  EXPECT_EQ(human->carried.foodProfit, 3);
  EXPECT_EQ(human->carried.stoneProfit, 2);
  EXPECT_EQ(Stock(ResourceKind::Food), food) << "carried, not yet in the stock";
  const std::vector<Game::FloatText*> marks = Marks();
  ASSERT_EQ(marks.size(), 2u);
  const struct {
    const char16_t* text;
    const char* icon;
    float y;
  } expected[] = {{u"+3", Game::kFoodIconBig, 201.0f},
                  {u"+2", Game::kStoneIconBig, 201.0f + static_cast<float>(Game::DefaultFont()->maxGlyphHeight + 5)}};
  for (size_t i = 0; i < 2; ++i) {
    const Game::FloatText& mark = *marks[i];
    EXPECT_EQ(people_test::MarkText(mark), expected[i].text);
    EXPECT_EQ(mark.icon->spriteAnimation.Get(), FindSpriteAnimation(expected[i].icon).Get()) << i;
    EXPECT_EQ(mark.colour, (Color{0, 255, 0, 255}));
    EXPECT_EQ(mark.x, static_cast<float>(NearestPixel(364.0f - mark.width * 0.5f))) << "centred on x + width / 2";
    EXPECT_EQ(mark.y, static_cast<float>(NearestPixel(expected[i].y - mark.height * 0.5f))) << i;
  }

  // With the double-resources bonus 5 wood are 10.
  Game::LevelResourceGain = 2.0f;
  amounts = Game::ObjectInfo();
  amounts.woodProfit = 5;
  human->CollectResources(amounts, {}, false);
  // The gain is applied when collecting: 5 * 2 = 10 is what the human now carries.
  EXPECT_EQ(human->carried.woodProfit, 10);
  EXPECT_EQ(human->carried.foodProfit, 0) << "the new amounts replace the load";
  EXPECT_EQ(Marks().size(), 2u) << "no marks asked for";
}

TEST_F(HumanTest, AtASourceTheAmountsGoToTheStockAtOnceWithTheSparkleAndTheSoundOfTheSource) {
  // The same collection at a plain object and at a building, which differ only in the sound that
  // is started.
  for (const uint8_t building : {0, 1}) {
    Handle<TestHuman> human = Person(300, 200, true);
    Handle<Game::MapObject> source = Target(500, 420);
    source->isBuilding = building;
    Game::ObjectInfo amounts;
    amounts.woodProfit = 4;
    amounts.silverProfit = 1;
    const int32_t wood = Stock(ResourceKind::Wood);
    const int32_t silver = Stock(ResourceKind::Silver);
    // With a source given, nothing is carried: the stock rises by 4 and 1 at once and the load
    // stays empty.
    human->CollectResources(amounts, source, false);

    EXPECT_EQ(Stock(ResourceKind::Wood), wood + 4);
    EXPECT_EQ(Stock(ResourceKind::Silver), silver + 1);
    EXPECT_EQ(human->carried.woodProfit, 0) << "nothing left to carry";
    const Game::ParticlesObject& sparkle = *human->collectParticles;
    EXPECT_TRUE(sparkle.running);
    // The sparkle appears at the source at (500, 420), not at the human at (300, 200).
    EXPECT_EQ(sparkle.anchorX, 500.0f);
    EXPECT_EQ(sparkle.anchorY, 420.0f);
    EXPECT_GE(level->objects.IndexOf(human->collectParticles), 0) << "on the level, which steps and draws it";
    // Each pass asks for a sound of a different name, so the one started in the first pass cannot
    // satisfy the second.
    EXPECT_TRUE(Played(building ? "worker_collect_building" : "worker_collect")) << int{building};
  }
  EXPECT_TRUE(Marks().empty());
}

TEST_F(HumanTest, ADeliveryHandsTheCarriedProfitsToTheStockOnceWithMarksAndNoGain) {
  Handle<TestHuman> human = Person(300, 200, true);
  human->busy = 1;
  human->carried.foodProfit = 3;
  human->carried.demolitionStoneProfit = 2;
  // Doubles what is collected, but must leave a delivery alone: the 3 food arrive as 3, since the
  // gain already went in at collection.
  Game::LevelResourceGain = 2.0f;
  const int32_t food = Stock(ResourceKind::Food);
  const int32_t stone = Stock(ResourceKind::Stone);
  // Empties the whole load, the demolition part included, and frees the human, though only the
  // food reaches the stock.
  human->DeliverResources({});
  EXPECT_EQ(Stock(ResourceKind::Food), food + 3);
  EXPECT_EQ(Stock(ResourceKind::Stone), stone) << "demolition profits are not delivered";
  EXPECT_EQ(human->busy, 0);
  EXPECT_FALSE(human->IsCarrying());
  ASSERT_EQ(Marks().size(), 1u);
  EXPECT_EQ(people_test::MarkText(*Marks()[0]), u"+3");
  // The first delivery cleared the load, so a second one finds nothing to add.
  human->DeliverResources({});
  EXPECT_EQ(Stock(ResourceKind::Food), food + 3) << "once";

  // A load of demolition profits only: cleared, nothing added, nothing shown.
  human->carried.demolitionWoodProfit = 6;
  const int32_t wood = Stock(ResourceKind::Wood);
  human->DeliverResources({});
  EXPECT_EQ(Stock(ResourceKind::Wood), wood);
  EXPECT_FALSE(human->IsCarrying());
  // Still the single "+3" of the first delivery; neither of the later calls showed a mark.
  EXPECT_EQ(Marks().size(), 1u);
}

}  // namespace
