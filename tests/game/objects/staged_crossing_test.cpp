// Game::Pontoon and Game::RopeBridge on the sample's first level with its real job queue and
// workers, on the sample's templates of level 11 at their places there, over the fixture map's
// river that only their gaps cross: three orders, each paying, stepping the template and opening
// a third of the way; the third counting and playing; a withdrawn order; the pontoon's bobbing,
// drawing order and red pass; the rope bridge's cross-fades and mirrored variants; the data they
// go on without.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/objects/pontoon.h"
#include "game/objects/rope_bridge.h"
#include "game/objects/work_order.h"
#include "game/templates/editor_registry.h"
#include "presentation/map_grid.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/handle_table.h"
#include "runtime/random.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;
using Game::ResourceKind;

// Level 11's river (columns 48 to 59) and the rows its pontoon and rope bridge span.
constexpr int32_t kRiverFirst = 48, kRiverLast = 59;
// Both rows lie inside the gaps that the fixture cuts (rows 36 to 38 and 57 to 60), and column 66
// is beyond the river's last column 59, so reaching it on such a row means the crossing let the
// way through.
constexpr int32_t kPontoonRow = 37, kRopeRow = 58, kFarColumn = 66;

// The tests share one pattern: build the river with its gap, place a crossing in it, then either
// run real orders through the job queue or call the work handlers and set the fields directly when
// only the drawing or the bookkeeping matters.
class StagedCrossingTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // These prices are what the stock checks count on: 10 wood for each order, and for the rope
    // bridge 5 food as well, which makes 15 food over its three orders.
    SetRow(ObjectKind::Pontoon, {.time = 0.5f, .wood = 10});
    SetRow(ObjectKind::RopeBridge, {.time = 0.5f, .wood = 10, .food = 5});
  }

  // The river with a gap at rows first to last, for the crossing to block.
  void River(int32_t first, int32_t last) {
    // Each row is 48 open cells followed by 12 blocked ones, which puts the river on columns 48 to
    // 59. A row emptied afterwards has no river, so whatever still blocks there comes from the
    // crossing.
    std::vector<std::string> rows(kGridRows, std::string(kRiverFirst, '.') + std::string(12, '#'));
    for (int32_t r = first; r <= last; ++r) rows[r] = "";
    MakeMap(rows);
  }
  // Uses EXPECT and returns an empty handle on a failure, because gtest's ASSERT macros can't be
  // used in a function that returns a value; a test that needs the object should assert the
  // handle. The closing Tick gives the level one step with the object in place before the test
  // looks at it.
  template <class T>
  Handle<T> FromSample(const char* name, int32_t x, int32_t y) {
    auto* kind = dynamic_cast<Game::ObjectEditor*>(Game::TheEditorRegistry().FindEditor(name));
    EXPECT_TRUE(kind) << name;
    if (!kind) return {};
    Handle<T> made = Place<T>(*kind, x, y);
    EXPECT_TRUE(made);
    Tick();
    return made;
  }
  // The river has to be made before the placing, since the gap is what leaves the crossing's own
  // cells as the only obstacle on rows 36 to 38.
  Handle<Game::Pontoon> Pontoon() {
    River(36, 38);
    return FromSample<Game::Pontoon>("Objects\\Pontoon_30", 476, 360);
  }
  Handle<Game::RopeBridge> RopeBridge() {
    River(57, 60);
    return FromSample<Game::RopeBridge>("Objects\\RopeBridge_30", 467, 560);
  }

  // Cells are stored row by row, so the index is the row times the grid's width plus the column.
  bool Reached(int32_t column, int32_t row) const {
    return (level->levelMap->cellFlags[row * kGridColumns + column] & kCellReachable) != 0;
  }
  // The first river column still blocked on the row, or one past the river.
  int32_t OpenTo(int32_t row) const {
    // The result runs from 48, nothing open, to 60, all open. It stops at the first blocked cell,
    // so an opening further east behind a blocked cell doesn't count.
    int32_t c = kRiverFirst;
    while (c <= kRiverLast && !Blocked(c, row)) ++c;
    return c;
  }
  // Orders the next stage and steps until it has ended.
  void OrderStage(Game::StagedCrossing& crossing) {
    // The wait ends in the very step that raises the counter, so callers see the state of the
    // finishing step before any later one. The ASSERTs only leave this helper, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    const int32_t before = crossing.stageCounter;
    crossing.OnPress({}, 0);
    ASSERT_EQ(Jobs().queue.Count(), 1);
    ASSERT_GT(TickUntil([&] { return crossing.stageCounter == before + 1; }), 0);
  }
  std::vector<game_test::DrawLog::Quad> Drawn(Game::GameObject& object) {
    // A count is kept rather than an iterator because drawing appends to the log and may move its
    // storage. Only the quads added by this one call are returned, in drawing order.
    const size_t before = Draws().Quads().size();
    object.Draw(*g_quadBatcher);
    const std::vector<game_test::DrawLog::Quad>& quads = Draws().Quads();
    return {quads.begin() + static_cast<std::ptrdiff_t>(before), quads.end()};
  }
  // Gives the work handlers a step to read without queue or worker: with a length of 2 seconds, a
  // fraction of 0.5 sets the elapsed time to 1 second.
  static Handle<Game::Task> StepAt(float fraction) {
    const Handle<Game::Task> step = Game::MakeTimedActionTask({}, String("build"), 2.0f, 1);
    step->elapsed = 2.0f * fraction;
    return step;
  }
};

// ---- The stages.

TEST_F(StagedCrossingTest, APontoonIsLaidInThreeOrdersEachPayingAndOpeningAThirdOnlyTheThirdCounting) {
  const Handle<Game::GoalItem> goal = Goal(GoalKind::Pontoon, 1);
  Handle<Game::Pontoon> pontoon = Pontoon();
  ASSERT_TRUE(pontoon);
  EXPECT_EQ(pontoon->infoKey, "pontoon info");
  EXPECT_EQ(pontoon->StageCount(), 0);
  EXPECT_EQ(pontoon->blocksWay, 1);
  EXPECT_EQ(OpenTo(kPontoonRow), kRiverFirst) << "all three cells block";
  EXPECT_FALSE(Reached(kFarColumn, kPontoonRow));

  // Each order opens four columns: 48 becomes 52, then 56, then 60, one past the river. The
  // template steps only twice, so the last two entries share a name and the variant is what tells
  // the third stage from the second.
  const struct Stage {
    const char* templateName;
    int32_t openTo;  // the first column still blocked
  } stages[] = {{"Objects\\Pontoon_30_b", 52}, {"Objects\\Pontoon_30_c", 56}, {"Objects\\Pontoon_30_c", 60}};
  // Taken before the orders so that the loop compares differences, whatever was played earlier.
  const int32_t finishes = Plays("work_finish");
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int32_t wood = Stock(ResourceKind::Wood);
    ASSERT_NO_FATAL_FAILURE(OrderStage(*pontoon));
    EXPECT_EQ(Stock(ResourceKind::Wood), wood - 10) << "each order pays the row";
    EXPECT_EQ(pontoon->objectTemplate->name, stages[i].templateName);
    EXPECT_EQ(pontoon->variant, static_cast<uint32_t>(i + 1));
    EXPECT_EQ(OpenTo(kPontoonRow), stages[i].openTo) << "the map marked again in the finishing step";
    EXPECT_EQ(Reached(kFarColumn, kPontoonRow), i == 2) << "the far bank only after the third";
    EXPECT_EQ(goal->Progress(), i == 2 ? 1 : 0);
    EXPECT_EQ(Plays("work_finish"), finishes + (i == 2 ? 1 : 0));
    EXPECT_EQ(pontoon->fade, 0.0f);
    // Whether the pontoon takes input is read one step after the finish, unlike the checks above,
    // which hold in the finishing step itself.
    Tick();
    EXPECT_EQ(pontoon->acceptsInput, i < 2 ? 1 : 0);
  }
  EXPECT_EQ(pontoon->blocksWay, 0);
  EXPECT_FALSE(pontoon->goalItem);
  pontoon->OrderWork();
  EXPECT_EQ(Jobs().queue.Count(), 0) << "nothing more to order";
}

TEST_F(StagedCrossingTest, ARightPressBeforeTheWorkerStartsWithdrawsTheStageWithItsRefund) {
  Handle<Game::Pontoon> pontoon = Pontoon();
  const int32_t wood = Stock(ResourceKind::Wood);
  pontoon->OnPress({}, 0);
  // The order may still be queued or already be in progress after the press, so the two counts are
  // added. The wood is gone at once: payment comes with the order and not with the finished work.
  ASSERT_EQ(Jobs().queue.Count() + Jobs().inProgress.Count(), 1);
  EXPECT_EQ(Stock(ResourceKind::Wood), wood - 10);
  // The same handler takes both presses: 0 as its second argument orders the stage, -1 withdraws
  // it.
  pontoon->OnPress({}, -1);
  Tick();
  EXPECT_EQ(Stock(ResourceKind::Wood), wood) << "refunded";
  EXPECT_EQ(pontoon->workProgress, -1.0f);
  EXPECT_EQ(pontoon->stageCounter, 0);
  EXPECT_EQ(pontoon->objectTemplate->name, "Objects\\Pontoon_30");
  // Further steps give a worker time to act on an order that had not really been removed; the
  // counter must stay at 0.
  Tick(120);
  EXPECT_EQ(pontoon->stageCounter, 0) << "nobody builds it";
}

TEST_F(StagedCrossingTest, ARopeBridgeCrossFadesStageByStageAndOnlyItsThirdOrderCountsTheBridgeGoal) {
  // With a target of 2, the single count from the finished bridge leaves the goal at 1, so a stage
  // counted too early would show as a higher number.
  const Handle<Game::GoalItem> goal = Goal(GoalKind::Bridge, 2);
  Handle<Game::RopeBridge> bridge = RopeBridge();
  ASSERT_TRUE(bridge);
  EXPECT_EQ(bridge->infoKey, "rope bridge info");
  EXPECT_EQ(bridge->variant, 0u);
  EXPECT_EQ(OpenTo(kRopeRow), kRiverFirst);
  EXPECT_EQ(Drawn(*bridge).size(), 1u) << "the broken picture alone";

  // Half way through the first order the broken and the first pictures both show at 127 (on a
  // bridge of its own).
  auto& kind = MakeTemplate<Game::RopeBridgeEditor>({.variant = 1});
  Handle<Game::RopeBridge> other = Place<Game::RopeBridge>(kind, 200, 100);
  // The handlers are called by hand to stop the fade at an exact half, which ticking a real order
  // would not guarantee.
  other->OnWorkStarted(StepAt(0.0f));
  other->OnWorkProgress(StepAt(0.5f));
  EXPECT_EQ(other->fade, 0.5f);
  const std::vector<game_test::DrawLog::Quad> half = Drawn(*other);
  ASSERT_EQ(half.size(), 2u);
  // Half of 255 is 127.5, cut down to 127 for both pictures.
  EXPECT_EQ(half[0].colour.a, 127);
  EXPECT_EQ(half[1].colour.a, 127);
  EXPECT_EQ(other->StagePicture(0), other->brokenPicture.Get());
  EXPECT_EQ(other->StagePicture(1), other->firstPicture.Get());

  const int32_t ready = Plays("bridge_ready");
  const int32_t food = Stock(ResourceKind::Food);
  const int32_t open[] = {52, 56, 60};
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NO_FATAL_FAILURE(OrderStage(*bridge));
    EXPECT_EQ(OpenTo(kRopeRow), open[i]);
    EXPECT_EQ(goal->Progress(), i == 2 ? 1 : 0);
    EXPECT_EQ(Plays("bridge_ready"), ready + (i == 2 ? 1 : 0));
    // After a finished stage the fade is over, so a second quad or an alpha below 255 here would
    // mean that the previous picture is still being mixed in.
    const std::vector<game_test::DrawLog::Quad> shown = Drawn(*bridge);
    ASSERT_EQ(shown.size(), 1u) << "between orders each stage shows its picture alone";
    EXPECT_EQ(shown[0].colour.a, 255);
  }
  EXPECT_EQ(Stock(ResourceKind::Food), food - 15);
  EXPECT_EQ(bridge->objectTemplate->name, "Objects\\RopeBridge_30_c");
  EXPECT_TRUE(Reached(kFarColumn, kRopeRow));
  EXPECT_EQ(bridge->blocksWay, 0);
}

TEST_F(StagedCrossingTest, TheRopeBridgesOf150And60ShowThe30RepairedPictureThe60MirroredAndOtherVariantsAreRefused) {
  // Animations are compared by address below, so the lookup must give the same shared object that
  // the bridge's pictures hold.
  const SpriteAnimation* repaired30 =
      FindSpriteAnimation("data\\images\\objects\\bridges\\ropebridge\\30\\repaired").Get();
  const SpriteAnimation* broken150 =
      FindSpriteAnimation("data\\images\\objects\\bridges\\ropebridge\\150\\broken").Get();
  const struct Case {
    int32_t variant;
    uint8_t mirrored;
  } cases[] = {{2, 0}, {4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    auto& kind = MakeTemplate<Game::RopeBridgeEditor>({.blocked = {{{0, 0}}}, .variant = c.variant});
    Handle<Game::RopeBridge> bridge = Place<Game::RopeBridge>(kind, 200, 600);
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->repairedPicture->spriteAnimation.Get(), repaired30);
    EXPECT_EQ(bridge->brokenPicture->spriteAnimation.Get(), broken150);
    EXPECT_EQ(bridge->repairedPicture->flipX, c.mirrored);
    EXPECT_EQ(bridge->brokenPicture->flipX, c.mirrored);
  }
  // Making the template succeeds even with a bad variant; the refusal comes as a GameError when
  // the object is placed. Here the values lie just outside the accepted ones, on both sides.
  for (const int32_t variant : {-1, 5}) {
    auto& kind = MakeTemplate<Game::RopeBridgeEditor>({.variant = variant});
    EXPECT_THROW(Place<Game::RopeBridge>(kind, 200, 600), GameError) << variant;
  }
  // Zero is refused too, although 1 and -1 are both valid for a pontoon: the sign selects the
  // reversed pictures.
  for (const int32_t variant : {0, 7, -7}) {
    auto& kind = MakeTemplate<Game::PontoonEditor>({.variant = variant});
    EXPECT_THROW(Place<Game::Pontoon>(kind, 200, 600), GameError) << variant;
  }
}

// ---- The pontoon's cells.

TEST_F(StagedCrossingTest, ThePontoonsCellsBobFromTheSharedGeneratorAndSwapTheirOuterPairsWhenComplete) {
  // The expected values are drawn here in the order the pontoon draws them: the phase first, then
  // an offset and an amplitude for each cell. Changing the order or number of draws in the pontoon
  // breaks the exact comparisons below.
  HandleTable::randomState = 12345;
  const float phase = RandomFloat(0.0f, kPi);
  float offsets[3], amplitudes[3];
  for (int i = 0; i < 3; ++i) {
    offsets[i] = RandomFloat(-kPi / 3.0f, kPi / 3.0f);
    amplitudes[i] = RandomFloat(1.0f, 1.5f);
  }
  offsets[1] += amplitudes[0];
  // Must follow the line above, as it adds the second offset after that one has been raised.
  offsets[2] += offsets[1];
  // Seeding again with the same number makes the pontoon's creation repeat the sequence just
  // drawn. Nothing that draws from the generator may come between this line and the creation.
  HandleTable::randomState = 12345;
  auto* kind = dynamic_cast<Game::PontoonEditor*>(Game::TheEditorRegistry().FindEditor("Objects\\Pontoon_30"));
  ASSERT_TRUE(kind);
  // Created without being placed, so the random values can be checked before any update moves the
  // phase; the placement is applied by hand further down.
  Handle<Game::Pontoon> pontoon = ::Create<Game::Pontoon>(kind);
  EXPECT_EQ(pontoon->phase, phase);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pontoon->cellBob[i].phaseOffset, offsets[i]) << i;
    EXPECT_EQ(pontoon->cellBob[i].amplitude, amplitudes[i]) << i;
  }

  Game::GameObjectEditor& record = Record(*kind, 476, 360);
  pontoon->placement = &record;
  pontoon->ApplyPlacement();
  const SecondRef<SpriteAnimation> cell =
      FindSpriteAnimation("data\\images\\objects\\bridges\\pontoon\\pontoon_30\\cell");
  EXPECT_EQ(pontoon->x, 476.0f + cell->boxLeft);
  // Neighbouring cells lie 44 apart, so the third starts 88 to the right of the first and the
  // union is 88 plus one cell's own width.
  EXPECT_EQ(pontoon->width, 88.0f + cell->boxWidth) << "the union of the three cells (the sample's offsets)";
  pontoon->Update(0.25f);
  EXPECT_FLOAT_EQ(pontoon->phase, phase + 0.5f) << "2 radians a second";

  // Takes an index from 0, while CellPosition counts cells from 1. It reads the phase when called,
  // so it matches the pontoon after the update above.
  const auto y = [&](int32_t bob) {
    return 360.0f + pontoon->cellBob[bob].amplitude * std::sin(pontoon->phase + pontoon->cellBob[bob].phaseOffset);
  };
  const Point before[3] = {pontoon->CellPosition(1), pontoon->CellPosition(2), pontoon->CellPosition(3)};
  EXPECT_FLOAT_EQ(before[0].y, y(0));
  EXPECT_FLOAT_EQ(before[1].x, 476.0f + 44.0f);
  // Setting the counter is enough to make the pontoon complete for this check; no work is run and
  // the phase stays put, so only the swapped pairs can change the heights.
  pontoon->stageCounter = Game::StagedCrossing::kStages;
  EXPECT_FLOAT_EQ(pontoon->CellPosition(1).y, y(2)) << "cell 1 takes cell 3's pair";
  EXPECT_FLOAT_EQ(pontoon->CellPosition(3).y, y(0));
  EXPECT_EQ(pontoon->CellPosition(2).y, before[1].y);
  // An amplitude is at most 1.5, so a cell that changes its pair can jump by no more than 1.5 +
  // 1.5 = 3.
  for (const int32_t c : {1, 3}) EXPECT_LE(std::abs(pontoon->CellPosition(c).y - before[c - 1].y), 3.0f);
}

TEST_F(StagedCrossingTest, APlainPontoonDrawsFromItsFarCellAReversedOneFromItsFirstAndTheRedPassOnlyTheCellBeingBuilt) {
  auto* plain = dynamic_cast<Game::PontoonEditor*>(Game::TheEditorRegistry().FindEditor("Objects\\Pontoon_30"));
  ASSERT_TRUE(plain);
  auto& reversedKind = MakeTemplate<Game::PontoonEditor>({.variant = -1});
  Handle<Game::Pontoon> pontoon = Place<Game::Pontoon>(*plain, 300, 300);
  Handle<Game::Pontoon> reversed = Place<Game::Pontoon>(reversedKind, 300, 300);
  ASSERT_TRUE(pontoon && reversed);
  EXPECT_EQ(reversed->reversed, 1);
  EXPECT_EQ(reversed->unbuiltPicture->spriteAnimation.Get(),
            FindSpriteAnimation("data\\images\\objects\\bridges\\pontoon\\pontoon_30\\cell_reversed").Get());
  // The reversed variant's record (a pontoon of level 35, laid west) puts its third cell 88 to the
  // left of its first; complete, it draws cells 1, 2, 3: also from right to left.
  EXPECT_EQ(reversed->CellOffset(3).x, -88.0f);
  // The first cell is the rightmost in this layout, so drawing 1, 2, 3 gives falling x values,
  // just as 3, 2, 1 does for the plain pontoon.
  reversed->stageCounter = Game::StagedCrossing::kStages;
  const std::vector<game_test::DrawLog::Quad> laid = Drawn(*reversed);
  ASSERT_EQ(laid.size(), 3u);
  EXPECT_GT(laid[0].rect.x, laid[1].rect.x);
  EXPECT_GT(laid[1].rect.x, laid[2].rect.x);

  // Complete, the plain one draws cells 3, 2, 1: from right to left.
  pontoon->stageCounter = Game::StagedCrossing::kStages;
  const std::vector<game_test::DrawLog::Quad> complete = Drawn(*pontoon);
  ASSERT_EQ(complete.size(), 3u);
  EXPECT_GT(complete[0].rect.x, complete[1].rect.x);
  EXPECT_GT(complete[1].rect.x, complete[2].rect.x);

  // While the second cell is built: its unbuilt picture, the finished one fading in over it, the
  // third's unbuilt one fading in, the first finished.
  pontoon->stageCounter = 1;
  pontoon->fade = 0.5f;
  const std::vector<game_test::DrawLog::Quad> building = Drawn(*pontoon);
  ASSERT_EQ(building.size(), 4u);
  // In drawing order: the third cell's unbuilt picture at half, the second's unbuilt one in full,
  // the second's finished one at half over it, and the first's finished one in full.
  const int alphas[] = {127, 255, 127, 255};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(building[i].colour.a, alphas[i]) << i;
  EXPECT_GT(building[0].rect.x, building[1].rect.x) << "the third cell's, then the second's";

  // The red pointed-out pass: the unbuilt picture of the cell being built alone; a complete
  // pontoon, its three cells.
  const Color tint = g_quadBatcher->tint;
  g_quadBatcher->tint = Color{255, 0, 0, 255};
  const std::vector<game_test::DrawLog::Quad> red = Drawn(*pontoon);
  ASSERT_EQ(red.size(), 1u);
  // Quad 1 of the normal drawing was the second cell's unbuilt picture, so an equal x shows that
  // the red pass picked the cell under construction.
  EXPECT_FLOAT_EQ(red[0].rect.x, building[1].rect.x);
  pontoon->stageCounter = Game::StagedCrossing::kStages;
  EXPECT_EQ(Drawn(*pontoon).size(), 3u);
  g_quadBatcher->tint = tint;
}

TEST_F(StagedCrossingTest, AMissingStageTemplateIsLoggedAndAnEmptyOneStandsIn) {
  auto& kind = MakeTemplate<Game::PontoonEditor>(
      {.enterPoints = {{-11, 20, 2}}, .blocked = {{{10, 5}}}, .name = "Objects\\TestPontoon", .variant = 1});
  Handle<Game::Pontoon> pontoon = Place<Game::Pontoon>(kind, 300, 300);
  ASSERT_TRUE(pontoon);
  pontoon->OnWorkFinished(StepAt(1.0f));
  EXPECT_EQ(pontoon->stageCounter, 1);
  ASSERT_TRUE(pontoon->objectTemplate);
  EXPECT_EQ(pontoon->objectTemplate->name, "Objects\\TestPontoon_b");
  EXPECT_EQ(pontoon->objectTemplate->blockedPoints[1].Count(), 0) << "it blocks nothing";
  int32_t lines = 0;
  // Adds 1 for each log line that names the template. It runs before the later finishes, so it
  // covers the first missing stage only.
  for (const std::string& line : LogLines()) lines += line.find("Objects\\TestPontoon_b") != std::string::npos;
  EXPECT_EQ(lines, 1);
  Tick();
  pontoon->OnWorkFinished(StepAt(1.0f));
  pontoon->OnWorkFinished(StepAt(1.0f));
  EXPECT_TRUE(pontoon->IsComplete());
  Tick();
}

}  // namespace
