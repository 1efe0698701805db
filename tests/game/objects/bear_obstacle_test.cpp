// Game::BearObstacle on the sample's first level with its real job queue and workers: the sample's
// polar bear (facing south-east) placed through the factory on templates made here. Its growl
// under the pointer, the road it blocks and opens, the goal, its fade and leaving with the lot it
// covered, its drawing in the pointed-out pass, and bears side by side.
#include "game/objects/bear_obstacle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/app/expirience_manager.h"
#include "game/buildings/build_place.h"
#include "presentation/map_grid.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::BearObstacle;
using Game::GoalKind;
using Game::ObjectKind;
using objects_test::TemplateShape;

// The seated picture, looked up again in Bear so that its box offsets can be taken off the wanted
// position.
constexpr const char* kSeat = "data\\images\\PolarBear\\seat\\se";
// Feeding time at normal work speed; the road test doubles the speed and so expects half of it,
// 0.5 seconds.
constexpr float kFeedSeconds = 1.0f;

class BearObstacleTest : public objects_test::ObjectsLevel {
 protected:
  // A fatal failure in the base set-up returns here, before the row and the goal are made on a
  // level that did not come up.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    SetRow(ObjectKind::Bear, {.time = kFeedSeconds});
    goal = Goal(GoalKind::DriveAwayBear, 2);
  }
  // The goal handle is dropped before the base takes the level down. LevelWorkSpeed is a global,
  // so the doubled speed of the road test would otherwise carry over into whichever test runs
  // next.
  void TearDown() override {
    goal = nullptr;
    Game::LevelWorkSpeed = 1.0f;
    ObjectsLevel::TearDown();
  }

  // Three cells down from (25, 39) of the bear while it sits, none once fed; its door at (-10, 49).
  static TemplateShape Across() {
    // Offsets run from the corner of the bear's rectangle, in pixels, and cells are ten pixels
    // wide. For a bear at (480, 340) the cells fall at x 505 and y 379, 389 and 399, that is
    // column 50, rows 37 to 39. The second, empty list is what the bear blocks once fed.
    return {.enterPoints = {{-10, 49, 2}}, .blocked = {{{25, 39}, {25, 49}, {25, 59}}, {}}, .variant = 1};
  }
  // A bear whose rectangle's corner stands at (x, y).
  Handle<BearObstacle> Bear(int32_t x, int32_t y, const TemplateShape& shape = Across()) {
    // The picture's box does not start at its origin, so its left and top are subtracted from the
    // position given to the factory. This puts the visible corner, not the origin, at (x, y).
    const SecondRef<SpriteAnimation> seat = FindSpriteAnimation(kSeat);
    auto& kind = MakeTemplate<Game::BearObstacleEditor>(shape);
    Handle<BearObstacle> made =
        Place<BearObstacle>(kind, x - static_cast<int32_t>(seat->boxLeft), y - static_cast<int32_t>(seat->boxTop));
    EXPECT_TRUE(made);
    // One step runs before the handle is returned, so tests look at a bear the level has already
    // updated.
    Tick();
    return made;
  }

  Handle<Game::GoalItem> goal;
};

TEST_F(BearObstacleTest, RestingThePointerMakesItGrowlOnceAndAgainOnlyAfterThePointerLeft) {
  Handle<BearObstacle> bear = Bear(480, 340);
  EXPECT_EQ(bear->infoKey, "bear info");
  const int32_t growls = Plays("animal_bear");
  int32_t growlFrame = -1;
  // Steps the level for the given time and notes the growl picture's frame in the very step the
  // play count rises. Reading it after the loop would be too late, as the animation has moved on
  // by then.
  const auto hover = [&](float seconds) {
    for (int32_t i = 0; i < static_cast<int32_t>(seconds / people_test::kStep); ++i) {
      const int32_t before = Plays("animal_bear");
      Tick();
      if (Plays("animal_bear") > before) growlFrame = bear->growl->currentFrame;
    }
  };
  bear->OnMouseEnter();
  hover(6.0f);
  EXPECT_EQ(Plays("animal_bear"), growls + 1) << "one growl however long it rests";
  EXPECT_EQ(growlFrame, BearObstacle::kGrowlFrame);
  EXPECT_EQ(bear->picture.Get(), bear->seat.Get()) << "seated again";
  bear->OnMouseLeave();
  // Leaving clears the flag that held back a second growl, which is why the next entry can raise
  // the count to growls + 2.
  EXPECT_EQ(bear->growled, 0);
  bear->OnMouseEnter();
  hover(6.0f);
  EXPECT_EQ(Plays("animal_bear"), growls + 2);
}

TEST_F(BearObstacleTest, FedItOpensTheRoadInTheSameStepThenFadesInAThirdOfASecondAndLeavesFreeingItsLot) {
  // A wall down column 50 with a gap at rows 37 to 39, where the bear sits, and one far north.
  std::vector<std::string> rows(kGridRows, std::string(50, '.') + "#");
  for (const int32_t open : {3, 4, 37, 38, 39}) rows[open] = "";
  MakeMap(rows);
  auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
  // The lot is put on the level before the bear, close to where the bear will stand, so that
  // placing the bear is what takes its availability away.
  Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, &Record(*lotTemplate, 470, 330));
  level->AddObject(lot);
  Handle<BearObstacle> bear = Bear(480, 340);
  EXPECT_EQ(lot->available, 0) << "a bear covers the lot";
  for (const int32_t row : {37, 38, 39}) EXPECT_TRUE(Blocked(50, row)) << row;
  EXPECT_EQ(bear->blocksWay, 1) << "a drawn route passes it";

  Handle<Game::Worker> walker = Resident();
  // The target lies beyond the wall at the height of row 38, so the short way leads straight
  // through the bear's gap and a detour shows in the waypoints.
  Hire(*walker, Target(600, 389));
  Tick();
  const auto northmost = [&] { return NorthmostWaypoint(*walker); };
  ASSERT_TRUE(walker->currentStep && !walker->currentStep->path.IsEmpty());
  // Rows 3 and 4 lie at y 30 to 49, so a route through them has a waypoint above y 100. The bear's
  // gap starts at y 370, so a route through it stays well below the 150 checked later.
  EXPECT_LT(northmost(), 100) << "round by the north gap";

  Game::LevelWorkSpeed = 2.0f;  // the work-speed bonus shortens the feeding
  const int32_t experience = Game::gGame->experience->levelTotal;
  const int32_t finishes = Plays("work_finish");
  bear->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // Waits for the first progress, so that the walk to the bear is not counted in the feeding time
  // measured next.
  ASSERT_GT(TickUntil([&] { return bear->workProgress > 0.0f; }), 0);
  EXPECT_EQ(bear->acceptsInput, 0);
  EXPECT_EQ(bear->interactive, 0);
  const int32_t feeding = TickUntil([&] { return bear->present == 0; });
  ASSERT_GT(feeding, 0);
  EXPECT_NEAR(feeding * people_test::kStep, kFeedSeconds / 2.0f, 3 * people_test::kStep);

  // The finish, in the step that ended the work.
  EXPECT_EQ(bear->variant, BearObstacle::kOpenCells);
  // No step has run since the work ended, so the open cells and the new route below must both come
  // from that same step.
  for (const int32_t row : {37, 38, 39}) EXPECT_FALSE(Blocked(50, row)) << row;
  EXPECT_GT(northmost(), 150) << "the walk re-planned through the gap in the same step";
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_FALSE(bear->goalItem) << "counted once";
  EXPECT_EQ(Game::gGame->experience->levelTotal, experience) << "no experience";
  EXPECT_EQ(Plays("work_finish"), finishes);
  EXPECT_EQ(lot->available, 0) << "until it leaves";

  int32_t steps = 0;
  // The limit of 100 steps ends the loop if the bear never leaves. The handle keeps the bear
  // readable after its removal, so its alpha can still be checked below.
  while (OnTheLevel(*bear) && steps < 100) {
    const float before = bear->alpha;
    Tick();
    ++steps;
    if (OnTheLevel(*bear)) EXPECT_GT(bear->alpha, 0.0f);
    else EXPECT_GT(before, 0.0f) << "gone in the step its alpha reached 0";
  }
  EXPECT_NEAR(steps * people_test::kStep, 1.0f / 3.0f, 2 * people_test::kStep);
  EXPECT_EQ(bear->alpha, 0.0f);
  const Handle<Game::GameObject> self = Handle<Game::GameObject>::FromIndexCounted(bear->selfIndex);
  EXPECT_LT(level->levelMap->blockers.IndexOf(self), 0) << "off the map's lists";
  EXPECT_EQ(lot->available, 1) << "the lot it covered is free";
  EXPECT_EQ(goal->Progress(), 1);
}

TEST_F(BearObstacleTest, BearsSideBySideMoveOutOfStepAndThePointedOutPassDrawsOnlyAPointedOutBear) {
  Handle<BearObstacle> left = Bear(300, 300);
  Handle<BearObstacle> right = Bear(420, 300);
  Tick(static_cast<int32_t>(1.0f / people_test::kStep));
  // Two pictures may show the same frame at one moment, so a differing time within the frame also
  // counts as out of step.
  EXPECT_TRUE(left->seat->currentFrame != right->seat->currentFrame ||
              left->seat->frameTime != right->seat->frameTime);
  EXPECT_NE(left->seat->elapsedTime, right->seat->elapsedTime);
  EXPECT_EQ(left->seat->playMode, 3) << "back and forth";

  // Counts the quads that one draw of the left bear adds, so earlier entries in the log do not
  // matter.
  const auto drawn = [&](QuadBatcher& batcher) {
    const size_t before = Draws().Quads().size();
    left->Draw(batcher);
    return Draws().Quads().size() - before;
  };
  EXPECT_GT(drawn(*g_quadBatcher), 0u);
  const Color tint = g_quadBatcher->tint;
  g_quadBatcher->tint = Color{255, 0, 0, 255};  // the red pass
  EXPECT_EQ(drawn(*g_quadBatcher), 0u);
  // The tint is still red here, so being pointed out is the one thing that changed since the draw
  // that added nothing.
  left->PointOut(0);
  EXPECT_GT(drawn(*g_quadBatcher), 0u) << "pointed out";
  // The batcher is shared, so its tint is put back for whatever draws next.
  g_quadBatcher->tint = tint;

  auto& unknown = MakeTemplate<Game::BearObstacleEditor>({.variant = 3});
  EXPECT_THROW(Place<BearObstacle>(unknown, 600, 500), GameError);
}

}  // namespace
