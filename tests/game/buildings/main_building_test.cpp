// Game::MainBuilding on the sample's first level with its real workers and job queue: residents
// and upgrades, the upgrade icons under the level's cap, production into the stock on its own,
// and the running loop.
#include "game/buildings/main_building.h"

#include <gtest/gtest.h>

#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/templates/editor_classes.h"
#include "tests/game/buildings/buildings_level.h"

namespace {

using buildings_test::BuildingsLevel;
using Game::ObjectKind;
using Game::ResourceKind;

// Runs the main building through its whole life on a level: upgrades limited by the level's cap
// and the stock, residents gained, goods produced by a timer, and the running sound. An upgrade
// goes from a press to a paid job in the queue, then to workers who staff it, and ends with a new
// row, a higher level and one more resident. The tests change the game's shared tables and then
// step the level, because the building picks up most changes in its own step.
class MainBuildingTest : public BuildingsLevel {
 protected:
  // The building keeps a pointer to its next row, so a changed cap takes effect only once that row
  // is selected again.
  void SetCap(int32_t cap) {
    Game::gGame->levelsInfo.levels[level->levelIndex].maxMainBuildingLevel = cap;
    home->SelectUpgradeInfo();
  }
  void PlentyInStock() {
    for (const ResourceKind kind : {ResourceKind::Food, ResourceKind::Wood, ResourceKind::Stone, ResourceKind::Silver}) {
      SetStock(kind, 5000);
    }
  }
  // The reference leads into the game's own table, so writing through it changes the row for the
  // building too.
  Game::ObjectInfo& Row(ObjectKind kind) const { return Game::gGame->objectsInfo[kind]; }
};

TEST_F(MainBuildingTest, WithoutACapAboveOneNoUpgradeIconEverShowsAndAPressOrdersNothing) {
  PlentyInStock();
  for (const int32_t cap : {0, 1}) {  // an empty cell reads as 1
    SetCap(cap);
    // 120 steps are a little over two seconds, enough for an icon that comes on late to be seen.
    Tick(120);
    EXPECT_EQ(home->upgradeInfo, nullptr) << cap;
    EXPECT_EQ(home->upgradeIcon->Shown, 0) << cap;
    EXPECT_EQ(home->upgradeGrayIcon->Shown, 0) << cap;
    EXPECT_FALSE(home->CanUpgrade());
    // The stock is full here, so only the cap can be the reason for the refusal.
    home->OrderWork();
    EXPECT_TRUE(Jobs().queue.IsEmpty()) << "refused: nothing ordered";
    EXPECT_EQ(home->workProgress, -1.0f);
  }
}

TEST_F(MainBuildingTest, TheIconIsGreyUntilTheStockPaysTheNextRow) {
  SetCap(2);
  for (const ResourceKind kind : {ResourceKind::Food, ResourceKind::Wood, ResourceKind::Stone, ResourceKind::Silver}) {
    SetStock(kind, 0);
  }
  // The choice between the two icons is made in the step, so each change of the stock needs one
  // before the icons are read.
  Tick();
  EXPECT_EQ(home->upgradeGrayIcon->Shown, 1);
  EXPECT_EQ(home->upgradeIcon->Shown, 0);
  PlentyInStock();
  Tick();
  EXPECT_EQ(home->upgradeIcon->Shown, 1);
  EXPECT_EQ(home->upgradeGrayIcon->Shown, 0);
}

// Climbs from level 1 to 5, one row for each pass. Every pass has to end with an empty queue and
// all residents at home, or the next one would lack free workers.
TEST_F(MainBuildingTest, FourUpgradesPayTheirRowsAndLeaveFiveResidents) {
  SetCap(5);
  // A target above the four upgrades keeps this goal unmet, so no experience for meeting it gets
  // into the total checked at the end.
  Game::gGame->levelsInfo.levels[level->levelIndex].goals.At(static_cast<int32_t>(Game::GoalKind::UpgradeMainBuilding)).target = 10;
  // The stock's own goals would be met by the plenty below and add their experience.
  for (const Game::GoalKind kind : {Game::GoalKind::Wood, Game::GoalKind::Stone, Game::GoalKind::Silver, Game::GoalKind::Food}) {
    Game::gGame->levelsInfo.levels[level->levelIndex].goals.At(static_cast<int32_t>(kind)).target = 0;
  }
  ASSERT_TRUE(home->goalItem) << "the upgrade goal of the level";
  EXPECT_EQ(home->goalItem, Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::UpgradeMainBuilding));
  PlentyInStock();
  ASSERT_EQ(home->residents.Count(), 1) << "one after the load";
  const int32_t experience = Game::gGame->experience->total;
  const int32_t points = Game::gGame->experience->PointsOf("action_upgrade_main_building");
  const ObjectKind rows[] = {ObjectKind::MainBuildingUp2, ObjectKind::MainBuildingUp3, ObjectKind::MainBuildingUp4,
                             ObjectKind::MainBuildingUp5};
  for (int32_t i = 0; i < 4; ++i) {
    const Game::ObjectInfo& next = Row(rows[i]);
    // Pass i goes from level i + 1 to i + 2: the first has the row of level 2 selected while the
    // building is still at level 1.
    ASSERT_EQ(home->upgradeInfo, &next) << i;
    const int32_t wood = Stock(ResourceKind::Wood);
    // Enough residents are free to staff the row.
    while (home->residents.Count() < next.peopelsCost) Resident();
    const int32_t residents = home->residents.Count();
    Tick();  // the map object's step finds the upgrade affordable
    // Set after the step and right before the press, so that no step comes in between.
    home->reachable = home->enoughPeople = 1;
    home->OnPress({}, 0);
    // The cost leaves the stock at the press, before any worker has set out.
    EXPECT_EQ(Stock(ResourceKind::Wood), wood - next.woodCost) << i;
    ASSERT_EQ(Jobs().queue.Count(), 1) << i;
    EXPECT_EQ(Jobs().queue[0]->workersWanted, next.peopelsCost);
    ASSERT_GT(TickUntil([&] { return home->upgrading == 1; }), 0) << i;
    EXPECT_EQ(home->upgradeIcon->Shown, 0) << "no icon while the upgrade runs";
    // The limit is raised because the workers have to walk over and then do the whole row's work.
    ASSERT_GT(TickUntil([&] { return home->level == i + 2; }, 5000), 0) << i;
    EXPECT_EQ(home->objectInfo, &next);
    EXPECT_EQ(home->workProgress, -1.0f);
    EXPECT_EQ(home->upgrading, 0);
    EXPECT_EQ(home->residents.Count(), residents + 1) << "one more resident";
    // New residents are appended, so the old count is the index of the newcomer: with two before
    // the upgrade, it is residents[2].
    const Game::Worker& newcomer = *home->residents[residents];
    EXPECT_EQ(newcomer.outside, 0) << "inside, on the door";
    EXPECT_GE(level->objects.IndexOf(home->residents[residents]), 0);
    // The level rises before the job is fully wound up, so the pass waits for both lists to empty
    // and then for each worker to be inside and idle.
    ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty() && Jobs().queue.IsEmpty(); }), -1);
    ASSERT_GT(TickUntil([&] {
      for (const Handle<Game::Worker>& resident : home->residents) {
        if (resident->outside || resident->busy) return false;
      }
      return true;
    }), -1) << "everyone back in";
  }
  EXPECT_EQ(home->level, 5);
  EXPECT_EQ(home->upgradeInfo, nullptr) << "at the cap";
  // The total is exact: four awards for upgrading and nothing else, which is why the other goals
  // were switched off above.
  EXPECT_EQ(Game::gGame->experience->total, experience + 4 * points);
  EXPECT_EQ(Plays("base_upgrade_finish"), 4);
  EXPECT_EQ(home->goalItem->Progress(), 4) << "one per upgrade";
  EXPECT_EQ(Plays("building_upgrade_completed"), 4);
  EXPECT_TRUE(home->upgradeParticles->running);
  Tick();
  EXPECT_EQ(home->upgradeIcon->Shown, 0);

  // The job queue finds every resident free for a job of all of them.
  Array<Handle<Game::Human>> picked;
  // Asking for as many workers as there are residents fails if even one of them is still marked as
  // taken.
  level->PickFreeWorkers(home->residents.Count(), picked, Target(600, 300));
  EXPECT_EQ(picked.Count(), home->residents.Count());
}

TEST_F(MainBuildingTest, ItsWorkersCounterJoinsTheScreenWithItAndStandsAtItsCornerInFront) {
  const Handle<Game::WorkersCounter> counter = home->workersCounter;
  ASSERT_TRUE(counter);
  EXPECT_GE(level->objects.IndexOf(counter), 0);
  Tick();
  EXPECT_EQ(counter->x, home->x);
  EXPECT_EQ(counter->y, home->y);
  EXPECT_GT(counter->DrawOrderKey(), home->DrawOrderKey()) << "drawn over the building";
  // The counter is a separate object on the level, so it must leave together with the building or
  // it would stay behind alone.
  home->DetachFromScreen({});  // from the current screen, the level
  EXPECT_LT(level->objects.IndexOf(counter), 0);
}

TEST_F(MainBuildingTest, TheCurrentRowsProfitsReachTheStockEveryPeriodWithoutAClick) {
  struct Case {
    float period;      // time_update
    float generation;  // the level's generation speed
    int32_t food;      // after 354 steps (6 s)
  };
  // A period of 2 s is 118 steps (the timer starts again at 0 each time), 1 s is 59.
  for (const Case c : {Case{2.0f, 1.0f, 15}, Case{2.0f, 2.0f, 30}, Case{0.0f, 1.0f, 0}, Case{-1.0f, 1.0f, 0}}) {
    Game::ObjectInfo& row = Row(ObjectKind::MainBuilding);
    row.timeUpdate = c.period;
    row.foodProfit = 5;
    Game::LevelResourceGenerationSpeed = c.generation;
    // Time left over from the case before would bring the first yield forward, so the timer starts
    // at 0 for each.
    home->generationTimer = 0.0f;
    SetStock(ResourceKind::Food, 0);
    Tick(354);
    EXPECT_EQ(Stock(ResourceKind::Food), c.food) << c.period << " " << c.generation;
  }
}

TEST_F(MainBuildingTest, ARunningLoopPlaysWhileAResidentIsOutOnSnowTheSnowyOne) {
  EXPECT_EQ(home->runSound->name, "people_run");
  Game::GameObjectEditor snowy;
  snowy.snow = true;
  auto* editor = static_cast<Game::MainBuildingEditor*>(home->objectTemplate);
  // The snow flag comes from the placement record and not from the template, which both buildings
  // share. This one is only made, never put on the level.
  const Handle<Game::MainBuilding> winter = ::Create<Game::MainBuilding>(editor, &snowy);
  EXPECT_EQ(winter->runSound->name, "people_run_snow");

  Handle<Game::MapObject> tree = Target(600, 300);
  Game::Worker& worker = *home->residents[0];
  Handle<Game::Task> walk = Game::MakeTargetTask({}, tree);
  worker.StartTask(walk, 0.0f);
  // The level has a single resident here, so this one walk decides whether the loop sounds.
  Tick(2);
  EXPECT_EQ(Plays("people_run"), 1);
  EXPECT_TRUE(home->runSoundInstance);
  // The worker is put to rest by hand instead of walking home. The loop ends in the building's
  // next step, not at the moment the flags change.
  worker.ClearRunningTasks();
  worker.busy = 0;
  worker.outside = 0;
  Tick();
  EXPECT_FALSE(home->runSoundInstance) << "stopped when nobody runs";
}

}  // namespace
