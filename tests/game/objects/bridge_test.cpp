// Game::Bridge on the sample's first level with its real job queue and workers, over a river of the
// fixture map that only the crossing's gap lets anyone through: the repair and its cross-fade, the
// way opening in the finishing step, what the finish counts, gives and plays by kind, the lanterns
// after the dust, crossings placed repaired or as decor, the snow, the stairs' mirrored pictures and
// second ring, a fence broken again, and the templates it refuses.
#include "game/objects/bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/app/expirience_manager.h"
#include "game/objects/work_order.h"
#include "presentation/map_grid.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;

// The river: columns 50 to 52 of every row, but for the gap at rows 37 to 39.
constexpr int32_t kRiverFirst = 50, kRiverLast = 52, kGapFirst = 37, kGapLast = 39;
// The far cell shares row 38 with the gap's middle, so only a way across columns 50 to 52 can make
// it reachable.
constexpr int32_t kFarColumn = 60, kFarRow = 38;

constexpr const char* kBridgePicture = "data\\images\\objects\\bridges\\bridge\\bridge_30";

// Each test puts one crossing at a time in the river's gap and watches its cells, its drawn quads
// and its counters. Most repairs skip the job queue through RunTo and Finish; the tests that press
// a crossing go through real workers.
class BridgeTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // Each row is 50 open cells and then three blocked ones, columns 50 to 52. The gap's rows are
    // then emptied, which leaves them with no blocked cell at all.
    std::vector<std::string> rows(kGridRows, std::string(kRiverFirst, '.') + "###");
    for (int32_t r = kGapFirst; r <= kGapLast; ++r) rows[r] = "";
    MakeMap(rows);
  }

  // A crossing of the variant whose repaired picture's box corner stands on the gap's top left
  // cell: it blocks the gap while broken (list 0) and nothing once repaired; its workers stand on
  // the near bank. `picture` is the variant's repaired picture.
  Handle<Game::Bridge> Crossing(int32_t variant, const char* picture, bool broken = true, bool decor = false,
                                bool snow = false) {
    // The lookup failure is reported with EXPECT because ASSERT cannot be used in a function that
    // returns a value. The code below therefore still has to cope with an empty sprite.
    const SecondRef<SpriteAnimation> sprite = FindSpriteAnimation(picture);
    EXPECT_TRUE(sprite) << picture;
    const float left = kRiverFirst * kGridCellWidth, top = kGapFirst * kGridCellHeight;
    // Turns a grid cell into the offset of its centre from the gap's top left corner, the form the
    // template's points take. Column 50 gives half a cell width, and column 48 on the near bank
    // gives (48.5 - 50), or -1.5 cell widths.
    const auto point = [&](int32_t column, int32_t row) {
      return Game::IntPoint{static_cast<int32_t>((column + 0.5f) * kGridCellWidth - left),
                            static_cast<int32_t>((row + 0.5f) * kGridCellHeight - top)};
    };
    // One point for each of the 3 x 3 gap cells. A missing point would leave a hole that opens the
    // river while the crossing is still broken.
    std::vector<Game::IntPoint> gap;
    for (int32_t r = kGapFirst; r <= kGapLast; ++r) {
      for (int32_t c = kRiverFirst; c <= kRiverLast; ++c) gap.push_back(point(c, r));
    }
    // The workers' place is two columns left of the river, at column 48 of the gap's middle row,
    // so it can be reached while the crossing still blocks the way.
    const Game::IntPoint door = point(kRiverFirst - 2, kFarRow);
    auto& kind = MakeTemplate<Game::BridgeEditor>({.enterPoints = {{door.x, door.y, 2}},
                                                   .blocked = {gap, {}},
                                                   .name = "Objects\\TestCrossing",
                                                   .variant = variant});
    // The picture's box starts at an offset inside the picture, so that offset is taken off the
    // position to bring the box's corner, not the picture's, onto the gap's corner. With no sprite
    // the offset counts as 0.
    Game::GameObjectEditor& record = Record(kind, static_cast<int32_t>(left - (sprite ? sprite->boxLeft : 0.0f)),
                                            static_cast<int32_t>(top - (sprite ? sprite->boxTop : 0.0f)));
    // The three flags must be on the record before Place, since the crossing chooses its starting
    // state from them.
    record.broken = broken;
    record.decor = decor;
    record.snow = snow;
    Handle<Game::Bridge> made = Place<Game::Bridge>(record);
    EXPECT_TRUE(made);
    // One step has already run when a test gets the crossing, so checks made straight after this
    // call see it after its first step, not fresh from its constructor.
    Tick();
    return made;
  }
  // The flags are stored row by row, so the cell is at 38 * kGridColumns + 60. The answer is only
  // as fresh as the last map refresh.
  bool FarBankReached() const {
    return (level->levelMap->cellFlags[kFarRow * kGridColumns + kFarColumn] & kCellReachable) != 0;
  }
  // The quads the crossing draws (the batcher leaves out those of alpha 0).
  std::vector<game_test::DrawLog::Quad> Drawn(Game::GameObject& object, bool light = false) {
    // The draw log keeps growing through the test, so its length before the call marks where this
    // object's quads begin. Only the part added after that mark is copied and returned.
    const size_t before = Draws().Quads().size();
    if (light) {
      object.DrawLight(*g_quadBatcher);
    } else {
      object.Draw(*g_quadBatcher);
    }
    const std::vector<game_test::DrawLog::Quad>& quads = Draws().Quads();
    return {quads.begin() + static_cast<std::ptrdiff_t>(before), quads.end()};
  }
  // Keeps the draw order, so a list such as {broken, repaired} can be compared as it stands.
  static std::vector<int> Alphas(const std::vector<game_test::DrawLog::Quad>& quads) {
    std::vector<int> alphas;
    for (const auto& q : quads) alphas.push_back(q.colour.a);
    return alphas;
  }
  // A repair step of the crossing at this fraction of its time.
  static void RunTo(Game::Bridge& bridge, float fraction) {
    // A step made by hand, with no worker and no queued job: two seconds long with 2 * fraction
    // seconds elapsed, so 0.5 stands for one second of work.
    const Handle<Game::Task> step = Game::MakeTimedActionTask({}, String("build"), 2.0f, 1);
    step->elapsed = 2.0f * fraction;
    bridge.OnWorkProgress(step);
  }
  // Ends the repair at once without running OnWorkProgress first, so the finish itself must bring
  // the crossing to its fully repaired state.
  void Finish(Game::Bridge& bridge) { bridge.FinishRepair(Game::MakeTimedActionTask({}, String("build"), 2.0f, 1)); }
};

// ---- The repair.

TEST_F(BridgeTest, ABrokenBridgeBlocksTheRiverUntilItsRepairEndsThenOpensTheWayCountsAndLightsItsLanterns) {
  // The row is set before the crossing is placed: two seconds of work and a price of 20 wood,
  // which the stock check below relies on.
  SetRow(ObjectKind::Bridge, {.time = 2.0f, .wood = 20});
  // A goal of two leaves room for another count after the repair, so the later checks for exactly
  // 1 can show that the bridge counted once.
  const Handle<Game::GoalItem> goal = Goal(GoalKind::Bridge, 2);
  Handle<Game::Bridge> bridge = Crossing(2, kBridgePicture);
  for (int32_t r = kGapFirst; r <= kGapLast; ++r) EXPECT_TRUE(Blocked(kRiverFirst + 1, r)) << r;
  EXPECT_FALSE(FarBankReached()) << "no way across";
  EXPECT_EQ(bridge->blocksWay, 1) << "a drawn route passes it";
  EXPECT_EQ(bridge->acceptsInput, 1);
  EXPECT_EQ(bridge->RepairProgress(), 0.0f);
  EXPECT_EQ(bridge->loadIcon->spriteAnimation.Get(), FindSpriteAnimation(Game::Bridge::kWorkIcon).Get());
  EXPECT_EQ(bridge->anchorY, 0.0f);
  EXPECT_EQ(bridge->selectionMarker->big, 1);
  EXPECT_EQ(Alphas(Drawn(*bridge)), (std::vector<int>{255})) << "the broken picture alone";

  // The stock and the sound count are read before the press, because the checks compare
  // differences and not totals.
  const int32_t wood = Stock(Game::ResourceKind::Wood);
  const int32_t announced = Plays("worker_will_fix");
  bridge->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  EXPECT_EQ(Stock(Game::ResourceKind::Wood), wood - 20) << "paid when ordered";
  // TickUntil gives the number of steps it took, so a result above 0 means that the condition came
  // true. The wait covers the worker's walk, as progress stays 0 until the work begins.
  ASSERT_GT(TickUntil([&] { return bridge->repairProgress > 0.0f; }), 0);
  EXPECT_EQ(Plays("worker_will_fix"), announced + 1) << "announced as a repair";
  // The pointer is put over the bridge on purpose: with hover on, only the running repair can
  // account for the missing ring.
  bridge->isHovered = 1;
  Tick();
  EXPECT_EQ(bridge->acceptsInput, 0);
  EXPECT_FALSE(bridge->selectionMarker->MayShow()) << "no ring while it is repaired";
  EXPECT_GT(bridge->buildDust->items.Count(), 0) << "the dust rises";

  // The loop may stop a little past one half, so the progress is read back and the expected alphas
  // are worked out from it. The two always use 1 - f and f, broken picture first.
  ASSERT_GT(TickUntil([&] { return bridge->repairProgress >= 0.5f; }), 0);
  const float f = bridge->repairProgress;
  EXPECT_EQ(Alphas(Drawn(*bridge)), (std::vector<int>{Game::FractionAlpha(1.0f - f), Game::FractionAlpha(f)}))
      << "the repaired picture fades in over the broken one";
  EXPECT_FALSE(FarBankReached());

  // Both baselines are taken in the middle of the repair, so nothing gained or played before the
  // finish can be mistaken for its effect.
  const int32_t experience = Game::gGame->experience->levelTotal;
  const int32_t ready = Plays("bridge_ready");
  // A negative workProgress means that nobody is working. No step runs between this wait and the
  // next checks, so the way must already be open in the step that ended the work.
  ASSERT_GT(TickUntil([&] { return bridge->workProgress < 0.0f; }), 0);
  EXPECT_TRUE(FarBankReached()) << "open in the step the repair ends";
  for (int32_t r = kGapFirst; r <= kGapLast; ++r) EXPECT_FALSE(Blocked(kRiverFirst + 1, r)) << r;
  // The object's variant is the index of the blocked-cell list in force, and not the template's
  // variant number 2 that chose the kind of bridge. The list for the repaired state is empty here.
  EXPECT_EQ(bridge->variant, Game::Bridge::kRepairedCells);
  EXPECT_EQ(bridge->blocksWay, 0);
  EXPECT_EQ(bridge->repairProgress, 1.0f);
  EXPECT_EQ(goal->Progress(), 1);
  // The finish lets go of the goal item after adding to it, which leaves the bridge nothing to
  // count on a second time.
  EXPECT_FALSE(bridge->goalItem) << "counted once";
  EXPECT_EQ(Game::gGame->experience->levelTotal,
            experience + Game::gGame->experience->PointsOf("action_repair_bridge"));
  EXPECT_EQ(Plays("bridge_ready"), ready + 1);
  EXPECT_EQ(Alphas(Drawn(*bridge)), (std::vector<int>{255})) << "the repaired picture alone";
  // Input was already off during the repair. This extra step shows that it does not come back on
  // when the work is over.
  Tick();
  EXPECT_EQ(bridge->acceptsInput, 0) << "a repaired crossing takes no clicks";

  // The lanterns (the sample's "Bridge_30": two) come on over one second once the dust is gone.
  EXPECT_TRUE(Drawn(*bridge, true).empty() || Alphas(Drawn(*bridge, true))[0] < 255);
  // The wait is for the last dust particle to vanish, not for the dust to stop being made. The
  // lanterns must still be almost dark at that point.
  ASSERT_GT(TickUntil([&] { return bridge->buildDust->items.IsEmpty(); }), 0);
  EXPECT_LT(bridge->lightFade, 0.1f);
  // A step is about 0.017 s, so one second takes 1 / 0.017, or about 59 steps. The tolerance of 2
  // covers the step in which the fade starts and the one that completes it.
  const int32_t steps = TickUntil([&] { return bridge->lightFade == 1.0f; });
  EXPECT_NEAR(steps, 59, 2) << "one second";
  const std::vector<game_test::DrawLog::Quad> lanterns = Drawn(*bridge, true);
  // The size is asserted before the colours, since the loop below would pass without checking
  // anything on an empty list.
  ASSERT_EQ(lanterns.size(), 2u);
  for (const auto& q : lanterns) EXPECT_EQ(q.colour, (Color{255, 200, 120, 255}));
  EXPECT_EQ(goal->Progress(), 1);
}

TEST_F(BridgeTest, EachKindCountsItsGoalGivesItsExperienceAndPlaysItsSound) {
  // One row for each kind and what its template variant must lead to. Fences share one goal and
  // take the stair's experience, and variants 109 and 111 use the same data row with different
  // pictures. The ship place has no goal, experience or sound, which -1 and the null pointers
  // express.
  const struct Case {
    int32_t variant;
    const char* picture;
    ObjectKind row;
    const char* infoKey;
    int32_t goal;  // -1: none
    uint8_t big;
    const char* experience;
    const char* sound;
  } cases[] = {
      {2, kBridgePicture, ObjectKind::Bridge, "bridge info", 4, 1, "action_repair_bridge", "bridge_ready"},
      {12, "data\\images\\objects\\bridges\\longbridge\\port_30", ObjectKind::LongBridge, "long bridge info", 5, 1,
       "action_repair_long_bridge", "bridge_ready"},
      {22, "data\\images\\objects\\bridges\\deck\\floor_30", ObjectKind::Deck, "deck info", 7, 0,
       "action_repair_small_bridge", "bridge_ready"},
      {39, "data\\images\\objects\\bridges\\stair\\stair_180", ObjectKind::Stair, "stair info", 6, 0,
       "action_repair_stair", "work_finish"},
      {104, "data\\images\\objects\\fence\\Fence_90", ObjectKind::Fence, "fence info", 54, 0, "action_repair_stair",
       "work_finish"},
      {109, "data\\images\\objects\\fence\\Fence_90", ObjectKind::BigFence, "fence info", 54, 0, "action_repair_stair",
       "work_finish"},
      {111, "data\\images\\objects\\fence\\Fence2_30", ObjectKind::BigFence, "fence info", 54, 0, "action_repair_stair",
       "work_finish"},
      {202, "data\\images\\objects\\bridges\\stonebridge\\Stone_bridge_30", ObjectKind::StoneBridge,
       "stone bridge info", 4, 1, "action_repair_bridge", "bridge_ready"},
      {212, "data\\images\\objects\\bridges\\stonebridgesmall\\Stone_bridge_small_30", ObjectKind::StoneBridgeSmall,
       "stone bridge small info", 4, 1, "action_repair_bridge", "bridge_ready"},
      {250, "data\\images\\objects\\bridges\\shipplace\\ship_place_45", ObjectKind::ShipPlace, "ship place info", -1, 1,
       nullptr, nullptr},
  };
  // The goals exist before any crossing is placed, because a crossing takes up its goal item when
  // it is made. Goals 4 and 54 are each counted by three of the cases, so a target of 20 is never
  // reached during the loop.
  for (const GoalKind kind :
       {GoalKind::Bridge, GoalKind::LongBridge, GoalKind::Stair, GoalKind::Deck, GoalKind::RepairFences}) {
    Goal(kind, 20);
  }
  const Game::ExpirienceManager& experience = *Game::gGame->experience;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    Handle<Game::Bridge> crossing = Crossing(c.variant, c.picture);
    ASSERT_TRUE(crossing);
    EXPECT_EQ(crossing->objectInfo, &Game::gGame->objectsInfo[c.row]);
    EXPECT_EQ(crossing->infoKey, c.infoKey);
    EXPECT_EQ(crossing->selectionMarker->big, c.big);
    EXPECT_EQ(static_cast<bool>(crossing->stairSelection), c.row == ObjectKind::Stair);
    EXPECT_EQ(crossing->intactPicture->spriteAnimation.Get(), FindSpriteAnimation(c.picture).Get());
    // The goal is looked up by the table's plain number, which also ties the enum's values to
    // those numbers. For the ship place the handle stays empty, and the crossing must hold none
    // either.
    const Handle<Game::GoalItem> goal = c.goal >= 0 ? Game::GoalsPanel::OfLevel()->GoalOfKind(c.goal) : nullptr;
    EXPECT_EQ(crossing->goalItem, goal);
    // Fresh baselines for every case, since goals, experience and sound counts carry over from the
    // crossings before it.
    const int32_t progress = goal ? goal->Progress() : 0;
    const int32_t points = experience.levelTotal;
    const int32_t ready = Plays("bridge_ready"), finish = Plays("work_finish");
    Finish(*crossing);
    if (goal) {
      EXPECT_EQ(goal->Progress(), progress + 1);
    }
    EXPECT_EQ(experience.levelTotal, points + (c.experience ? experience.PointsOf(c.experience) : 0));
    // The null of a silent kind becomes an empty string, so it can be compared. Both counters are
    // checked in every case, which also catches a kind that plays the other's sound.
    const std::string sound = c.sound ? c.sound : "";
    EXPECT_EQ(Plays("bridge_ready"), ready + (sound == "bridge_ready" ? 1 : 0));
    EXPECT_EQ(Plays("work_finish"), finish + (sound == "work_finish" ? 1 : 0));
    EXPECT_EQ(Alphas(Drawn(*crossing)), (std::vector<int>{255}));
    // The next case stands in the same gap, so this crossing has to leave the level first.
    level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(crossing->selfIndex));
  }
  // The ship place shows one picture broken and repaired: it cross-fades with itself.
  Handle<Game::Bridge> ship = Crossing(250, cases[9].picture);
  // With both pictures the same, the cross-fade is still two quads of one animation, not a special
  // case.
  EXPECT_EQ(ship->brokenPicture->spriteAnimation.Get(), ship->intactPicture->spriteAnimation.Get());
}

// ---- How it is placed.

TEST_F(BridgeTest, PlacedRepairedItIsPassableAtOnceAsDecorItNeverTakesClicks) {
  // All three crossings of this test run against this one goal. It must still be at 0 at the end,
  // as nothing here was repaired by work.
  const Handle<Game::GoalItem> goal = Goal(GoalKind::Bridge, 2);

  Handle<Game::Bridge> whole = Crossing(2, kBridgePicture, /*broken=*/false);
  EXPECT_EQ(whole->variant, Game::Bridge::kRepairedCells);
  EXPECT_TRUE(FarBankReached()) << "passable from the first frame";
  EXPECT_EQ(whole->repairProgress, 1.0f);
  EXPECT_EQ(whole->blocksWay, 0);
  EXPECT_FALSE(whole->goalItem);
  // Hovering rules out the plain reason for a hidden ring: it has to stay hidden because the
  // bridge is repaired.
  whole->isHovered = 1;
  Tick();
  EXPECT_EQ(whole->acceptsInput, 0);
  EXPECT_FALSE(whole->selectionMarker->MayShow());
  EXPECT_EQ(Alphas(Drawn(*whole)), (std::vector<int>{255})) << "the repaired picture alone, in full";
  EXPECT_GT(whole->lightFade, 0.0f) << "its lanterns come on from its first second";
  level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(whole->selfIndex));
  // No step follows the removal, so the map is refreshed by hand. Otherwise the cells could still
  // show the removed crossing when the next one is placed.
  level->RefreshMap();

  // Broken and decor together: it keeps the blocking cells like any broken crossing but gets no
  // goal item, clicks or route preview, so nothing in play can open it.
  Handle<Game::Bridge> ruin = Crossing(2, kBridgePicture, /*broken=*/true, /*decor=*/true);
  EXPECT_EQ(ruin->variant, Game::Bridge::kBrokenCells);
  EXPECT_FALSE(FarBankReached()) << "a broken decor crossing blocks for good";
  EXPECT_EQ(ruin->blocksWay, 0) << "and no drawn route passes it";
  EXPECT_FALSE(ruin->goalItem);
  // Several steps, because input is settled as the level runs and must stay off, not just start
  // off.
  Tick(5);
  EXPECT_EQ(ruin->acceptsInput, 0);
  EXPECT_EQ(Alphas(Drawn(*ruin)), (std::vector<int>{255}));
  level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(ruin->selfIndex));
  level->RefreshMap();

  Handle<Game::Bridge> decor = Crossing(2, kBridgePicture, /*broken=*/false, /*decor=*/true);
  EXPECT_TRUE(FarBankReached()) << "decor alone: repaired";
  EXPECT_EQ(decor->repairProgress, 1.0f);
  EXPECT_EQ(decor->acceptsInput, 0);
  EXPECT_EQ(goal->Progress(), 0) << "none of them counted";
}

TEST_F(BridgeTest, SnowShowsOnlyOverTheRepairedPictureAndFadesInWithIt) {
  Handle<Game::Bridge> snowy = Crossing(2, kBridgePicture, true, false, /*snow=*/true);
  ASSERT_TRUE(snowy->snowPicture);
  EXPECT_EQ(Alphas(Drawn(*snowy)), (std::vector<int>{255})) << "no snow on the broken bridge";
  // Halfway, the broken picture, the repaired one and the snow each have weight 0.5. Half of 255
  // is 127.5, which comes out as 127 for all three.
  RunTo(*snowy, 0.5f);
  EXPECT_EQ(Alphas(Drawn(*snowy)), (std::vector<int>{127, 127, 127}));
  // Now the broken picture has alpha 0 and the batcher leaves it out, so the two quads are the
  // repaired picture and the snow over it.
  Finish(*snowy);
  EXPECT_EQ(Alphas(Drawn(*snowy)), (std::vector<int>{255, 255}));
  // The flag is changed on the finished crossing with no step in between, so drawing must read it
  // from the placement each time.
  snowy->placement->snow = false;
  EXPECT_EQ(Alphas(Drawn(*snowy)), (std::vector<int>{255})) << "a placement without snow";
}

TEST_F(BridgeTest, TheStairAtZeroShowsTheMirroredPicturesOf180AndBothStairsASecondRingAtTheirOffset) {
  const char* stair = "data\\images\\objects\\bridges\\stair\\stair_180";
  // Variant 31 has no pictures of its own: it shows those of variant 39 flipped from left to
  // right, and its ring's horizontal offset changes sign along with them.
  const struct Case {
    int32_t variant;
    uint8_t mirrored;
    float offsetX, offsetY;  // the sample's "StairSelectionOffset0" and "...180"
  } cases[] = {{31, 1, 6.0f, -4.0f}, {39, 0, -6.0f, -4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    Handle<Game::Bridge> crossing = Crossing(c.variant, stair);
    EXPECT_EQ(crossing->intactPicture->spriteAnimation.Get(), FindSpriteAnimation(stair).Get());
    EXPECT_EQ(crossing->brokenPicture->spriteAnimation.Get(), FindSpriteAnimation(String(stair) + "_broken").Get());
    EXPECT_EQ(crossing->intactPicture->flipX, c.mirrored);
    EXPECT_EQ(crossing->brokenPicture->flipX, c.mirrored);
    ASSERT_TRUE(crossing->stairSelection);
    Game::ObjectSelection& ring = *crossing->stairSelection;
    EXPECT_TRUE(OnTheLevel(ring)) << "on the screen with the crossing";
    EXPECT_EQ(ring.offsetX, c.offsetX);
    EXPECT_EQ(ring.offsetY, c.offsetY);

    // It shows what the marker shows, moved by the offset.
    Game::ObjectSelection& marker = *crossing->selectionMarker;
    // The marker is brought to full strength first, since two rings that are both still at 0 would
    // match without proving anything. One more step then lets the second ring take over the
    // marker's final values.
    crossing->isHovered = 1;
    ASSERT_GT(TickUntil([&] { return marker.fade == 1.0f; }), 0);
    Tick();
    EXPECT_EQ(ring.fade, marker.fade);
    EXPECT_EQ(ring.greenWeight, marker.greenWeight);
    EXPECT_EQ(ring.clock, marker.clock);
    // The rings are compared by the rectangles they draw, so the offset is checked in its effect:
    // for variant 31 the second ring lies at +6, -4 from the marker.
    const QuadRect a = marker.DrawRect(), b = ring.DrawRect();
    EXPECT_FLOAT_EQ(b.x - a.x, c.offsetX);
    EXPECT_FLOAT_EQ(b.y - a.y, c.offsetY);
    EXPECT_LT(ring.DrawOrderKey(), crossing->DrawOrderKey()) << "behind it without SelectionOverlap";

    // The local handle keeps the crossing alive after it leaves the level, so the ring's reference
    // is still good for the check that follows.
    level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(crossing->selfIndex));
    EXPECT_FALSE(OnTheLevel(ring)) << "off the screen with it";
  }
}

// ---- Broken again.

TEST_F(BridgeTest, AFenceBrokenAgainBlocksTakesAClickAndItsSecondRepairOpensTheWayWithoutCounting) {
  // Only the time is set, half a second, so the second repair is quick and needs no resources.
  SetRow(ObjectKind::Fence, {.time = 0.5f});
  const Handle<Game::GoalItem> goal = Goal(GoalKind::RepairFences, 2);
  Handle<Game::Bridge> fence = Crossing(104, "data\\images\\objects\\fence\\Fence_90", /*broken=*/false);
  ASSERT_TRUE(FarBankReached());
  // The fade is forced to full so that the check for 0 after Break shows a real reset and not a
  // value that had never risen.
  fence->lightFade = 1.0f;
  fence->Break();
  // Break switches the fence's cells, but reachability is worked out for the whole map, so it has
  // to be refreshed before the far bank is asked about.
  level->RefreshMap();
  EXPECT_FALSE(FarBankReached()) << "it blocks again";
  EXPECT_EQ(fence->blocksWay, 1) << "the route preview passes it";
  EXPECT_EQ(fence->repairProgress, 0.0f);
  EXPECT_EQ(fence->lightFade, 0.0f);
  EXPECT_EQ(fence->selectionMarker->showOnHover, 1);
  Tick();
  EXPECT_EQ(fence->acceptsInput, 1) << "it takes a click";

  fence->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // Both conditions are needed. The work progress is also negative before a worker arrives, so by
  // itself it would end the wait at once, while full progress alone could come before the work is
  // wound up.
  ASSERT_GT(TickUntil([&] { return fence->repairProgress == 1.0f && fence->workProgress < 0.0f; }), 0);
  EXPECT_TRUE(FarBankReached());
  EXPECT_EQ(goal->Progress(), 0) << "its goal item went with its first repair";
}

// ---- Refused.

TEST_F(BridgeTest, AVariantOutsideTheTablesIsRefusedAndAMissingLanternListLightsNothing) {
  // Numbers below, between and above the known ranges. 30 is one below the stair's 31, and 251 is
  // one above the ship place's 250.
  for (const int32_t variant : {0, 9, 29, 30, 118, 219, 251}) {
    SCOPED_TRACE(variant);
    auto& kind = MakeTemplate<Game::BridgeEditor>({.variant = variant});
    EXPECT_THROW(Place<Game::Bridge>(kind, 300, 300), GameError);
  }
  // The long bridge of 30 degrees has no "Bridges" record in the sample's metadata: no lanterns.
  Handle<Game::Bridge> port = Crossing(12, "data\\images\\objects\\bridges\\longbridge\\port_30", false);
  // The settings object exists even without a record and reports 0 lights, so code that draws
  // lanterns need not handle a missing one.
  ASSERT_TRUE(port->settings);
  EXPECT_EQ(port->settings->CountLightSources(), 0);
  // 80 steps are about 1.36 s, more than the one-second fade. The fade still runs to 1 with no
  // lantern to show for it.
  Tick(80);
  EXPECT_EQ(port->lightFade, 1.0f);
  EXPECT_TRUE(Drawn(*port, true).empty());
}

}  // namespace
