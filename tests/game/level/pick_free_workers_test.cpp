// The level's choice of the nearest free workers on the real walk map of the sample's first level
// (a river crossed at a ford or along the road spline, a swamp, snow): for targets all over the
// map, the workers picked and their order are those of the plain rule, every free candidate's route
// to every enter point searched and measured in each round, the shortest taken (ties to the earlier
// candidate and enter point). The residents stand on grass, in the river, off the map, on one spot
// (twins) and at equal walks from a target's two enter points.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/actors/human.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/buildings/main_building.h"
#include "game/effects/spline.h"
#include "game/level/level.h"
#include "runtime/geometry.h"
#include "tests/game/actors/people_level.h"

namespace {

using game_test::SampleKit;

// The rule as the level states it, one full scan of every candidate and enter point per round.
std::vector<Game::Human*> PickedByTheRule(int32_t wanted, std::vector<Game::Human*> candidates,
                                          const Game::MapObject& target) {
  Game::LevelMap& map = *Game::CurrentLevel().map;
  std::vector<Game::Human*> picked;
  Array<PathWaypoint> route;
  for (int32_t round = 0; round < wanted; ++round) {
    float best = 999999.0f;
    int winner = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
      for (const Game::OrientedPoint& enter : target.objectTemplate->enterPoints) {
        route.Clear();
        const MapGrid::Point at{SaturateToInt32(target.x) + enter.x, SaturateToInt32(target.y) + enter.y};
        if (!map.FindRoute(*candidates[i], at, route, false)) continue;
        if (const float length = candidates[i]->PathLength(route); length < best) {
          best = length;
          winner = static_cast<int>(i);
        }
      }
    }
    if (winner < 0) break;
    picked.push_back(candidates[static_cast<size_t>(winner)]);
    candidates.erase(candidates.begin() + winner);
  }
  return picked;
}

class PickFreeWorkersTest : public people_test::PeopleLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BootLevel(SampleKit::FullSample()));
    home = Handle<Game::MainBuilding>::DynamicCast(level->mainBuilding);
    ASSERT_TRUE(home) << "the sample's level places its main building";
    ASSERT_NE(level->levelMap.Get(), nullptr);
  }
  void TearDown() override {
    home = nullptr;
    PeopleLevel::TearDown();
  }

  // A new resident whose hot spot stands at (x, y), out on the level.
  Game::Worker& Resident(float x, float y) {
    Handle<Game::Worker> worker = Game::Worker::Create();
    const Point hotSpot = worker->GetHotSpotOffset();
    worker->SetPosition({x - hotSpot.x, y - hotSpot.y});
    worker->outside = 1;
    level->AddObject(worker);
    home->residents.Append(worker);
    return *worker;
  }
  // A target at (x, y) with enter points 30 pixels to its left and right.
  Handle<Game::MapObject> TwoDoors(float x, float y) {
    Handle<Game::MapObject> target = Target(x, y);
    auto& points = const_cast<Game::ObjectEditor*>(target->objectTemplate)->enterPoints;
    points.Clear();
    points.Append(Game::OrientedPoint{-30, 0, 2});
    points.Append(Game::OrientedPoint{30, 0, 6});
    return target;
  }
  std::vector<Game::Human*> FreeResidents() const {
    std::vector<Game::Human*> free;
    for (const Handle<Game::Worker>& resident : home->residents) {
      if (!resident->IsBusy()) free.push_back(resident.Get());
    }
    return free;
  }
  // Compares the level's choice with the rule's for `wanted` workers to the target; true when
  // someone was picked.
  bool ExpectTheRulesChoice(int32_t wanted, const Handle<Game::MapObject>& target,
                            const std::vector<Game::Human*>& everyone) {
    const std::vector<Game::Human*> expected = PickedByTheRule(wanted, everyone, *target);
    Array<Handle<Game::Human>> out;
    level->PickFreeWorkers(wanted, out, target);
    std::vector<Game::Human*> picked;
    for (const Handle<Game::Human>& human : out) picked.push_back(human.Get());
    EXPECT_EQ(Names(picked, everyone), Names(expected, everyone))
        << "target at (" << target->x << ", " << target->y << "), " << wanted << " wanted";
    return !picked.empty();
  }
  static std::string Names(const std::vector<Game::Human*>& people, const std::vector<Game::Human*>& all) {
    std::string names;
    for (const Game::Human* human : people) {
      for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == human) names += std::to_string(i) + " ";
      }
    }
    return names;
  }

  Handle<Game::MainBuilding> home;
};

TEST_F(PickFreeWorkersTest, TheChoiceIsThePlainRulesAllOverTheMap) {
  // Twelve on the grass west of the river, as the benchmark sets them.
  for (int32_t i = 0; i < 12; ++i) Resident(200.0f + static_cast<float>(i % 4) * 120.0f, 300.0f + static_cast<float>(i / 4) * 90.0f);
  Resident(330.0f, 150.0f);   // twins: equal walks everywhere, the earlier one first
  Resident(330.0f, 150.0f);
  Resident(585.0f, 100.0f);   // standing in the river: a start cell is never tested
  Resident(-50.0f, -40.0f);   // off the map's corner
  Game::Worker& west = Resident(700.0f, 400.0f);  // 70 pixels from either door of the target at (800, 400) ...
  Game::Worker& east = Resident(900.0f, 400.0f);  // ... and so is this one
  Resident(820.0f, 90.0f).busy = 1;  // never picked
  Resident(260.0f, 640.0f);   // by the swamp
  Resident(880.0f, 60.0f);    // in the snow
  const std::vector<Game::Human*> everyone = FreeResidents();

  std::vector<Handle<Game::MapObject>> targets{TwoDoors(800.0f, 400.0f), TwoDoors(575.0f, 320.0f)};
  for (float y = 30.0f; y < 768.0f; y += 105.0f) {
    for (float x = 25.0f; x < 1024.0f; x += 125.0f) targets.push_back(TwoDoors(x, y));
  }
  int32_t someone = 0;
  for (const Handle<Game::MapObject>& target : targets) {
    for (const int32_t wanted : {1, 4}) someone += ExpectTheRulesChoice(wanted, target, everyone) ? 1 : 0;
  }
  EXPECT_GT(someone, static_cast<int32_t>(targets.size())) << "most targets are reached";

  // The symmetric pair, first and second: equal walks, the earlier one first.
  Array<Handle<Game::Human>> out;
  level->PickFreeWorkers(2, out, targets[0]);
  ASSERT_EQ(out.Count(), 2);
  EXPECT_EQ(out[0].Get(), &west);
  EXPECT_EQ(out[1].Get(), &east);
}

TEST_F(PickFreeWorkersTest, OnMapsOfWallsSwampsFordsSplinesAndBlockedCellsTheChoiceIsThePlainRules) {
  // Two bridges over a wall down the middle, one of them walked only from its west end.
  AddSpline("bridge", {{300, 150}, {500, 160}, {700, 150}});
  AddSpline("one_way", {{700, 600}, {300, 600}});
  record.Splines.At(1).Directed = 1;
  std::mt19937 random(20261218);
  const auto uniform = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
  for (int32_t map = 0; map < 6; ++map) {
    std::vector<std::string> rows(kGridRows, std::string(kGridColumns, '.'));
    for (std::string& row : rows) row[50] = row[51] = '#';
    for (int32_t patch = 0; patch < 14; ++patch) {
      const char kind = "##223"[uniform(0, 4)];
      const int32_t column = uniform(0, 95), row = uniform(0, 70), width = uniform(1, 18), height = uniform(1, 12);
      for (int32_t r = row; r < std::min(row + height, kGridRows); ++r) {
        for (int32_t c = column; c < std::min(column + width, kGridColumns); ++c) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = kind;
      }
    }
    MakeMap(rows);
    Game::LevelMap& levelMap = *level->levelMap;
    for (int32_t cell = 0; cell < 300; ++cell) levelMap.cellFlags[uniform(0, kGridCellCount - 1)] |= kCellBlocked;

    home->residents.Clear();
    for (int32_t i = 0; i < 10; ++i) Resident(static_cast<float>(uniform(0, 1023)), static_cast<float>(uniform(0, 767)));
    const Point twins{static_cast<float>(uniform(0, 1023)), static_cast<float>(uniform(0, 767))};
    Resident(twins.x, twins.y);
    Resident(twins.x, twins.y);
    Game::Worker& crossing = Resident(480.0f, 160.0f);  // on the bridge: its search starts at the east end
    crossing.spline = levelMap.FindSpline("bridge");
    crossing.splineCode = 0;
    crossing.splineWaypoint = {700, 150, 1, 0};
    const std::vector<Game::Human*> everyone = FreeResidents();

    for (int32_t t = 0; t < 8; ++t) {
      Handle<Game::MapObject> target = TwoDoors(static_cast<float>(uniform(0, 1023)), static_cast<float>(uniform(0, 767)));
      auto& points = const_cast<Game::ObjectEditor*>(target->objectTemplate)->enterPoints;
      points[0] = {uniform(-60, 0), uniform(-40, 40), 2};
      points[1] = {uniform(0, 60), uniform(-40, 40), 6};
      for (const int32_t wanted : {1, 3, 13}) ExpectTheRulesChoice(wanted, target, everyone);
    }
    crossing.spline = nullptr;
  }
}

}  // namespace
