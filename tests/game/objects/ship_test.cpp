// Game::Ship on the sample's first level with its real job queue and workers, placed through the
// factory with its path spline on the level map: two works to the finished ship, the goal counted
// once, the cheers of the second stage, the next stage fading in, the sail out along the path with
// its wave, and a level without the path.
#include "game/objects/ship.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/actors/global_task.h"
#include "game/app/goal_kind.h"
#include "game/level/goal_item.h"
#include "presentation/quad_batcher.h"
#include "runtime/handle_table.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ObjectKind;
using Game::ResourceKind;

constexpr float kStep = 0.017f;

// Places a ship with short works of 0.3 s and different wood costs, 3 and 5, so the stock shows
// which stage was paid for. Building, sailing and drawing are then checked on the ship itself.
class ShipTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    SetRow(ObjectKind::ShipStage0, {.time = 0.3f, .wood = 3});
    SetRow(ObjectKind::ShipStage1, {.time = 0.3f, .wood = 5});
    built = Goal(Game::GoalKind::BuildShip, 1);
    kind = &MakeTemplate<Game::ShipEditor>({.enterPoints = {{-10, 40, 2}}, .name = "Objects\\ship"});
  }
  void TearDown() override {
    // Let go before the base takes the level down, so the goal is not held beyond it.
    built = nullptr;
    ObjectsLevel::TearDown();
  }
  // The ship at (500, 500) with order 1, its path "ship_path_1" (when given) on a new level map.
  Handle<Game::Ship> ShipWithPath(std::initializer_list<MetadataNative::IntPoint> path) {
    // The spline has to be in the level's record before MakeMap builds the map. An empty list adds
    // none, which serves both the test without a path and the one that adds its own spline first.
    if (path.size() > 0) AddSpline("ship_path_1", path);
    MakeMap();
    Game::GameObjectEditor& record = Record(*kind, 500, 500);
    // The order forms the end of the path's name: order 1 looks for "ship_path_1".
    record.order = 1;
    Handle<Game::Ship> made = Place<Game::Ship>(record);
    EXPECT_TRUE(made);
    Tick();
    return made;
  }
  // Builds the stage now due.
  void BuildStage(Game::Ship& ship) {
    const int32_t stage = ship.stage;
    ship.OnPress({}, 0);
    // A progress of exactly 0 means ordered but not begun. A failed assertion only leaves this
    // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(ship.workProgress, 0.0f) << "ordered";
    ASSERT_GT(TickUntil([&] { return ship.stage == stage + 1; }), 0);
  }
  std::vector<game_test::DrawLog::Quad> Drawn(Game::Ship& ship) {
    // The log keeps growing, so its length before the draw marks where this ship's quads begin;
    // the result is a copy of that tail.
    const size_t before = Draws().Quads().size();
    ship.Draw(*g_quadBatcher);
    const std::vector<game_test::DrawLog::Quad>& quads = Draws().Quads();
    return {quads.begin() + static_cast<std::ptrdiff_t>(before), quads.end()};
  }

  Game::ObjectEditor* kind = nullptr;
  Handle<Game::GoalItem> built;
};

TEST_F(ShipTest, TwoWorksFinishItCountingTheGoalOnceThenItSailsOffAlongItsPath) {
  const Handle<Game::Ship> ship = ShipWithPath({{400, 470}, {700, 470}, {1300, 470}});
  ASSERT_EQ(ship->PathName(), "ship_path_1");
  const int32_t wood = Stock(ResourceKind::Wood);
  const int32_t finishes = Plays("work_finish");
  EXPECT_EQ(ship->infoKey, "ship stage0 info");
  ASSERT_NO_FATAL_FAILURE(BuildStage(*ship));
  EXPECT_EQ(ship->infoKey, "ship stage1 info");
  EXPECT_EQ(built->Progress(), 0);
  EXPECT_EQ(ship->acceptsInput, 1) << "takes the second order";
  EXPECT_EQ(ship->sailFactor, 0.0f);
  ASSERT_NO_FATAL_FAILURE(BuildStage(*ship));
  EXPECT_EQ(Stock(ResourceKind::Wood), wood - 3 - 5);
  EXPECT_EQ(Plays("work_finish"), finishes + 2) << "each stage's end";
  EXPECT_EQ(built->Progress(), 1);
  // The ship lets go of its goal once it is counted, and the count is still 1 at the end of the
  // test.
  EXPECT_FALSE(ship->goalItem);

  // Under way: 0 to 50 px/s in 4 s, the wave up from the first moving step, the box on the slipway.
  const Rect slipway{ship->x, ship->y, ship->width, ship->height};
  EXPECT_EQ(ship->wave->moving, ship->sailedDistance > 0.0f) << "the wave shows from the first step it moves";
  float distance = ship->sailedDistance;
  // The step that finished the building may already have moved the ship, and then it counts as the
  // first step of the run-up.
  int32_t steps = ship->sailedDistance > 0.0f ? 1 : 0;
  while (ship->sailFactor < 1.0f && steps < 400) {
    Tick();
    ++steps;
    EXPECT_TRUE(ship->wave->moving) << "step " << steps;
    // Speed is worked out from the distance covered in one step: at a factor of 0.5 it should be
    // 25 px/s, or 0.425 px a step.
    const float speed = (ship->sailedDistance - distance) / kStep;
    EXPECT_NEAR(speed, 50.0f * ship->sailFactor, 0.05f) << steps;
    distance = ship->sailedDistance;
  }
  // Four seconds are about 236 steps of 0.017 s, so the limit of 400 above is only reached if the
  // ship fails to speed up.
  EXPECT_NEAR(static_cast<float>(steps) * kStep, 4.0f, 2 * kStep);
  Tick(30);
  EXPECT_NEAR(ship->sailedDistance - distance, 30 * 50.0f * kStep, 0.5f) << "full speed";
  const Point at = ship->path->PointAtDistance(ship->sailedDistance);
  // The offset is measured from the ship's fixed corner to the point on the path, so box plus
  // offset gives the place where it is drawn.
  EXPECT_NEAR(ship->sailOffsetX, at.x - ship->x, 0.01f);
  EXPECT_NEAR(ship->sailOffsetY, at.y - ship->y, 0.01f);
  EXPECT_GT(ship->sailOffsetX, 60.0f);
  EXPECT_EQ((Rect{ship->x, ship->y, ship->width, ship->height}), slipway) << "its box stays on the slipway";

  // Finished, it takes no clicks and orders nothing.
  EXPECT_EQ(ship->acceptsInput, 0);
  ship->OnPress({}, 0);
  Tick(30);
  EXPECT_EQ(Stock(ResourceKind::Wood), wood - 8);
  EXPECT_EQ(built->Progress(), 1);
}

TEST_F(ShipTest, BothWorkersBuildTheSecondStageAndEachCheersForFiveSecondsByItsOwnDraw) {
  // Two people for the second stage, so the job carries one chain of tasks for each worker.
  SetRow(ObjectKind::ShipStage1, {.time = 0.3f, .wood = 5, .people = 2});
  Resident();
  const Handle<Game::Ship> ship = ShipWithPath({{400, 470}, {1300, 470}});
  ASSERT_NO_FATAL_FAILURE(BuildStage(*ship));
  Tick(60);  // the first job's workers are home again

  // The two draws the chains will make: x = x * 214013 + 2531011, even (x ^ (x >> 15)): "happy1".
  uint32_t x = HandleTable::randomState;
  std::vector<std::string> cheers;
  for (int i = 0; i < 2; ++i) {
    x = x * 214013u + 2531011u;
    // Compares bit 0 with bit 15: equal gives "happy1", different "happy2". From a state of 1, x
    // becomes 2745024, which is even; shifted by 15 it is 83, which is odd, so the cheer is
    // "happy2".
    cheers.push_back(((x ^ (x >> 15)) & 1u) == 0 ? "happy1" : "happy2");
  }
  ship->OrderWork();
  Game::GlobalTaskManager& queue = *level->workerTasks;
  // Looked at before any step runs, while the job is still waiting in the queue.
  ASSERT_EQ(queue.queue.Count(), 1);
  const Game::GlobalTask& job = *queue.queue[0];
  ASSERT_EQ(job.followUpTasks.Count(), 2);
  for (int32_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const Game::Task& chain = *job.followUpTasks[k];
    ASSERT_EQ(chain.steps.Count(), 2);
    EXPECT_EQ(chain.steps[0]->action, "build");
    // With both workers driving it, the one fraction of the ship would be written twice a step.
    EXPECT_EQ(chain.steps[0]->onProgress.IsBound(), k == 0) << "only the first worker drives the fraction";
    EXPECT_EQ(chain.steps[1]->action, cheers[k].c_str());
    EXPECT_EQ(chain.steps[1]->duration, 5.0f);
  }
  std::vector<Game::Worker*> seenCheering;
  ASSERT_GT(TickUntil([&] {
              for (const Handle<Game::Worker>& worker : home->residents) {
                const Game::Task* step = worker->currentStep.Get();
                // A worker may have no current step, hence the null check. The search from
                // position 0 accepts either cheer by its beginning, and each worker is noted once.
                if (step && std::string(step->action.CStr()).rfind("happy", 0) == 0 &&
                    std::find(seenCheering.begin(), seenCheering.end(), worker.Get()) == seenCheering.end()) {
                  seenCheering.push_back(worker.Get());
                }
              }
              return seenCheering.size() == 2;
            }),
            0)
      << "both cheer";
  EXPECT_EQ(ship->stage, Game::Ship::kFinished);
}

TEST_F(ShipTest, TheNextStageFadesInWithTheWorkItsFractionClampedToAByte) {
  const Handle<Game::Ship> ship = ShipWithPath({{400, 470}, {1300, 470}});
  struct Case {
    float fraction;
    uint8_t alpha;
  };
  // Half of 255 is 127.5, cut to 127. Without the clamp, 1.5 would give 382, which wraps to 126 in
  // a byte instead of full 255.
  for (const Case c : {Case{0.5f, 127}, Case{0.0f, 0}, Case{-1.0f, 0}, Case{1.5f, 255}}) {
    SCOPED_TRACE(c.fraction);
    ship->stageFraction = c.fraction;
    const std::vector<game_test::DrawLog::Quad> quads = Drawn(*ship);
    ASSERT_EQ(quads.size(), c.alpha == 0 ? 1u : 2u) << "the still wave and a clear stage draw nothing";
    EXPECT_EQ(quads[0].colour.a, 255);
    if (c.alpha != 0) {
      EXPECT_EQ(quads[1].colour.a, c.alpha);
    }
  }
}

TEST_F(ShipTest, WithoutItsPathTheFinishedShipStaysOnTheSlipwayAndSaysSoOnce) {
  const Handle<Game::Ship> ship = ShipWithPath({});
  ASSERT_NO_FATAL_FAILURE(BuildStage(*ship));
  ASSERT_NO_FATAL_FAILURE(BuildStage(*ship));
  EXPECT_EQ(built->Progress(), 1) << "the goal counts all the same";
  // About 3 s, in which a ship with a path would be well under way.
  Tick(180);
  EXPECT_FALSE(ship->path);
  EXPECT_EQ(ship->sailOffsetX, 0.0f);
  EXPECT_EQ(ship->sailOffsetY, 0.0f);
  EXPECT_FALSE(ship->wave->moving);
  const std::vector<std::string> errors = LogErrors();
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& line) { return line.find("ship_path_1") != std::string::npos; }),
            1);
}

TEST_F(ShipTest, APathOfOnePointOrTwoEqualPointsHoldsTheShipThere) {
  for (const int32_t points : {1, 2}) {
    SCOPED_TRACE(points);
    // Clears the path of the round before, so that the name stands for one spline only.
    record.Splines.Clear();
    if (points == 1) {
      AddSpline("ship_path_1", {{600, 480}});
    } else {
      AddSpline("ship_path_1", {{600, 480}, {600, 480}});
    }
    const Handle<Game::Ship> ship = ShipWithPath({});
    // Skips the building: a finished ship starts to look for its path by itself.
    ship->stage = Game::Ship::kFinished;
    Tick(120);
    ASSERT_TRUE(ship->path);
    // A path without length invites a division of zero by zero, and the result would spread into
    // the offset.
    EXPECT_FALSE(std::isnan(ship->sailOffsetX));
    EXPECT_NEAR(ship->x + ship->sailOffsetX, 600.0f, 0.01f);
    EXPECT_NEAR(ship->y + ship->sailOffsetY, 480.0f, 0.01f);
    // Takes the ship away, so the next round has only its own on the level.
    level->RemoveObject(ship);
  }
}

TEST_F(ShipTest, AShipRecordLeftOutPutsTheWaveAtTheShipAndSaysSoOnce) {
  // Removed before the ship is placed, so the ship never sees the record.
  MetadataNative::gMetadata->Objects.OtherSettings.Ship.Reset();
  const Handle<Game::Ship> ship = ShipWithPath({{400, 470}, {1300, 470}});
  // A second step after the one in ShipWithPath; a message written in each step would show up
  // twice in the count below.
  Tick();
  EXPECT_FLOAT_EQ(ship->wave->x, static_cast<float>(ship->placement->X) + ship->sailOffsetX);
  EXPECT_FLOAT_EQ(ship->wave->y, static_cast<float>(ship->placement->Y) + ship->sailOffsetY);
  const std::vector<std::string> errors = LogErrors();
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& line) { return line.find("\"Ship\" record") != std::string::npos; }),
            1);
}

}  // namespace
