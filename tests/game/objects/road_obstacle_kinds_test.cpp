// The eight road obstacle kinds on the sample's first level, made by the factory from the sample's
// own templates: each kind's row, key, work and goal, and the cells it frees; the dust of pits and
// puddles; pits under a fallen tree or a snow drift; flowers under thorns; the web and its
// remains; snow caps and shadows; and the templates the kinds refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/app/goal_kind.h"
#include "game/effects/particles_object.h"
#include "game/level/goal_item.h"
#include "game/objects/quest_flowers.h"
#include "game/objects/road_ice.h"
#include "game/objects/road_obstacle_parts.h"
#include "game/objects/road_pit.h"
#include "game/objects/road_puddle.h"
#include "game/objects/road_snow.h"
#include "game/objects/road_stone.h"
#include "game/objects/road_thorns.h"
#include "game/objects/road_web.h"
#include "game/objects/road_woods.h"
#include "game/objects/work_order.h"
#include "presentation/map_grid.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ObjectKind;
using Game::RoadObstacle;
using Game::Task;

// The helpers take the base type, so one check serves each kind. Nothing is placed in advance: a
// test calls Put, and either presses the obstacle and lets workers act, or drives the removal by
// hand with HalfRemoved and FinishRemoval.
class RoadObstacleKindsTest : public objects_test::ObjectsLevel {
 protected:
  // The handle can come back empty, so tests assert it before they use the obstacle. Obstacles put
  // at the default spot one after another share it, so a loop must get rid of one before it puts
  // the next.
  Handle<RoadObstacle> Put(const char* name, int32_t x = 500, int32_t y = 420, bool snow = false) {
    return PutSample<RoadObstacle>(name, x, y, snow);
  }
  // Asks about the first point of list 0, the cells of the standing obstacle, whatever state the
  // obstacle is in now. The same cell is thus compared before and after the removal. The template
  // must have at least one point in that list.
  bool CellBlocked(const RoadObstacle& obstacle) const {
    GridCellPos cell;
    const Game::IntPoint first = obstacle.objectTemplate->blockedPoints[0][0];
    EXPECT_TRUE(Game::LevelMap::BlockedCellOf(obstacle, first, cell));
    // The flags lie row by row, so row 37, column 50 is entry 37 * kGridColumns + 50. The mask
    // leaves other flags of the cell out of the answer.
    return (level->levelMap->cellFlags[cell.row * kGridColumns + cell.column] & kCellBlocked) != 0;
  }
  // Halfway through a removal of two seconds.
  static void HalfRemoved(RoadObstacle& obstacle) {
    // The elapsed time is set by hand, so no worker and no tick is needed. 1.0 of 2.0 seconds
    // gives a fade of 0.5: a picture fading by the square root is drawn at sqrt(0.5) x 255 = 180,
    // one fading linearly at 127.
    const Handle<Task> step = Game::MakeTimedActionTask({}, String("action"), 2.0f, 1);
    obstacle.OnWorkStarted(step);
    step->elapsed = 1.0f;
    obstacle.OnWorkProgress(step);
  }
};

// ---- Each kind.

struct Kind {
  const char* name;  // the sample's template
  // The row of the objects table that the test overwrites and the obstacle must then point to.
  ObjectKind row;
  // Not unique: both sizes of snow share one key.
  const char* infoKey;
  // The action of the first step after the walk, for each worker of the job.
  const char* action;
  bool carryWalk;  // the walk shows a load
  bool carryHome;  // every chain ends with a carry to the main building
  // Also picks the ending that is checked: a RemoveWeb kind stays on the level, the others leave
  // it.
  Game::GoalKind goal;
  // The layer while the obstacle stands; a web moves to another one when it is removed.
  int32_t layer;
};

// Runs each kind through a whole life: placed, pressed, worked on by two people, faded, then gone
// or left as remains. All kinds use the same spot and the same workers, so each pass has to end
// with no job open and nothing left standing.
TEST_F(RoadObstacleKindsTest, EachKindHasItsRowKeyWorkGoalAndLayerAndFreesItsCells) {
  using G = Game::GoalKind;
  // The rows and goals don't map one to one: the cave roots use the row of a tree yet count for
  // the road woods goal, and the two webs are the entries with a goal of their own.
  const Kind kinds[] = {
      {"Objects\\RoadIce", ObjectKind::RoadIce, "road ice info", "pick", false, false, G::RoadWoods, 0},
      {"Objects\\RoadPitBig", ObjectKind::RoadPitBig, "road pit big info", "action", true, false, G::RoadWoods, -4},
      {"Objects\\RoadPit", ObjectKind::RoadPit, "road pit info", "action", true, false, G::RoadWoods, -4},
      {"Objects\\RoadPitSmall", ObjectKind::RoadPitSmall, "road pit small info", "action", true, false, G::RoadWoods, -4},
      {"Objects\\RoadPuddle", ObjectKind::RoadPuddle, "road puddle info", "action", true, false, G::RoadWoods, -4},
      {"Objects\\RoadSnowSmall", ObjectKind::RoadSnowSmall, "road snow info", "action", false, false, G::RoadWoods, 0},
      {"Objects\\RoadSnowBig", ObjectKind::RoadSnowBig, "road snow info", "action", false, false, G::RoadWoods, 0},
      {"Objects\\RoadStone", ObjectKind::RoadStone, "road stone info", "pick", false, true, G::RoadWoods, 0},
      {"Objects\\road_thorns", ObjectKind::RoadThorns, "road thorns info", "axe", false, false, G::RoadWoods, 0},
      {"Objects\\RoadWoods", ObjectKind::RoadWoods, "road woods info", "axe", false, true, G::RoadWoods, 0},
      {"Objects\\RoadWoodsBig", ObjectKind::RoadWoodsBig, "road woods big info", "axe", false, true, G::RoadWoods, 0},
      {"Objects\\cave_roots_2", ObjectKind::Tree, "cave roots info", "axe", false, true, G::RoadWoods, 0},
      {"Objects\\web_37_4", ObjectKind::RoadWeb, "road web info", "action", false, false, G::RemoveWeb, 0},
      {"Objects\\bigweb_36_0", ObjectKind::BigRoadWeb, "big road web info", "action", false, false, G::RemoveWeb, 0},
  };
  // The jobs below ask for two people, so one resident joins the worker the level already has.
  Resident();
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // Each kind gets a stone profit, even those not made of stone, so one stock shows the payment
    // for all of them. The short time keeps the loop quick.
    Game::ObjectInfo& row = SetRow(kind.row, {.time = 0.3f, .people = 2, .stoneProfit = 4});
    Handle<RoadObstacle> obstacle = Put(kind.name);
    ASSERT_TRUE(obstacle);
    // Compared by address: the obstacle refers to the row in the table and holds no copy of it.
    EXPECT_EQ(obstacle->objectInfo, &row);
    EXPECT_EQ(obstacle->infoKey, kind.infoKey);
    EXPECT_EQ(obstacle->layer, kind.layer);
    ASSERT_TRUE(obstacle->goalItem);
    EXPECT_EQ(obstacle->goalItem->kind, static_cast<int32_t>(kind.goal));
    EXPECT_TRUE(CellBlocked(*obstacle));

    const int32_t stone = Stock(Game::ResourceKind::Stone);
    obstacle->OnPress({}, 0);
    ASSERT_EQ(Jobs().queue.Count(), 1);
    // The handle keeps the job readable after it has left the queue.
    const Handle<Game::GlobalTask> job = Jobs().queue[0];
    // Worker k walks by startSteps[k] and then follows the chain in followUpTasks[k], so both are
    // checked for both workers.
    for (int32_t k = 0; k < 2; ++k) {
      // Both sides are truth values, so an entry of false also proves that the walk shows no load.
      EXPECT_EQ(job->startSteps[k]->action == "carry", kind.carryWalk) << k;
      const Array<Handle<Task>>& steps = job->followUpTasks[k]->steps;
      ASSERT_GE(steps.Count(), 1);
      EXPECT_EQ(steps[0]->action, kind.action) << k;
      // The count is tested first because a chain without the way home may have a single step, and
      // then there is no steps[1] to read.
      const bool home = steps.Count() > 1 && steps[1]->action == "carry";
      EXPECT_EQ(home, kind.carryHome) << "every worker's chain, " << k;
    }
    // A fade of exactly 1 marks the finish. The cells and the stock are checked at that moment,
    // before the next tick gives the obstacle's own update the chance to take it off the level.
    ASSERT_GT(TickUntil([&] { return obstacle->fade == 1.0f; }), 0);
    EXPECT_FALSE(CellBlocked(*obstacle));
    // Two workers and a profit of 4 add 4, not 8.
    EXPECT_EQ(Stock(Game::ResourceKind::Stone), stone + 4) << "paid once";
    Tick();
    if (kind.goal == G::RemoveWeb) {
      EXPECT_TRUE(OnTheLevel(*obstacle)) << "the web stays";
      EXPECT_EQ(obstacle->layer, Game::RoadWeb::kRemovedLayer);
      EXPECT_EQ(obstacle->acceptsInput, 0);
    } else {
      EXPECT_FALSE(OnTheLevel(*obstacle));
    }
    // The second worker may still be busy when the obstacle is gone. Without this wait the next
    // pass would start with people missing and a job still open.
    ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0) << "the workers are done";
    // A removed web would otherwise lie under the next kind, which is put at the same place.
    if (OnTheLevel(*obstacle)) level->RemoveObject(Handle<Game::GameObject>(obstacle));
  }
}

// ---- Extras.

TEST_F(RoadObstacleKindsTest, BigPitsAndPuddlesRaiseDustInFrontOfThemWhileWorkedOthersNone) {
  // The flag tells whether the dust runs, not whether it exists: the two smaller pits also carry a
  // dust object, which is asserted before the work starts.
  const struct {
    const char* name;
    bool dust;
  } cases[] = {{"Objects\\RoadPitBig", true}, {"Objects\\RoadPit", false}, {"Objects\\RoadPitSmall", false},
               {"Objects\\RoadPuddle", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Handle<RoadObstacle> obstacle = Put(c.name);
    ASSERT_TRUE(obstacle);
    auto* dusty = dynamic_cast<Game::DustyObstacle*>(obstacle.Get());
    ASSERT_NE(dusty, nullptr);
    ASSERT_TRUE(dusty->dust);
    const Handle<Task> step = Game::MakeTimedActionTask({}, String("action"), 2.0f, 1);
    // The screen's list holds handles of the base type, so the search below needs one too.
    const Handle<Game::GameObject> dust(dusty->dust);
    // The call goes through the concrete type to reach that kind's own start, the one that deals
    // with the dust. The finish below does the same.
    if (auto* pit = dynamic_cast<Game::RoadPit*>(obstacle.Get())) {
      pit->OnWorkStarted(step);
    } else {
      dynamic_cast<Game::RoadPuddle&>(*obstacle).OnWorkStarted(step);
    }
    EXPECT_EQ(dusty->dust->running, c.dust);
    // Running and being on the screen go together: dust that isn't started is not among the
    // screen's objects.
    EXPECT_EQ(Game::gGame->currentScreen->objects.IndexOf(dust) >= 0, c.dust);
    if (c.dust) {
      // The dust is anchored at the middle of the rectangle: an obstacle at x 500 and 60 wide has
      // it at 530.
      EXPECT_NEAR(dusty->dust->anchorX, obstacle->x + obstacle->width * 0.5f, 0.01f);
      EXPECT_NEAR(dusty->dust->anchorY, obstacle->y + obstacle->height * 0.5f, 0.01f);
      EXPECT_NEAR(dusty->dust->DrawOrderKey(), obstacle->DrawOrderKey() + 1.0f, 0.01f) << "in front of the obstacle";
    }
    if (auto* pit = dynamic_cast<Game::RoadPit*>(obstacle.Get())) {
      // The step was made with an empty actor, so the finish runs here without a worker behind it.
      pit->OnWorkFinished(step);
    } else {
      dynamic_cast<Game::RoadPuddle&>(*obstacle).OnWorkFinished(step);
    }
    EXPECT_FALSE(dusty->dust->running) << "stopped at the finish";
    EXPECT_EQ(obstacle->fade, 1.0f);
    // The finished obstacle leaves in this tick and makes room for the next case at the same spot.
    Tick();
  }
}

// The pit is put first and the cover on the same point after it, so it is the arrival of the cover
// that has to mark the pit. The two covers are of different classes, and each has to free the pit
// on its own when it goes.
TEST_F(RoadObstacleKindsTest, APitUnderAFallenTreeOrASnowDriftIsFreedWhenTheCoverLeaves) {
  for (const char* cover : {"Objects\\RoadWoods", "Objects\\RoadSnow"}) {
    SCOPED_TRACE(cover);
    Handle<RoadObstacle> pit = Put("Objects\\RoadPit", 300, 300);
    Handle<RoadObstacle> over = Put(cover, 300, 300);
    ASSERT_TRUE(pit && over);
    EXPECT_EQ(pit->available, 0) << "covered";
    // Half brightness: 0.5 x 255 is 127.5, cut to 127.
    EXPECT_EQ(DrawnAlphas(*pit), std::vector<int32_t>{127});
    EXPECT_EQ(pit->acceptsInput, 0) << "no click";

    // Finishes the removal without a worker. The cover is still on the level afterwards and leaves
    // in the tick that follows, which is also when the pit becomes available.
    over->FinishRemoval({});
    Tick();
    ASSERT_FALSE(OnTheLevel(*over));
    EXPECT_EQ(pit->available, 1);
    EXPECT_EQ(pit->pulse1, 0.0f) << "pointed out";
    // Thirty ticks are half a second. The brightness has to climb from 0.5 to 1 in that time,
    // about 0.017 a tick.
    Tick(30);
    EXPECT_EQ(pit->brightness, 1.0f) << "full within half a second";
    pit->OnPress({}, 0);
    EXPECT_EQ(Jobs().queue.Count(), 1) << "it can be ordered";
    // The pit and its order are both cleared away, since the second pass expects exactly one job
    // in the queue again.
    level->RemoveObject(Handle<Game::GameObject>(pit));
    Jobs().CancelTasksFor(Handle<Game::MapObject>(pit));
    Tick();
  }
}

TEST_F(RoadObstacleKindsTest, QuestFlowersUnderThornsAreFreeOnceTheThornsLeave) {
  Handle<RoadObstacle> thorns = Put("Objects\\road_thorns", 300, 300);
  ASSERT_TRUE(thorns);
  auto* flowersKind = Game::GetOrCreateEditor<Game::QuestFlowersEditor>("Objects\\TestFlowers");
  Handle<Game::QuestFlowers> flowers = ::Create<Game::QuestFlowers>();
  flowers->objectTemplate = flowersKind;
  flowers->x = thorns->x + 4.0f;
  flowers->y = thorns->y + 4.0f;
  // A square of 10 by 10, set 4 in from the corner of the thorns, so that the two rectangles
  // overlap.
  flowers->width = flowers->height = 10.0f;
  level->AddObject(flowers);
  // Called by hand once, to mark the flowers as covered. After the thorns are finished the test
  // doesn't call it again, so their leaving has to bring the flowers up to date.
  level->UpdateQuestFlowers();
  ASSERT_EQ(flowers->free, 0);
  thorns->FinishRemoval({});
  Tick();
  ASSERT_FALSE(OnTheLevel(*thorns));
  EXPECT_EQ(flowers->free, 1);
}

TEST_F(RoadObstacleKindsTest, AWebCrossFadesIntoItsRemainsWhichStayOnceRemoved) {
  Handle<RoadObstacle> web = Put("Objects\\web_36_1");
  ASSERT_TRUE(web);
  EXPECT_EQ(DrawnAlphas(*web), std::vector<int32_t>{255}) << "the web alone: its remains are not drawn yet";
  // Halfway is where both pictures have the same alpha: the web has come down to sqrt(1 - 0.5) x
  // 255 = 180 and the remains have risen to it.
  HalfRemoved(*web);
  EXPECT_EQ(DrawnAlphas(*web), (std::vector<int32_t>{180, 180})) << "the web and its remains";
  dynamic_cast<Game::RoadWeb&>(*web).OnWorkFinished({});
  // Obstacles of the other kinds are gone after one tick, so five show that the web really stays.
  Tick(5);
  EXPECT_TRUE(OnTheLevel(*web));
  EXPECT_EQ(DrawnAlphas(*web), std::vector<int32_t>{255}) << "the remains alone";
  EXPECT_EQ(web->interactive, 0);
}

TEST_F(RoadObstacleKindsTest, SnowCapsFadeWithStonesAndTreesAndCaveRootsHaveNeitherSnowNorShadow) {
  for (const char* name : {"Objects\\RoadStoneBig", "Objects\\RoadWoods"}) {
    SCOPED_TRACE(name);
    Handle<RoadObstacle> obstacle = Put(name, 500, 420, true);
    ASSERT_TRUE(obstacle);
    EXPECT_EQ(DrawnAlphas(*obstacle), (std::vector<int32_t>{255, 255})) << "the obstacle, its snow over it";
    HalfRemoved(*obstacle);
    EXPECT_EQ(DrawnAlphas(*obstacle), (std::vector<int32_t>{180, 180}));
    // Placed away from the first, which still stands, so the two don't overlap.
    Handle<RoadObstacle> bare = Put(name, 300, 300, false);
    EXPECT_EQ(DrawnAlphas(*bare).size(), 1u) << "no snow without the flag";
  }
  // Placed with the snow flag on: the flag alone gives no snow picture when the kind has none.
  Handle<RoadObstacle> roots = Put("Objects\\cave_roots_0", 600, 300, true);
  ASSERT_TRUE(roots);
  EXPECT_FALSE(roots->snowPicture);
  // The cast to a reference throws if the type is wrong, so this also proves that the roots are a
  // shaded kind which merely has no shadow.
  EXPECT_FALSE(dynamic_cast<Game::ShadedObstacle&>(*roots).shadow);
  EXPECT_EQ(DrawnAlphas(*roots).size(), 1u);
}

TEST_F(RoadObstacleKindsTest, ATreesShadowStandsAtItsFootFadesLinearlyIsNeverHitAndLeavesWithIt) {
  Handle<RoadObstacle> logs = Put("Objects\\RoadWoods", 500, 420);
  ASSERT_TRUE(logs);
  auto& shaded = dynamic_cast<Game::ShadedObstacle&>(*logs);
  ASSERT_TRUE(shaded.shadow);
  // This handle keeps the shadow object alive after the tree has dropped its own, so it can still
  // be asked about at the end.
  const Handle<Game::GameObject> shadow(shaded.shadow);
  EXPECT_TRUE(OnTheLevel(*shadow));
  // Between the pits at -4 and the fallen tree at 0.
  EXPECT_EQ(shadow->layer, -2);
  // The point given to Put, which is the placement and not the corner of the tree's rectangle.
  EXPECT_EQ(shaded.shadowPlacement.X, 500);
  EXPECT_EQ(shaded.shadowPlacement.Y, 420);
  HalfRemoved(*logs);
  Tick();
  // Read after a tick from the shadow's own colour: 0.5 x 255, cut to 127. The tree's 180 comes
  // from its draw instead.
  EXPECT_EQ(shaded.shadow->colour.a, 127) << "linear";
  EXPECT_EQ(DrawnAlphas(*logs), std::vector<int32_t>{180}) << "the tree by the square root";
  // A point of the shadow outside the tree's rectangle reaches the ground.
  const Point below{logs->x + logs->width * 0.5f, logs->y + logs->height + 1.0f};
  // Shows first that the shadow does cover the point; otherwise the two expectations below would
  // hold for a point that hits nothing at all.
  ASSERT_TRUE(shadow->ContainsPoint(below));
  EXPECT_NE(level->FindObjectAt(below), shadow);
  EXPECT_NE(level->FindObjectAt(below), Handle<Game::GameObject>(logs));
  logs->FinishRemoval({});
  Tick();
  EXPECT_FALSE(OnTheLevel(*logs));
  EXPECT_FALSE(OnTheLevel(*shadow)) << "the shadow leaves with it";
}

// ---- Refusals.

// Thorns whose shadow picture is missing.
class ShadelessThorns final : public Game::ShadedObstacle {
 public:
  explicit ShadelessThorns(Handle<Game::GameScreen> screen) {
    picture = Game::Animation::MakeFromCString(Game::RoadThorns::kPicture);
    objectInfo = Game::SheetRow(ObjectKind::RoadThorns);
    // A missing shadow picture costs one log line and leaves the shadow empty, and the
    // construction goes on.
    PutShadow(std::move(screen), "data\\images\\objects\\no_such_shadow");
  }

 protected:
  // Empty because the test puts nothing under these thorns.
  void RecheckCovers() override {}
};

TEST_F(RoadObstacleKindsTest, ThornsWithoutTheirShadowPictureStandWithoutOneAfterOneLine) {
  // From here on the factory makes this class for thorns templates, so it has to come before Put,
  // which still uses the sample's template by name.
  UseClass<ShadelessThorns, Game::RoadThornsEditor>();
  Handle<RoadObstacle> thorns = Put("Objects\\road_thorns");
  ASSERT_TRUE(thorns);
  EXPECT_FALSE(dynamic_cast<Game::ShadedObstacle&>(*thorns).shadow);
  const std::vector<std::string> errors = LogErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no_such_shadow"), std::string::npos) << errors[0];
  // Progress, finish and leaving are all run, since each of them may touch the shadow that isn't
  // there.
  HalfRemoved(*thorns);
  thorns->FinishRemoval({});
  Tick(2);
  EXPECT_FALSE(OnTheLevel(*thorns)) << "updated and detached without a shadow";
}

TEST_F(RoadObstacleKindsTest, APitOrWebOfAVariantWithoutPicturesIsRefused) {
  // 99 lies above the variants that have pictures and -1 below zero, so both ends are tried. The
  // fallen tree gets an unusual variant too, but is accepted.
  auto& pit = MakeTemplate<Game::RoadPitEditor>({.blocked = {{{0, 0}}}, .variant = 99});
  auto& web = MakeTemplate<Game::RoadWebEditor>({.blocked = {{{0, 0}}}, .variant = -1});
  auto& woods = MakeTemplate<Game::RoadWoodsEditor>({.blocked = {{{0, 0}}}, .variant = 7});
  for (Game::ObjectEditor* kind : {static_cast<Game::ObjectEditor*>(&pit), static_cast<Game::ObjectEditor*>(&web)}) {
    // The factory is called directly here, so its exception reaches the test.
    EXPECT_THROW(level->CreateObjectFromEditor(kind, &Record(*kind, 300, 300)), GameError);
  }
  Handle<RoadObstacle> tree = Place<RoadObstacle>(woods, 300, 300);
  ASSERT_TRUE(tree) << "a fallen tree of any other variant is the normal one";
  EXPECT_EQ(tree->objectInfo, &Game::gGame->objectsInfo[ObjectKind::RoadWoods]);
}

}  // namespace
