// Game::SnakeAltar and Game::SnakeTeeth on the sample's first level with its real job queue and
// workers, placed through the factory: the altar's lock by its goal's prerequisites, the thrust and
// its end, the teeth that open all at once and how far they stand, and a second opening.
#include "game/objects/snake_altar.h"

#include <gtest/gtest.h>

#include "game/actors/worker.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;

// Checks that the altar can be used only when its goal allows it, and that a finished thrust opens
// the teeth on the level. Altar and Teeth place the objects through templates, and a click with
// OnPress orders the work. The altar's state is then followed through workProgress, swordPlaced
// and questPassed, and the teeth's through opening and their offsets. The altar tests step the
// whole level; the teeth tests call Open and Update directly, so there the passing time is exact.
class SnakeAltarTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    UseClass<Game::SnakeAltar, Game::SnakeAltarEditor>();
    UseClass<Game::SnakeTeeth, Game::SnakeTeethEditor>();
    // The 10 stone are what the thrust test expects to be taken at the click, and what the locked
    // altar must leave in stock.
    SetRow(ObjectKind::SnakeAltar, {.time = 5.0f, .stone = 10, .people = 1});
  }

  Handle<Game::SnakeAltar> Altar(int32_t x, int32_t y) {
    auto& kind = MakeTemplate<Game::SnakeAltarEditor>({.enterPoints = {{32, 74, 0}}, .name = "Objects\\SnakeAltar\\altar"});
    return Place<Game::SnakeAltar>(kind, x, y);
  }
  Handle<Game::SnakeTeeth> Teeth(int32_t x, int32_t y) {
    auto& kind = MakeTemplate<Game::SnakeTeethEditor>({.name = "Objects\\SnakeAltar\\teeth"});
    return Place<Game::SnakeTeeth>(kind, x, y);
  }
};

TEST_F(SnakeAltarTest, BeforeItsGoalsPrerequisitesAreDoneAClickSaysNoQuestPassedAndCostsNothing) {
  Goal(GoalKind::WallHole, 1);
  // WallHole is listed as a prerequisite and is not done in this test, which keeps the altar
  // locked.
  Handle<Game::GoalItem> goal = Goal(GoalKind::ActivateSnakeAltar, 1, {GoalKind::WallHole});
  Handle<Game::SnakeAltar> altar = Altar(400, 300);
  ASSERT_TRUE(altar);
  Tick(2);
  EXPECT_EQ(altar->questPassed, 0);
  const int32_t stone = Stock(Game::ResourceKind::Stone);
  altar->OnPress({}, 0);
  Tick();
  EXPECT_TRUE(altar->noQuestPassedHint) << "\"no quest passed\"";
  // A negative workProgress means that no work is ordered; an accepted click would have set it to
  // 0.
  EXPECT_LT(altar->workProgress, 0.0f);
  EXPECT_EQ(Jobs().queue.Count(), 0);
  EXPECT_EQ(Stock(Game::ResourceKind::Stone), stone);
  EXPECT_EQ(goal->Progress(), 0);
}

TEST_F(SnakeAltarTest, TheSwordOpensEveryPairOfTeethAtOnceAndCountsTheGoalOnce) {
  Handle<Game::GoalItem> goal = Goal(GoalKind::ActivateSnakeAltar, 1);
  Handle<Game::SnakeAltar> altar = Altar(400, 300);
  Handle<Game::SnakeTeeth> near = Teeth(500, 300);
  // About 520 away from the altar, against 100 for the near pair, so a limit on the distance would
  // show.
  Handle<Game::SnakeTeeth> far = Teeth(40, 680);
  ASSERT_TRUE(altar && near && far);
  EXPECT_EQ(near->layer, -2);
  EXPECT_EQ(near->eyes->layer, 2);
  Tick(2);
  ASSERT_EQ(altar->questPassed, 1);

  // Gives no value when the sword animation can't be found, so it is checked before its length is
  // used below.
  const std::optional<float> sword = Game::SnakeAltar::SwordSeconds();
  ASSERT_TRUE(sword) << "the main building's workers have their \"sword\" set";
  const int32_t stone = Stock(Game::ResourceKind::Stone);
  const int32_t uses = Plays("sword_use");
  const int32_t opens = Plays("snake_gate_open");
  altar->OnPress({}, 0);
  EXPECT_EQ(Stock(Game::ResourceKind::Stone), stone - 10);
  ASSERT_GT(TickUntil([&] { return Plays("sword_use") > uses; }), 0) << "the thrust starts";
  EXPECT_EQ(altar->interactive, 0);
  int32_t during = 0;
  // Counts the steps from the start of the thrust until the sword is placed. Their number times
  // the step length must match the animation's length within 0.1 s, and workProgress must stay at
  // 0 meanwhile.
  ASSERT_GT(TickUntil([&] {
              if (altar->swordPlaced) return true;
              during += altar->workProgress == 0.0f ? 1 : 0;
              EXPECT_EQ(altar->workProgress, 0.0f) << "no progress while the sword goes in";
              return false;
            }),
            0);
  EXPECT_NEAR(static_cast<float>(during) * people_test::kStep, *sword, 0.1f) << "one run of the \"sword\" set";
  EXPECT_EQ(altar->workProgress, -1.0f);
  EXPECT_EQ(near->opening, 1);
  EXPECT_EQ(far->opening, 1) << "whatever the distance";
  EXPECT_EQ(Plays("snake_gate_open"), opens + 2) << "one per pair";
  EXPECT_EQ(goal->Progress(), 1);
  // The altar lets go of its goal once it has counted, so it can't count a second time.
  EXPECT_FALSE(altar->goalItem);
  EXPECT_TRUE(altar->glow->running);
  Tick(2);
  EXPECT_EQ(altar->questPassed, 0) << "no second activation";
  EXPECT_EQ(altar->interactive, 0);
}

TEST_F(SnakeAltarTest, TeethStandHalfWayAfterOneSecondAndFullyOpenAfterTwo) {
  Handle<Game::SnakeTeeth> teeth = Teeth(500, 300);
  ASSERT_TRUE(teeth);
  teeth->Open();
  struct Case {
    float dt;
    float up, down;
  };
  // The cases add up on one pair of teeth, so their order matters. Each second adds 10 up and 20
  // down; after two seconds 20 and 40 are reached, and the third second changes nothing.
  for (const Case& k : {Case{0.0f, 0.0f, 0.0f}, Case{1.0f, 10.0f, 20.0f}, Case{1.0f, 20.0f, 40.0f},
                        Case{1.0f, 20.0f, 40.0f}}) {
    teeth->Update(k.dt);
    EXPECT_FLOAT_EQ(teeth->UpOffset(), k.up);
    EXPECT_FLOAT_EQ(teeth->DownOffset(), k.down);
  }
}

TEST_F(SnakeAltarTest, OpeningAgainOnlyRestartsStoppedEyesAndPlaysTheSound) {
  Handle<Game::SnakeTeeth> teeth = Teeth(500, 300);
  ASSERT_TRUE(teeth);
  teeth->Open();
  // Counted after the first Open, which has already started the eyes, so the second call must
  // leave the number as it is.
  const int32_t items = teeth->eyes->items.Count();
  const int32_t opens = Plays("snake_gate_open");
  teeth->Open();
  EXPECT_EQ(teeth->eyes->items.Count(), items) << "still glowing: no new item";
  EXPECT_EQ(Plays("snake_gate_open"), opens + 1);
  // Stopping the eyes by hand gives the third Open something to restart, while opening stays at 1.
  teeth->eyes->Stop();
  teeth->Open();
  EXPECT_TRUE(teeth->eyes->running);
  EXPECT_EQ(teeth->opening, 1);
}

}  // namespace
