// Game::Gate on the sample's first level with its real job queue and workers, placed through the
// factory: the lock by the gate key's goal or the placement's order, the refused click, the
// opening without the work-speed bonus that lets the walks through, the gate that stands open
// from the start, its tooltip, and a template the gate has no pictures for.
#include "game/objects/gate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/worker.h"
#include "game/app/level_services.h"
#include "game/templates/object_editor.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;
using Game::ResourceKind;
using objects_test::TemplateShape;

// Gate() reads this picture's box to work out where the gate has to be placed.
constexpr const char* kAnimation = "data\\images\\gates\\TutorialEndGate\\gate_animation";

// Each test builds its gate with Gate(), after setting the goal `key` when it wants the lock open.
// The goal `opened` then tells whether an opening was counted.
class GateTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    UseClass<Game::Gate, Game::GateEditor>();
    // The 10 food is the price the lock test looks for, and the 1 second is what the opening is
    // timed against.
    SetRow(ObjectKind::TutorialEndGate, {.time = 1.0f, .food = 10});
    key = Goal(GoalKind::FindGateKey, 1);
    opened = Goal(GoalKind::OpenTutorialEndGate, 1);
  }
  // LevelWorkSpeed is a global that outlives the test, so it goes back to 1 here. The goal handles
  // are dropped before the base class takes its level down.
  void TearDown() override {
    Game::LevelWorkSpeed = 1.0f;
    key = opened = nullptr;
    ObjectsLevel::TearDown();
  }
  // Blocks the cells of column 50, rows 37 to 39, from a rectangle whose corner stands at (480, 340).
  static TemplateShape Across(int32_t variant = 0) {
    // Offsets from the corner at (480, 340): the blocked points land at (505, 379), (505, 389) and
    // (505, 399), which with cells of 10 pixels are column 50, rows 37, 38 and 39. The enter point
    // lands at (470, 389), just west of them.
    return {.enterPoints = {{-10, 49, 2}},
            .blocked = {{{25, 39}, {25, 49}, {25, 59}}, {}},
            .name = "Objects\\Gates\\TutorialEndGate",
            .variant = variant};
  }
  Handle<Game::Gate> Gate(int32_t order = -1, int32_t variant = 0) {
    const SecondRef<SpriteAnimation> picture = FindSpriteAnimation(String(kAnimation));
    auto& kind = MakeTemplate<Game::GateEditor>(Across(variant));
    // The picture's box does not have to start at the object's own origin, so its left and top are
    // taken off. With a box starting at (12, 8) the record would stand at (468, 332) and the box
    // corner still at (480, 340).
    Game::GameObjectEditor& record =
        Record(kind, 480 - static_cast<int32_t>(picture->boxLeft), 340 - static_cast<int32_t>(picture->boxTop));
    record.order = order;
    Handle<Game::Gate> made = Place<Game::Gate>(record);
    EXPECT_TRUE(made);
    Tick();
    return made;
  }
  // Marks the goal as met by hand, with no key on the level. A test that needs the lock shut again
  // must put back all three fields.
  void FindTheKey() {
    key->current = key->start + 1;
    key->completed = key->confirmed = 1;
  }
  // Frames count from 0, so a picture of 12 frames ends at frame 11.
  int32_t LastFrame(const Game::Gate& gate) const { return gate.gateAnimation->spriteAnimation->FrameCount() - 1; }

  Handle<Game::GoalItem> key, opened;
};

TEST_F(GateTest, ALockedGateRefusesTheClickWithTheNoIconAndWrongclickAloneAndShowsTheRedRing) {
  const Handle<Game::Gate> gate = Gate(0);
  // Checked first so that the refusal below can only come from the lock and not from a gate no
  // worker can get to.
  ASSERT_EQ(gate->reachable, 1);
  EXPECT_FALSE(gate->CanOpen());
  EXPECT_EQ(gate->selectionMarker->state, Game::MarkerState::Unavailable) << "red while locked";
  const int32_t food = Stock(ResourceKind::Food);
  const int32_t wrong = Plays("wrongclick"), clicks = Plays("waypoint_click");
  gate->OnPress({}, 0);
  EXPECT_EQ(gate->noIcon->Shown, 1) << "at once";
  Tick();
  EXPECT_EQ(Stock(ResourceKind::Food), food) << "nothing paid";
  EXPECT_EQ(Jobs().queue.Count(), 0);
  // Below zero means that no work is ordered; an accepted press would have raised it.
  EXPECT_LT(gate->workProgress, 0.0f);
  EXPECT_EQ(Plays("wrongclick"), wrong + 1);
  EXPECT_EQ(Plays("waypoint_click"), clicks) << "no click for a refused press";
  EXPECT_FALSE(gate->resourcesPanel) << "never the missing-resources panel";
  EXPECT_FALSE(gate->noWorkersHint) << "a free worker is there";

  // Without the food either, the gate still only refuses.
  SetStock(ResourceKind::Food, 0);
  Tick();
  gate->OnPress({}, 0);
  Tick();
  EXPECT_FALSE(gate->resourcesPanel);
  EXPECT_EQ(Plays("wrongclick"), wrong + 2);
}

TEST_F(GateTest, TheKeyOrAnOrderOf100OpensTheLock) {
  struct Case {
    const char* what;
    int32_t order;
    bool found;
    bool opens;
  };
  // The four cases run in turn on one level. 99 and 100 stand on either side of the order's limit,
  // both without the key.
  for (const Case& c : {Case{"locked", 0, false, false}, Case{"the key found", 0, true, true},
                        Case{"order 99", 99, false, false}, Case{"order 100", 100, false, true}}) {
    SCOPED_TRACE(c.what);
    if (c.found) FindTheKey();
    const Handle<Game::Gate> gate = Gate(c.order);
    EXPECT_EQ(gate->CanOpen(), c.opens);
    const int32_t food = Stock(ResourceKind::Food);
    gate->OnPress({}, 0);
    EXPECT_EQ(Stock(ResourceKind::Food), food - (c.opens ? 10 : 0));
    EXPECT_EQ(Jobs().queue.Count(), c.opens ? 1 : 0);
    // An accepted press leaves its job in the queue. Without this the "order 99" case, which
    // expects an empty queue, would still count the job of the case before it.
    gate->CancelWork();
    level->RemoveObject(gate);
    // Locks the goal again; otherwise the found key would open the gate of order 99 too.
    key->completed = key->confirmed = 0;
    key->current = key->start;
  }
}

TEST_F(GateTest, TheOpeningKeepsItsTimeUnderTheBonusSwingsOpenAfterTheWorkAndLetsTheWalksThrough) {
  // A wall down column 50 with a gap at rows 37 to 39, where the gate stands, and one far north.
  std::vector<std::string> rows(kGridRows, std::string(50, '.') + "#");
  for (const int32_t open : {3, 4, 37, 38, 39}) rows[open] = "";
  MakeMap(rows);
  FindTheKey();
  const Handle<Game::Gate> gate = Gate();
  // The map leaves these three rows open, so it is the gate itself that blocks them, and the gap
  // at rows 3 and 4 is the only way past.
  for (const int32_t row : {37, 38, 39}) EXPECT_TRUE(Blocked(50, row)) << row;
  EXPECT_EQ(gate->blocksWay, 1) << "a drawn route passes it";
  Handle<Game::Worker> walker = Resident();
  // The target lies east of the wall, level with the gate's middle row, so the walk shows which
  // gap the route takes.
  Hire(*walker, Target(600, 389));
  Tick();
  ASSERT_TRUE(walker->currentStep && !walker->currentStep->path.IsEmpty());
  EXPECT_LT(NorthmostWaypoint(*walker), 100) << "round by the north gap";

  // If the bonus counted, the row's 1 second would shrink to 0.5, far outside the 0.05 allowed
  // below.
  Game::LevelWorkSpeed = 2.0f;
  const int32_t finishes = Plays("work_finish"), opens = Plays("big_gate_open");
  gate->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return gate->workProgress > 0.0f; }), 0);
  EXPECT_EQ(gate->acceptsInput, 0);
  // Starts at 1 because the wait above ended on a step that had already worked.
  int32_t working = 1;
  ASSERT_GT(TickUntil([&] {
              // Returns before counting, so the step that completes the opening is left out and
              // the closed picture is asked for only while the work runs.
              if (gate->openFraction == 1.0f) return true;
              ++working;
              EXPECT_EQ(gate->gateAnimation->currentFrame, 0) << "closed while the work runs";
              return false;
            }),
            0);
  EXPECT_NEAR(static_cast<float>(working) * people_test::kStep, 1.0f, 0.05f) << "the row's second, bonus or not";
  EXPECT_EQ(Plays("big_gate_open"), opens + 1);
  EXPECT_EQ(Plays("work_finish"), finishes);
  EXPECT_EQ(opened->Progress(), 1);
  EXPECT_FALSE(gate->goalItem);
  EXPECT_EQ(gate->blocksWay, 0);
  for (const int32_t row : {37, 38, 39}) EXPECT_FALSE(Blocked(50, row)) << row;
  // The north gap lies above y = 50, so a route whose northmost point is below 150 cannot use it
  // any more.
  EXPECT_GT(NorthmostWaypoint(*walker), 150) << "the walk re-planned through the gate";
  ASSERT_GT(TickUntil([&] { return gate->gateAnimation->currentFrame == LastFrame(*gate); }, 300), 0);
  // Further steps after the last frame show that the picture neither loops nor swings back.
  Tick(120);
  EXPECT_EQ(gate->gateAnimation->currentFrame, LastFrame(*gate)) << "it stays open";
  EXPECT_EQ(gate->acceptsInput, 0) << "never again";
}

TEST_F(GateTest, AGateOfVariantMinus1StandsOpenTakesNoClicksAndNeverCounts) {
  const Handle<Game::Gate> gate = Gate(-1, -1);
  Tick();
  EXPECT_EQ(gate->openFraction, 1.0f);
  EXPECT_EQ(gate->variant, 1u);
  EXPECT_EQ(gate->blocksWay, 0);
  EXPECT_EQ(gate->acceptsInput, 0);
  EXPECT_EQ(gate->gateAnimation->currentFrame, LastFrame(*gate));
  for (const int32_t row : {37, 38, 39}) EXPECT_FALSE(Blocked(50, row)) << row;
  // Even with the key found a press orders nothing, and the goal for opening the gate stays at 0.
  FindTheKey();
  gate->OnPress({}, 0);
  Tick(120);
  EXPECT_EQ(Jobs().queue.Count(), 0);
  EXPECT_EQ(opened->Progress(), 0);
}

TEST_F(GateTest, ItsTooltipShowsTheNameAndWhileLockedWhatItNeeds) {
  for (const int32_t order : {0, 100}) {
    SCOPED_TRACE(order);
    const Handle<Game::Gate> gate = Gate(order);
    gate->ShowHintPanel(-1.0f);
    ASSERT_TRUE(gate->tooltip);
    const Game::PopUpWindow& popUp = *gate->tooltip;
    // Both gates have two rows; for the open lock the second one is there but empty.
    ASSERT_EQ(popUp.Rows.Count(), 2);
    ASSERT_EQ(popUp.Rows[0].Count(), 1);
    EXPECT_EQ(popUp.Rows[0][0]->TextColor.target, (Color{74, 141, 61, 255}));
    EXPECT_EQ(popUp.Rows[1].Count(), order == 0 ? 1 : 0) << "the need only while locked";
    if (order == 0) {
      EXPECT_EQ(popUp.Rows[1][0]->TextColor.target, (Color{0, 0, 0, 255}));
      EXPECT_GT(popUp.Rows[1][0]->OffsetY.target, popUp.Rows[0][0]->OffsetY.target) << "under the name";
    }
    EXPECT_EQ(popUp.AnimX.Current(), popUp.AnimX.target) << "at its place at once";
    // The next gate is placed on the same spot, so the tooltip and this gate go first.
    gate->CloseTooltip();
    level->RemoveObject(gate);
  }
}

}  // namespace
