// Game::DruidHut on the sample's first level with its real job queue and workers, standing on lots
// that start the level with it: the druid that comes with a standing hut and with a finished
// repair (goal, experience and sound only for the repair), the clicks it takes, the goal walk,
// the demolition that takes the druid away, and the druid picking and counting over real huts.
#include "game/buildings/druid_hut.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/actors/level_map.h"
#include "game/buildings/build_place.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/templates/editor_registry.h"
#include "presentation/map_grid.h"
#include "tests/game/buildings/buildings_level.h"

namespace {

using buildings_test::BuildingsLevel;
using Game::CostKind;
using Game::GoalKind;
using Game::ResourceKind;

constexpr int32_t kStandingHut = 13;
constexpr int32_t kBrokenHut = 26;

class DruidHutTest : public BuildingsLevel {
 protected:
  void TearDown() override {
    BuildingsLevel::TearDown();
    records.clear();
  }

  // A lot at (x, y) on the level whose record names `value`; the hut it started with.
  Handle<Game::DruidHut> HutOnLot(int32_t value, int32_t x, int32_t y) {
    records.push_back(std::make_unique<Game::GameObjectEditor>());
    Game::GameObjectEditor& record = *records.back();
    record.X = x;
    record.Y = y;
    record.Building = value;
    auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
    Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, &record);
    level->AddObject(lot);
    level->RegisterObject(lot);
    for (Game::DruidHut* hut : OnLevel<Game::DruidHut>()) {
      if (hut->buildPlace.Get() == static_cast<Game::MapObject*>(lot.Get())) {
        return Handle<Game::DruidHut>::FromIndexCounted(hut->selfIndex);
      }
    }
    return {};
  }
  // The goal "build druid hut" on this level, with that target.
  Handle<Game::GoalItem> HutGoal(int32_t target) {
    Game::gGame->levelsInfo.levels[level->levelIndex].goals.At(static_cast<int32_t>(GoalKind::BuildDruidHut)).target =
        target;
    return Game::GoalsPanel::OfLevel()->GoalOfKind(GoalKind::BuildDruidHut);
  }
  // Stock and workers for any of the hut's jobs (the stock's own goals dropped: met by the plenty,
  // they would earn experience of their own).
  void Plenty() {
    Resident();
    for (const GoalKind kind : {GoalKind::Wood, GoalKind::Stone, GoalKind::Silver, GoalKind::Food}) {
      Game::gGame->levelsInfo.levels[level->levelIndex].goals.At(static_cast<int32_t>(kind)).target = 0;
    }
    for (const ResourceKind kind : {ResourceKind::Wood, ResourceKind::Stone, ResourceKind::Food}) SetStock(kind, 200);
  }
  static Point Door(const Game::DruidHut& hut) {
    const auto door = hut.GetEnterPoint();
    return {static_cast<float>(door.x), static_cast<float>(door.y)};
  }

  std::vector<std::unique_ptr<Game::GameObjectEditor>> records;
};

// ---- The lot's start buildings.

TEST_F(DruidHutTest, LotValuesThirteenAndTwentySixStartAStandingAndABrokenHut) {
  const struct {
    int32_t value;
    bool broken;
  } cases[] = {{kStandingHut, false}, {kBrokenHut, true}};
  int32_t x = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Handle<Game::DruidHut> hut = HutOnLot(c.value, x, 300);
    x += 200;
    ASSERT_TRUE(hut) << "the lot put a hut on the level";
    EXPECT_EQ(hut->broken, c.broken ? 1 : 0);
    EXPECT_EQ(hut->buildProgress, 1.0f);
    EXPECT_EQ(hut->infoKey, c.broken ? "broken druid hut info" : "druid hut info");
    EXPECT_EQ(static_cast<bool>(hut->druid), !c.broken);
    EXPECT_NEAR(hut->x, static_cast<float>(x - 200 - 10), kGridCellWidth) << "the hut over the lot's cells";
  }
  EXPECT_EQ(level->druidHuts.Count(), 1) << "only the standing hut";
}

// ---- The druid.

TEST_F(DruidHutTest, AStandingHutGetsItsDruidAtOnceWithoutExperienceOrGoal) {
  const Handle<Game::GoalItem> goal = HutGoal(2);
  const int32_t experience = Game::gGame->experience->total;
  Handle<Game::DruidHut> hut = HutOnLot(kStandingHut, 600, 300);
  ASSERT_TRUE(hut && hut->druid);
  EXPECT_EQ(hut->druid->hut, Handle<Game::MapObject>(hut));
  EXPECT_EQ(HotSpot(*hut->druid).x, Door(*hut).x) << "its feet on the door";
  EXPECT_EQ(HotSpot(*hut->druid).y, Door(*hut).y);
  EXPECT_EQ(Door(*hut).x, 650.0f) << "the lot's enter point";
  EXPECT_EQ(Door(*hut).y, 362.0f);
  EXPECT_TRUE(OnTheLevel(*hut->druid));
  EXPECT_EQ(goal->Progress(), 0);
  EXPECT_EQ(Game::gGame->experience->total, experience);
}

TEST_F(DruidHutTest, ABrokenHutTakesClicksAndItsRepairBringsTheDruidTheGoalAndTheExperience) {
  Plenty();
  const Handle<Game::GoalItem> goal = HutGoal(2);
  const int32_t experience = Game::gGame->experience->total;
  const int32_t points = Game::gGame->experience->PointsOf("action_build_druid_hut");
  ASSERT_GT(points, 0) << "the sample's experience sheet";
  Handle<Game::DruidHut> hut = HutOnLot(kBrokenHut, 600, 300);
  ASSERT_TRUE(hut);
  Tick();
  EXPECT_FALSE(hut->druid);
  EXPECT_TRUE(level->druidHuts.IsEmpty());
  EXPECT_EQ(hut->acceptsInput, 1) << "broken: the repair";

  // The goal points out broken huts.
  goal->OnPress({}, 0);
  EXPECT_EQ(hut->pulse1Rising, 1);

  hut->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1) << "the repair";
  ASSERT_GT(TickUntil([&] { return hut->broken == 0; }), 0);
  ASSERT_TRUE(hut->druid);
  EXPECT_EQ(HotSpot(*hut->druid).x, Door(*hut).x);
  EXPECT_EQ(HotSpot(*hut->druid).y, Door(*hut).y);
  EXPECT_EQ(hut->infoKey, "druid hut info");
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_EQ(Game::gGame->experience->total, experience + points);
  ASSERT_EQ(level->druidHuts.Count(), 1);
  EXPECT_EQ(level->druidHuts[0], Handle<Game::MapObject>(hut));

  // Standing, it takes no clicks; the goal walk passes it by.
  Tick();
  EXPECT_EQ(hut->acceptsInput, 0);
  EXPECT_TRUE(hut->GoalFacts().role == Game::GoalRole::DruidHut && !hut->GoalFacts().broken);
}

TEST_F(DruidHutTest, DemolishingTheHutTakesItsDruidOffTheLevelAndOutOfTheDruidJobs) {
  Plenty();
  Handle<Game::DruidHut> hut = HutOnLot(kStandingHut, 600, 300);
  ASSERT_TRUE(hut && hut->druid);
  const Handle<Game::Druid> druid = hut->druid;
  Game::ObjectInfo job;
  job.peopelsCost = 1;
  EXPECT_TRUE(level->HasEnoughPeople(job, CostKind::DruidJob));

  hut->OrderDemolition();
  ASSERT_GT(TickUntil([&] { return !OnTheLevel(*hut); }), 0);
  EXPECT_FALSE(hut->druid);
  EXPECT_FALSE(druid->hut) << "homeless";
  EXPECT_FALSE(OnTheLevel(*druid));
  EXPECT_TRUE(level->druidHuts.IsEmpty());
  EXPECT_FALSE(level->HasEnoughPeople(job, CostKind::DruidJob));
  Array<Handle<Game::Human>> picked;
  level->PickFreeDruids(1, picked, Target(500, 300));
  EXPECT_TRUE(picked.IsEmpty());
}

// ---- Druids for druid jobs.

TEST_F(DruidHutTest, DruidJobsCountHutsWithADruidAndPickTheNearestFreeOneInHutOrder) {
  Game::ObjectInfo job;
  job.peopelsCost = 2;
  Array<Handle<Game::Human>> picked;
  level->PickFreeDruids(1, picked, Target(450, 300));
  EXPECT_TRUE(picked.IsEmpty()) << "no hut: nobody";
  EXPECT_FALSE(level->HasEnoughPeople(job, CostKind::DruidJob));

  Handle<Game::DruidHut> far = HutOnLot(kStandingHut, 900, 300);
  Handle<Game::DruidHut> near = HutOnLot(kStandingHut, 600, 300);
  HutOnLot(kBrokenHut, 500, 300);  // no druid: not counted
  ASSERT_TRUE(far && near);
  EXPECT_TRUE(level->HasEnoughPeople(job, CostKind::DruidJob));

  // Normal mode counts busy druids; hardcore only free ones.
  far->druid->busy = 1;
  EXPECT_TRUE(level->HasEnoughPeople(job, CostKind::DruidJob));
  level->workerTasks->modeFlag = 0;
  EXPECT_FALSE(level->HasEnoughPeople(job, CostKind::DruidJob));
  far->druid->busy = 0;
  EXPECT_TRUE(level->HasEnoughPeople(job, CostKind::DruidJob));

  const Handle<Game::MapObject> target = Target(450, 300);
  level->PickFreeDruids(2, picked, target);
  ASSERT_EQ(picked.Count(), 2);
  EXPECT_EQ(picked[0].Get(), near->druid.Get()) << "the shorter walk first, though its hut came second";
  EXPECT_EQ(picked[1].Get(), far->druid.Get());

  picked.Clear();
  near->druid->busy = 1;
  level->PickFreeDruids(2, picked, target);
  ASSERT_EQ(picked.Count(), 1) << "a busy druid is not picked";
  EXPECT_EQ(picked[0].Get(), far->druid.Get());
}

}  // namespace
