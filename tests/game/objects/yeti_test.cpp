// The yeti family on the sample's first level with its real job queue and workers: waypoints,
// the yeti, its cave and the stones before it placed through the factory on templates made here.
// The feeding's walk from waypoint to waypoint by "order", the clicks while it walks, the cells it
// frees, the walk home once the stones are cleared, a withdrawn feeding and one that ends after the
// stones are gone, and a yeti without waypoints.
#include "game/objects/yeti_map_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/app/goal_kind.h"
#include "game/level/goal_item.h"
#include "game/objects/yeti.h"
#include "game/objects/yeti_cave.h"
#include "game/objects/yeti_cave_obstacle.h"
#include "game/objects/snow_man.h"
#include "game/objects/work_order.h"
#include "game/objects/yeti_waypoint.h"
#include "presentation/map_grid.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;
using Game::ResourceKind;
using objects_test::TemplateShape;

constexpr int32_t kWaypointY = 380;
constexpr int32_t kFeedFood = 5;

class YetiTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    SetRow(ObjectKind::Yeti, {.time = 0.5f, .food = kFeedFood});
    SetRow(ObjectKind::CaveObstacle, {.time = 0.5f, .stoneProfit = 4});
    fed = Goal(GoalKind::FeedYeti, 9);
    cleared = Goal(GoalKind::RemoveCaveObstacle, 1);
    // A band of 2 x 3 cells across the way while it blocks, none once left; the yeti stands west of it.
    waypointKind = &MakeTemplate<Game::YetiWaypointEditor>(
        {.enterPoints = {{-20, 10, 2}}, .blocked = {{{0, 0}, {10, 0}, {0, 10}, {10, 10}, {0, 20}, {10, 20}}, {}}});
    yetiKind = &MakeTemplate<Game::YetiEditor>({.enterPoints = {{-14, 100, 2}}, .hotSpotX = 0.5f, .hotSpotY = 0.94f});
    caveKind = &MakeTemplate<Game::YetiCaveEditor>({.enterPoints = {{12, 12, 0}}});
    stonesKind = &MakeTemplate<Game::YetiCaveObstacleEditor>(
        {.enterPoints = {{56, 62, 0}}, .blocked = {{{20, 30}, {30, 30}, {40, 30}}, {}}});
  }
  void TearDown() override {
    fed = cleared = nullptr;
    ObjectsLevel::TearDown();
  }

  // A waypoint of that "order" at x on the way.
  Handle<Game::YetiWaypoint> Waypoint(int32_t x, int32_t order) {
    Game::GameObjectEditor& record = Record(*waypointKind, x, kWaypointY);
    record.order = order;
    return Place<Game::YetiWaypoint>(record);
  }
  // The yeti standing west of the waypoint at x, after its first update.
  Handle<Game::YetiMapObject> YetiAt(int32_t x) {
    Handle<Game::YetiMapObject> yeti = Place<Game::YetiMapObject>(*yetiKind, x - 20, kWaypointY + 10);
    EXPECT_TRUE(yeti);
    Tick();
    return yeti;
  }
  // Orders a feeding and steps until it has ended and the yeti stands again (and the map object
  // has seen it stand); false when it did not.
  bool Feed(Game::YetiMapObject& yeti) {
    yeti.OnPress({}, 0);
    if (yeti.workProgress != 0.0f) return false;
    const bool ended = TickUntil([&] { return yeti.workProgress < 0.0f && !yeti.yeti->IsWalking(); }) > 0;
    Tick();
    return ended;
  }
  int32_t At(const Game::YetiMapObject& yeti) const {
    return yeti.waypoint && yeti.waypoint->placement ? yeti.waypoint->placement->order : -100;
  }
  bool Blocked(const Game::GameObject& object, Game::IntPoint point) const {
    GridCellPos cell;
    if (!Game::LevelMap::BlockedCellOf(object, point, cell)) return false;
    return (level->levelMap->cellFlags[cell.row * kGridColumns + cell.column] & kCellBlocked) != 0;
  }
  // The yeti's feet: its walker's hot spot.
  static Point Feet(const Game::Yeti& yeti) {
    const Point hot = yeti.GetHotSpotOffset();
    return {yeti.x + hot.x, yeti.y + hot.y};
  }

  Game::ObjectEditor* waypointKind = nullptr;
  Game::YetiEditor* yetiKind = nullptr;
  Game::ObjectEditor* caveKind = nullptr;
  Game::ObjectEditor* stonesKind = nullptr;
  Handle<Game::GoalItem> fed, cleared;
};

TEST_F(YetiTest, EachFeedingSendsItToTheNextWaypointByOrderUntilOneIsLeft) {
  struct Case {
    std::vector<int32_t> orders;  // placed west to east, in screen order
    std::vector<int32_t> visits;  // the yeti's waypoint at the start and after each feeding
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}},
      {{1}, {1}},
      {{2, 2}, {2, 2}},                  // equal orders: screen order
      {{-3, 9999, 5, 20000}, {-3, 5}},  // 9999 and up never chosen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orders " << testing::PrintToString(c.orders));
    std::vector<Handle<Game::YetiWaypoint>> points;
    for (size_t i = 0; i < c.orders.size(); ++i) points.push_back(Waypoint(500 + 120 * static_cast<int32_t>(i), c.orders[i]));
    const Handle<Game::YetiMapObject> yeti = YetiAt(500);
    const int32_t before = fed->Progress();
    const int32_t food = Stock(ResourceKind::Food);
    std::vector<int32_t> visits{At(*yeti)};
    EXPECT_EQ(yeti->waypoint.Get(), points[0].Get()) << "the first in screen order of the lowest order";
    while (yeti->feedable) {
      ASSERT_EQ(yeti->acceptsInput, 1);
      ASSERT_TRUE(Feed(*yeti));
      visits.push_back(At(*yeti));
      ASSERT_LE(visits.size(), c.orders.size());
    }
    EXPECT_EQ(visits, c.visits);
    const int32_t feedings = static_cast<int32_t>(c.visits.size()) - 1;
    EXPECT_EQ(fed->Progress() - before, feedings);
    EXPECT_EQ(Stock(ResourceKind::Food), food - kFeedFood * feedings);
    Tick();
    EXPECT_EQ(yeti->acceptsInput, 0) << "not feedable at its last waypoint";
    yeti->OnPress({}, 0);
    EXPECT_LT(yeti->workProgress, 0.0f);
    level->RemoveObject(yeti);
    for (const Handle<Game::YetiWaypoint>& point : points) level->RemoveObject(point);
  }
}

TEST_F(YetiTest, WalkingItTakesNoClicksItsRectangleAndPanelFollowItAndTheStretchLeftIsFree) {
  const Handle<Game::YetiWaypoint> first = Waypoint(500, 1);
  Waypoint(700, 2);
  Waypoint(900, 3);
  const Handle<Game::YetiMapObject> yeti = YetiAt(500);
  EXPECT_TRUE(Blocked(*first, {0, 10}));
  yeti->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return yeti->yeti->IsWalking(); }), 0);
  EXPECT_FALSE(Blocked(*first, {0, 10})) << "free from the step the feeding ended";
  EXPECT_FALSE(first->blocksWay);

  yeti->ShowHintPanel(-1.0f);
  ASSERT_TRUE(yeti->tooltip);
  const float panelFrom = yeti->tooltip->AnimX.target;
  const float from = yeti->x;
  Tick(20);
  ASSERT_TRUE(yeti->yeti->IsWalking());
  EXPECT_EQ(yeti->acceptsInput, 0);
  EXPECT_GT(yeti->x, from + 20.0f) << "100 pixels a second";
  EXPECT_NEAR(yeti->x, yeti->yeti->x, 2.0f) << "a step behind at most";
  EXPECT_EQ(yeti->interactive, 0);
  yeti->ShowHintPanel(people_test::kStep);
  EXPECT_GT(yeti->tooltip->AnimX.target, panelFrom + 20.0f);

  ASSERT_GT(TickUntil([&] { return !yeti->yeti->IsWalking(); }), 0);
  EXPECT_NEAR(Feet(*yeti->yeti).x, 700.0f - 20.0f, 2.0f) << "west of its second waypoint";
  Tick(2);
  EXPECT_EQ(yeti->acceptsInput, 1);
}

TEST_F(YetiTest, PointingOutAWaypointPointsOutTheYeti) {
  const Handle<Game::YetiWaypoint> first = Waypoint(500, 1);
  const Handle<Game::YetiMapObject> yeti = YetiAt(500);
  first->PointOut(0);
  Tick();
  EXPECT_GT(yeti->pulse1, 0.0f);
  EXPECT_LT(first->pulse1, 0.0f);
}

TEST_F(YetiTest, ClearedStonesSendItHomeAfterTheWaypointItWalksTo) {
  Waypoint(500, 1);
  const Handle<Game::YetiWaypoint> second = Waypoint(700, 2);
  Waypoint(900, 3);
  const Handle<Game::YetiCave> cave = Place<Game::YetiCave>(*caveKind, 600, 150);
  const Handle<Game::YetiCaveObstacle> stones = Place<Game::YetiCaveObstacle>(*stonesKind, 400, 200);
  ASSERT_TRUE(cave && stones);
  Tick();
  EXPECT_TRUE(Blocked(*stones, {20, 30}));
  const Handle<Game::YetiMapObject> yeti = YetiAt(500);
  yeti->OnPress({}, 0);
  stones->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return yeti->yeti->IsWalking(); }), 0);
  const int32_t stone = Stock(ResourceKind::Stone);
  ASSERT_GT(TickUntil([&] { return stones->fade == 1.0f; }), 0);
  EXPECT_EQ(cleared->Progress(), 1);
  EXPECT_FALSE(Blocked(*stones, {20, 30}));
  EXPECT_FALSE(Blocked(*second, {0, 10})) << "the waypoint it walks to frees its cells";
  EXPECT_FALSE(yeti->goalItem);
  EXPECT_EQ(yeti->feedable, 0);

  // On to its waypoint first, then home.
  bool reachedWaypoint = false;
  ASSERT_GT(TickUntil([&] {
              const Point feet = Feet(*yeti->yeti);
              reachedWaypoint = reachedWaypoint || (std::abs(feet.x - 680.0f) < 2.0f && std::abs(feet.y - 390.0f) < 2.0f);
              return !yeti->yeti->IsWalking();
            }),
            0);
  EXPECT_TRUE(reachedWaypoint);
  EXPECT_NEAR(Feet(*yeti->yeti).x, 612.0f, 2.0f);
  EXPECT_NEAR(Feet(*yeti->yeti).y, 162.0f, 2.0f);
  EXPECT_EQ(fed->Progress(), 1);
  Tick(100);
  EXPECT_GT(Stock(ResourceKind::Stone), stone) << "the stones are carried home";
}

// A right press withdraws a feeding while its workers are on their way: the cost comes back,
// nothing counts, the yeti stays and the feeding never ends. Once the first worker's action runs the
// job queue has let the job go (its workers are dispatched and at work), so the press withdraws
// nothing and the feeding ends as ordered.
TEST_F(YetiTest, ARightPressWithdrawsAFeedingUntilItsActionRuns) {
  struct Case {
    const char* when;
    bool acting;  // pressed once the first worker's action runs, else on its way
  };
  for (const Case c : {Case{"walking up", false}, Case{"acting", true}}) {
    SCOPED_TRACE(c.when);
    const Handle<Game::YetiWaypoint> first = Waypoint(500, 1);
    const Handle<Game::YetiWaypoint> second = Waypoint(700, 2);
    const Handle<Game::YetiMapObject> yeti = YetiAt(500);
    const int32_t food = Stock(ResourceKind::Food);
    const int32_t progress = fed->Progress();
    yeti->OnPress({}, 0);
    ASSERT_EQ(yeti->workProgress, 0.0f);
    if (c.acting) {
      ASSERT_GT(TickUntil([&] {
                  for (Game::Worker* worker : OnLevel<Game::Worker>()) {
                    const Game::Task* step = worker->LiveStep();
                    if (step && step->action == "action" && step->actionStarted) return true;
                  }
                  return false;
                }),
                0);
    } else {
      Tick(5);
    }
    EXPECT_EQ(yeti->acceptsInput, 1) << "it still takes clicks while fed";
    EXPECT_EQ(yeti->workProgress, 0.0f);
    yeti->OnPress({}, -1);
    Tick(200);
    EXPECT_EQ(Stock(ResourceKind::Food), c.acting ? food - kFeedFood : food);
    EXPECT_EQ(fed->Progress(), progress + (c.acting ? 1 : 0));
    EXPECT_EQ(yeti->waypoint.Get(), c.acting ? second.Get() : first.Get());
    EXPECT_LT(yeti->workProgress, 0.0f);
    level->RemoveObject(yeti);
    level->RemoveObject(first);
    level->RemoveObject(second);
  }
}

TEST_F(YetiTest, AFeedingEndingAfterTheStonesAreGoneCountsNothingAndMovesItNoMore) {
  const Handle<Game::YetiWaypoint> first = Waypoint(500, 1);
  Waypoint(700, 2);
  Waypoint(900, 3);
  const Handle<Game::YetiMapObject> yeti = YetiAt(500);
  yeti->OnPress({}, 0);
  yeti->GoToCave();  // no cave on this level: it stays
  EXPECT_FALSE(Blocked(*first, {0, 10}));
  ASSERT_GT(TickUntil([&] { return yeti->workProgress < 0.0f; }), 0);
  Tick(100);
  EXPECT_EQ(fed->Progress(), 0);
  EXPECT_EQ(yeti->waypoint.Get(), first.Get());
  EXPECT_FALSE(yeti->yeti->IsWalking());
  EXPECT_EQ(yeti->acceptsInput, 0);
}

TEST_F(YetiTest, AYetiWithoutWaypointsIsNeverFedAndAFeedingEndsQuietly) {
  const Handle<Game::YetiMapObject> yeti = YetiAt(500);
  EXPECT_FALSE(yeti->waypoint);
  EXPECT_EQ(yeti->feedable, 0);
  EXPECT_EQ(yeti->acceptsInput, 0);
  yeti->OnFed({});
  yeti->GoToCave();
  Tick();
  EXPECT_EQ(fed->Progress(), 0);
  EXPECT_FALSE(yeti->yeti->IsWalking());
}

}  // namespace

namespace {

// ---- A level whose yeti, stones and snow dust are missing from the data.

class WinterDataMissingLevel : public objects_test::ObjectsLevel {
 protected:
  game_test::SampleTree Tree() const override {
    using objects_test::Placement;
    return objects_test::SampleWithPlacements(Placement("Objects\\YetiWaypoint", 500, 380) +
                                              Placement("Objects\\Yeti", 480, 400) +
                                              Placement("Objects\\YetiCaveObstacle", 400, 200) +
                                              Placement("Objects\\snowman", 600, 500))
        .Without("data\\images\\yeti\\yeti.xml")
        .Without("data\\images\\objects\\roadobstacles\\cave_obstacle.xml")
        .Without("data\\particles\\snow_dust.pyro");
  }
};

TEST_F(WinterDataMissingLevel, TheYetiAndTheStonesAreLeftOutWithTheirReasonAndTheSnowmanBuildsWithoutDust) {
  EXPECT_TRUE(OnLevel<Game::YetiMapObject>().empty());
  EXPECT_TRUE(OnLevel<Game::Yeti>().empty());
  EXPECT_TRUE(OnLevel<Game::YetiCaveObstacle>().empty());
  const std::vector<std::string> errors = LogErrors();
  const auto said = [&](const std::string& placed, const std::string& why) {
    for (const std::string& line : errors) {
      if (line.find(placed) != std::string::npos && line.find("left out") != std::string::npos &&
          line.find(why) != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(said("\"Objects\\Yeti\" at (480, 400)", "idle")) << testing::PrintToString(errors);
  EXPECT_TRUE(said("\"Objects\\YetiCaveObstacle\" at (400, 200)", "cave_obstacle")) << testing::PrintToString(errors);

  // The waypoint blocks on; the snowman is built without its dust.
  ASSERT_EQ(OnLevel<Game::YetiWaypoint>().size(), 1u);
  const std::vector<Game::SnowMan*> snowmen = OnLevel<Game::SnowMan>();
  ASSERT_EQ(snowmen.size(), 1u);
  Game::SnowMan& snowman = *snowmen[0];
  for (const ObjectKind row : {ObjectKind::Snowman0, ObjectKind::Snowman1, ObjectKind::Snowman2}) {
    SetRow(row, {.time = 0.2f});
  }
  snowman.objectInfo = Game::SheetRow(ObjectKind::Snowman0);
  Tick();
  for (int32_t stage = 1; stage <= Game::SnowMan::kFinished; ++stage) {
    snowman.OnPress({}, 0);
    ASSERT_GT(TickUntil([&] { return snowman.stage == stage; }), 0) << stage;
    Tick();
  }
}

}  // namespace
