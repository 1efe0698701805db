// Game::House on the sample's first level with its real workers and job queue: the upgrade cap and
// the stars, the upgrade icons beside a waiting batch, when the generation timer runs, a collect
// into the stock, the goals and experience of building, demolishing and upgrading, the pulse of
// an upgrade, and the house's parts in the goal walk and the cheering at the win.
#include "game/buildings/house.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/actors/oriented_animation.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/app/tween_curves.h"
#include "game/buildings/build_place.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_completed_worker_zone.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "runtime/curves.h"
#include "tests/game/buildings/buildings_level.h"

namespace {

using buildings_test::BuildingsLevel;
using Game::GoalKind;
using Game::ObjectKind;
using Game::ResourceKind;

// Fixture for the house tests. Each test places houses through PlaceHouse or a derived fixture's
// lots, adjusts rows of the game's own data tables, then lets Tick or TickUntil run the steps and
// compares with amounts read from those same tables. Changes made through LevelRow and Row
// therefore reach the houses directly, and expected values follow the sample's data instead of
// being fixed here.
class HouseTest : public BuildingsLevel {
 protected:
  // A built house of the type at (x, y) (its top left corner), on its own placement record, ready
  // to be clicked.
  Handle<Game::House> PlaceHouse(int32_t type, float x = 500.0f, float y = 250.0f) {
    Handle<Game::House> house = Game::House::Make(type);
    auto record = std::make_unique<Game::GameObjectEditor>();
    record->X = static_cast<int32_t>(x);
    record->Y = static_cast<int32_t>(y);
    record->objectTemplate = house->objectTemplate;
    // The house gets a raw pointer, so the record must outlive it. Moving the unique_ptr into
    // records on the next line transfers ownership without changing the record's address.
    house->placement = record.get();
    records.push_back(std::move(record));
    // A progress of 1 is what a finished house reads; anything less counts as under construction
    // and holds the generation timer.
    house->buildProgress = 1.0f;
    house->ApplyPlacement();
    level->AddObject(house);
    level->RegisterObject(house);
    house->reachable = house->enoughPeople = 1;
    return house;
  }
  // Returns a reference into the game's table, so SetCap and OnlyGoals edit the live row of the
  // current level and not a copy.
  Game::LevelInfo& LevelRow() const { return Game::gGame->levelsInfo.levels[level->levelIndex]; }
  // The house keeps the row of its next upgrade in upgradeInfo, so the choice is made again after
  // the cap changes. A test that also sets the level by hand must do so before calling this.
  void SetCap(Game::House& house, int32_t cap) {
    LevelRow().maxHouseLevel = cap;
    house.SelectUpgradeInfo();
  }
  // Only the named goals count on the level (the stock's own would be met by the plenty below).
  void OnlyGoals(std::initializer_list<std::pair<GoalKind, int32_t>> goals) {
    // Clearing comes first, so a goal kind left out of the list ends with a target of 0 whatever
    // the sample's level asks for.
    for (Game::GoalInfo& goal : LevelRow().goals) goal.target = 0;
    for (const auto& [kind, target] : goals) LevelRow().goals.At(static_cast<int32_t>(kind)).target = target;
  }
  Handle<Game::GoalItem> Goal(int32_t kind) const { return Game::GoalsPanel::OfLevel()->GoalOfKind(kind); }
  void PlentyInStock() {
    for (const ResourceKind kind : {ResourceKind::Food, ResourceKind::Wood, ResourceKind::Stone, ResourceKind::Silver}) {
      SetStock(kind, 5000);
    }
  }
  static Game::ObjectInfo& Row(ObjectKind kind) { return Game::gGame->objectsInfo[kind]; }
  static int32_t Experience() { return Game::gGame->experience->total; }
  static int32_t Points(const char* key) { return Game::gGame->experience->PointsOf(key); }
  // The house's generation timer brought to the end of its period: the next step makes a batch.
  static void AlmostDue(Game::House& house) { house.generationTimer = house.objectInfo->timeUpdate - 0.001f; }
  // A job taken up by workers leaves the queue but still counts as in progress, so both lists have
  // to be empty before a test orders the next work.
  bool Idle() const { return Jobs().queue.IsEmpty() && Jobs().inProgress.IsEmpty(); }

  // Owns the placement records that houses and lots point to. Holding them by unique_ptr keeps
  // each address stable when the vector grows.
  std::vector<std::unique_ptr<Game::GameObjectEditor>> records;
};

// ---- The cap, the stars and the icons.

TEST_F(HouseTest, AtACapOfOneOrNoneNoUpgradeIconEverShowsAndAPressOrdersNothing) {
  const Handle<Game::House> house = PlaceHouse(0);
  PlentyInStock();
  for (const int32_t cap : {0, 1}) {  // an empty cell reads as 1
    SetCap(*house, cap);
    Tick(30);
    EXPECT_EQ(house->upgradeInfo, nullptr) << cap;
    EXPECT_EQ(house->upgradeIcon->Shown, 0) << cap;
    EXPECT_EQ(house->upgradeGrayIcon->Shown, 0) << cap;
    EXPECT_FALSE(house->CanUpgrade());
    // Called directly, past the choice OnPress makes, so the refusal is shown to come from the
    // order itself even with plenty in stock.
    house->OrderWork();
    EXPECT_TRUE(Jobs().queue.IsEmpty()) << "refused: nothing ordered";
    // The work progress tells the states apart: -1 means nothing is ordered, 0 means ordered.
    // Staying at -1 shows that the refused order left no trace.
    EXPECT_EQ(house->workProgress, -1.0f);
    EXPECT_EQ(house->level, 1);
  }
}

TEST_F(HouseTest, TheStarsShowTheLevelAndTheIconOnlyBelowTheCap) {
  struct Case {
    int32_t cap, level;
    uint8_t firstStar, secondStar, anyIcon;
  };
  // The first star stands for level 2 and the second for level 3. With cap 3 and level 2, one star
  // shows and an icon remains, since one more level is allowed; with cap 2 and level 2 the same
  // star shows but no icon.
  for (const Case c : {Case{2, 1, 0, 0, 1}, Case{2, 2, 1, 0, 0}, Case{3, 2, 1, 0, 1}, Case{3, 3, 1, 1, 0}}) {
    const Handle<Game::House> house = PlaceHouse(1);
    // Set before SetCap, which selects the upgrade row anew and has to see this level.
    house->level = c.level;
    SetCap(*house, c.cap);
    Tick(2);
    const std::string what = "cap " + std::to_string(c.cap) + ", level " + std::to_string(c.level);
    EXPECT_EQ(house->stars[0]->Shown, c.firstStar) << what;
    EXPECT_EQ(house->stars[1]->Shown, c.secondStar) << what;
    // The stock is not arranged in this test, so either icon will do: which of the two shows
    // depends on whether the upgrade is affordable.
    EXPECT_EQ(house->upgradeIcon->Shown | house->upgradeGrayIcon->Shown, c.anyIcon) << what;
    level->RemoveObject(house);
  }
}

TEST_F(HouseTest, WithABatchWaitingTheIconIsGreyThoughAffordableAndAPressCollects) {
  const Handle<Game::House> house = PlaceHouse(0);
  SetCap(*house, 3);
  PlentyInStock();
  Tick();
  EXPECT_EQ(house->upgradeIcon->Shown, 1) << "affordable, nothing waiting";
  EXPECT_EQ(house->upgradeGrayIcon->Shown, 0);

  AlmostDue(*house);
  Tick();
  // The waiting amounts sit in the house's own copy of the profits, while the row holds what one
  // batch yields. One batch from an empty house makes the two equal.
  ASSERT_EQ(house->ownInfo.silverProfit, Row(ObjectKind::House1).silverProfit) << "a batch";
  EXPECT_EQ(house->shieldIcon->Shown, 1);
  EXPECT_EQ(house->silverIcon->Shown, 1);
  EXPECT_EQ(house->upgradeGrayIcon->Shown, 1);
  EXPECT_EQ(house->upgradeIcon->Shown, 0);

  // An upgrade takes its wood as soon as it is ordered, so comparing the stock right after the
  // press tells which of the two orders the press gave.
  const int32_t wood = Stock(ResourceKind::Wood);
  house->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  const Game::GlobalTask& job = *Jobs().queue[0];
  const Game::ObjectInfo& row = Row(ObjectKind::House1);
  EXPECT_EQ(job.workersWanted, row.peoplesCollectCost);
  // The follow-up task's steps run in order: the collecting action at the house first, then the
  // carrying.
  const Game::Task& action = *job.followUpTasks[0]->steps[0];
  EXPECT_EQ(action.action.Std(), "action");
  EXPECT_EQ(action.duration, row.timeCollectCost);
  EXPECT_EQ(action.currentTarget, Handle<Game::MapObject>(house)) << "a building's collect is not heard as a grab";
  EXPECT_EQ(job.followUpTasks[0]->steps[1]->action.Std(), "carry") << "then home";
  EXPECT_EQ(Stock(ResourceKind::Wood), wood) << "the collect, not the upgrade, is paid";
  EXPECT_EQ(house->level, 1);
}

TEST_F(HouseTest, AnUpgradeRowWithoutCostsIsNeverAffordable) {
  const Handle<Game::House> house = PlaceHouse(0);
  SetCap(*house, 3);
  // A reference to the live row. The house's upgradeInfo points at this same row, so clearing the
  // costs after SetCap still takes effect.
  Game::ObjectInfo& next = Row(ObjectKind::House1Up2);
  next.woodCost = next.stoneCost = next.silverCost = next.foodCost = 0;
  PlentyInStock();
  Tick();
  EXPECT_FALSE(Game::CanAffordUpgrade(*house));
  // An upgrade row is still selected, so an icon does show; it is the grey one because a row whose
  // costs are all zero counts as not affordable.
  EXPECT_EQ(house->upgradeGrayIcon->Shown, 1);
  EXPECT_EQ(house->upgradeIcon->Shown, 0);
  house->OrderWork();
  EXPECT_TRUE(Jobs().queue.IsEmpty());
}

// ---- Production and collecting.

TEST_F(HouseTest, TheTimerStandsWhileAnythingHoldsTheHouseAndRunsAtTheGenerationSpeed) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; each puts a
    // freshly placed house into the state under test.
    void (*set)(Game::House&);
    float speed;
    float advanced;  // seconds the timer moves in 30 steps
  };
  constexpr float kRun = 30 * people_test::kStep;
  const Case cases[] = {
      {"producing", [](Game::House&) {}, 1.0f, kRun},
      {"at speed 2", [](Game::House&) {}, 2.0f, 2 * kRun},
      {"a batch waits", [](Game::House& h) { h.ownInfo.foodProfit = 3; }, 1.0f, 0.0f},
      {"work ordered", [](Game::House& h) { h.workProgress = 0.0f; }, 1.0f, 0.0f},
      {"upgrading", [](Game::House& h) { h.upgrading = 1; }, 1.0f, 0.0f},
      {"frozen", [](Game::House& h) { h.frozen = 1; }, 1.0f, 0.0f},
      {"broken", [](Game::House& h) { h.MarkBroken(); }, 1.0f, 0.0f},
      {"under construction", [](Game::House& h) { h.buildProgress = 0.5f; }, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const Handle<Game::House> house = PlaceHouse(0);
    c.set(*house);
    Game::LevelResourceGenerationSpeed = c.speed;
    Tick(30);
    // At speed 2 the timer covers 60 steps' worth of time in 30 steps. The check relies on the
    // row's period being longer than that, as otherwise a batch would come and stop the timer.
    EXPECT_NEAR(house->generationTimer, c.advanced, 1e-4f) << c.what;
    EXPECT_EQ(house->boostParticles->running, c.speed > 1.0f) << c.what;
    // The speed is global, so it goes back to 1 before the next case places its house.
    Game::LevelResourceGenerationSpeed = 1.0f;
    level->RemoveObject(house);
  }
}

// Two houses cover both sides of the win: one already has a batch whose shield must disappear, the
// other is a moment short of its first batch and must not get it.
TEST_F(HouseTest, OnceEveryGoalIsMetNoBatchComesAndTheShieldHides) {
  const Handle<Game::House> waiting = PlaceHouse(0, 400.0f, 250.0f);
  AlmostDue(*waiting);
  Tick();
  ASSERT_EQ(waiting->shieldIcon->Shown, 1);
  const Handle<Game::House> due = PlaceHouse(0, 600.0f, 250.0f);
  // No step runs between this and the win, so the timer is still just short of its period when the
  // win is set.
  AlmostDue(*due);
  // The houses' own steps, as the level's would run them once the goals panel has found every goal
  // met.
  level->won = true;
  for (int32_t i = 0; i < 5; ++i) {
    waiting->Update(people_test::kStep);
    due->Update(people_test::kStep);
  }
  EXPECT_EQ(waiting->shieldIcon->Shown, 0);
  EXPECT_EQ(due->ownInfo.silverProfit, 0) << "no batch";
  EXPECT_EQ(due->storedBatches, 0);
  // The sound was played once for the batch made before the win; a second play would mean the
  // other house had produced after all.
  EXPECT_EQ(Plays("building_resource_generation_completed"), 1) << "only the first house's batch";
}

TEST_F(HouseTest, ARowWithoutAPeriodProducesNothing) {
  for (const float period : {0.0f, -5.0f}) {
    // Changed before the house is placed, so the house lives with this period from its first step.
    Row(ObjectKind::House1).timeUpdate = period;
    const Handle<Game::House> house = PlaceHouse(0);
    Tick(120);
    EXPECT_EQ(house->storedBatches, 0) << period;
    EXPECT_EQ(house->generationTimer, 0.0f) << period;
    // With no positive period there is nothing to divide by, and the progress must read 0, not an
    // undefined fraction.
    EXPECT_EQ(house->GenerationProgress(), 0.0f);
    level->RemoveObject(house);
  }
}

TEST_F(HouseTest, ACollectPutsTheProfitsTimesTheGainIntoTheStockWhenTheStepEnds) {
  const Handle<Game::House> house = PlaceHouse(0);
  const Game::ObjectInfo& row = Row(ObjectKind::House1);
  // With a gain of 2, a batch of 10 silver would add 20 to the stock. The gain is applied on
  // collecting: the batch itself waits in its plain amount.
  Game::LevelResourceGain = 2.0f;
  AlmostDue(*house);
  Tick();
  ASSERT_EQ(house->storedBatches, 1);
  EXPECT_EQ(Plays("building_resource_generation_completed"), 1);
  const int32_t silver = Stock(ResourceKind::Silver);
  const int32_t experience = Experience();
  house->OnPress({}, 0);
  ASSERT_EQ(house->workProgress, 0.0f) << "ordered";
  // The wait ends on the step that empties the house, before the worker has walked home, so the
  // stock check that follows catches the moment of payment.
  ASSERT_GT(TickUntil([&] { return house->storedBatches == 0; }), 0);
  EXPECT_EQ(Stock(ResourceKind::Silver), silver + 2 * row.silverProfit) << "at once, not when carried home";
  EXPECT_EQ(Experience(), experience + Points("action_collect_resources"));
  EXPECT_EQ(house->ownInfo.silverProfit, 0);
  EXPECT_EQ(house->workProgress, -1.0f);
  Tick();
  EXPECT_EQ(house->shieldIcon->Shown, 0) << "nothing left";
  EXPECT_GT(house->generationTimer, 0.0f) << "the next period runs";
  // The bound is -1 here, not 0 as in the waits for a change, so a result of 0 passes as well.
  // Waiting for the jobs to end lets the carrying finish before the stock is compared again.
  ASSERT_GT(TickUntil([&] { return Idle(); }), -1);
  EXPECT_EQ(Stock(ResourceKind::Silver), silver + 2 * row.silverProfit) << "the walk home brings nothing more";
}

// ---- Goals and experience.

TEST_F(HouseTest, ARepairCountsTheBuildGoalAndADemolitionTheDestroyGoalOfTheType) {
  // One repair and one demolition leave both targets of 2 unmet, so the experience compared below
  // holds the points of the two actions and nothing for a completed goal.
  OnlyGoals({{GoalKind::BuildHouse3, 2}, {GoalKind::DestroyHouse3, 2}});
  PlentyInStock();
  // Types count from 0 while the goal, info and experience keys count from 1, so type 2 is the
  // house named house3 in them.
  const Handle<Game::House> house = PlaceHouse(2);
  house->MarkBroken();
  EXPECT_EQ(house->infoKey.Std(), "broken house3 info");
  const int32_t experience = Experience();
  Tick();
  house->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return !house->broken; }, 5000), 0) << "repaired";
  EXPECT_EQ(Goal(static_cast<int32_t>(GoalKind::BuildHouse3))->Progress(), 1);
  EXPECT_EQ(Experience(), experience + Points("action_build_house3"));
  EXPECT_EQ(house->infoKey.Std(), "house3 info");
  EXPECT_EQ(Plays("house_finish"), 1);
  ASSERT_GT(TickUntil([&] { return Idle(); }), -1);

  house->OrderDemolition();
  // The finished demolition marks the house for removal. The handle held here keeps the object
  // readable for the wait.
  ASSERT_GT(TickUntil([&] { return house->removeRequested != 0; }, 5000), 0) << "demolished";
  EXPECT_EQ(Goal(static_cast<int32_t>(GoalKind::DestroyHouse3))->Progress(), 1);
  EXPECT_EQ(Experience(), experience + Points("action_build_house3") + Points("action_demolish_house3"));
}

TEST_F(HouseTest, TwoUpgradesPayTheirRowsCountTheirGoalsAndPulseAtEveryStroke) {
  // Targets of 2: a goal met would earn experience of its own.
  OnlyGoals({{GoalKind::UpgradeHouse21, 2}, {GoalKind::UpgradeHouse22, 2}});
  const Handle<Game::House> house = PlaceHouse(1);
  SetCap(*house, 3);
  PlentyInStock();
  ASSERT_EQ(house->goalItem, Goal(static_cast<int32_t>(GoalKind::UpgradeHouse21)));
  const int32_t experience = Experience();
  const KeyframeCurve& pulse = TweenCurve(TweenCurves::BuildingPulse);
  const ObjectKind rows[] = {ObjectKind::House2Up2, ObjectKind::House2Up3};
  const GoalKind goals[] = {GoalKind::UpgradeHouse21, GoalKind::UpgradeHouse22};
  for (int32_t i = 0; i < 2; ++i) {
    const Game::ObjectInfo& next = Row(rows[i]);
    // The pointer moves on with the level: the level 2 row on the first pass, the level 3 row on
    // the second, and null once the cap of 3 is reached.
    ASSERT_EQ(house->upgradeInfo, &next) << i;
    const int32_t wood = Stock(ResourceKind::Wood);
    Tick();
    house->OnPress({}, 0);
    EXPECT_EQ(Stock(ResourceKind::Wood), wood - next.woodCost) << i;
    ASSERT_EQ(Jobs().queue.Count(), 1) << i;
    EXPECT_EQ(Jobs().queue[0]->workersWanted, next.peopelsCost);

    // Each stroke of the working worker (its "build" set reaching frame 3) restarts the pulse:
    // up to 1.05 and back to 1 within 0.125 s.
    int32_t strokes = 0, pulses = 0;
    float widest = 1.0f;
    // Starts from the present pulse time, so a pulse already over does not count as a restart.
    float last = house->pulseTime;
    // The condition also does the measuring: it runs on the steps of the wait and gathers strokes,
    // pulses and the widest scale until the level rises.
    ASSERT_GT(TickUntil([&] {
      if (house->upgrading) {
        const Game::Worker& worker = *home->residents[0];
        if (worker.currentAnimation && worker.currentAnimation->HasJustReachedFrame(Game::kStrokeFrame)) ++strokes;
        // The pulse time grows while a pulse runs and falls only when one begins again; going from
        // 0.3 to 0 between two steps counts as one pulse.
        if (house->pulseTime < last) ++pulses;
        widest = std::max(widest, pulse.Evaluate(house->pulseTime));
        if (house->pulseTime >= 0.125f) {
          EXPECT_EQ(pulse.Evaluate(house->pulseTime), 1.0f);
        }
        last = house->pulseTime;
      }
      // The first pass ends at level 2 and the second at level 3.
      return house->level == i + 2;
    }, 5000), 0) << i;
    EXPECT_GT(strokes, 0) << i;
    // Equality catches both a stroke that fails to restart the pulse and a pulse that starts
    // without a stroke.
    EXPECT_EQ(pulses, strokes) << i;
    EXPECT_NEAR(widest, 1.05f, 0.005f) << i;

    // The row that was the next upgrade is now the house's current one, and the slots follow it.
    EXPECT_EQ(house->objectInfo, &next);
    EXPECT_EQ(house->slots, next.slotsNumber);
    EXPECT_EQ(house->upgrading, 0);
    EXPECT_EQ(Goal(static_cast<int32_t>(goals[i]))->Progress(), 1) << i;
    EXPECT_EQ(Plays("house_upgrade_finish"), i + 1);
    ASSERT_GT(TickUntil([&] { return Idle(); }), -1);
  }
  EXPECT_EQ(house->goalItem, nullptr);
  EXPECT_EQ(house->upgradeInfo, nullptr) << "at the top";
  EXPECT_EQ(Experience(), experience + Points("action_upgrade_house2_2") + Points("action_upgrade_house2_3"));
  Tick();
  EXPECT_EQ(house->stars[0]->Shown, 1);
  EXPECT_EQ(house->stars[1]->Shown, 1);
}

// ---- On lots.

class HouseOnLotTest : public HouseTest {
 protected:
  // A lot of the sample's template at (x, y) whose record names a start building.
  Handle<Game::BuildPlace> Lot(int32_t x, int32_t y, int32_t building, float delta = 0.0f) {
    auto record = std::make_unique<Game::GameObjectEditor>();
    record->X = x;
    record->Y = y;
    record->Building = building;
    // The spread becomes the starting value of the house's generation timer, so houses on
    // different lots need not produce at the same moment.
    record->deltarefreshtime = delta;
    auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
    Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, record.get());
    records.push_back(std::move(record));
    level->AddObject(lot);
    level->RegisterObject(lot);
    return lot;
  }
  Handle<Game::House> HouseOn(const Game::BuildPlace& lot) const {
    // A lot is matched by the address its house points back to. The search yields raw pointers, so
    // a counted handle is made from the house's own index; a lot with no house gives an empty
    // handle.
    for (Game::House* house : OnLevel<Game::House>()) {
      if (house->buildPlace.Get() == &lot) return Handle<Game::House>::FromIndexCounted(house->selfIndex);
    }
    return {};
  }
};

TEST_F(HouseOnLotTest, RecordTwoStartsAStandingHouseOfTypeOneAheadInItsPeriodAndSeventeenABrokenFour) {
  const Handle<Game::BuildPlace> standingLot = Lot(400, 200, 2, 3.0f);
  const Handle<Game::BuildPlace> brokenLot = Lot(600, 200, 17);
  const Handle<Game::House> standing = HouseOn(*standingLot);
  const Handle<Game::House> broken = HouseOn(*brokenLot);
  ASSERT_TRUE(standing && broken);
  // The record's building number is one above the type for a standing house: 2 gives type 1.
  // Number 17 gives type 3 in its broken state.
  EXPECT_EQ(standing->type, 1);
  EXPECT_EQ(standing->broken, 0);
  EXPECT_EQ(standing->buildProgress, 1.0f);
  EXPECT_EQ(standing->generationTimer, 3.0f) << "the lot's spread";
  EXPECT_EQ(standing->infoKey.Std(), "house2 info");
  EXPECT_EQ(broken->type, 3);
  EXPECT_EQ(broken->broken, 1);
  EXPECT_EQ(broken->infoKey.Std(), "broken house4 info");
  // Each stands on its lot: its middle on the lot's, its foot line on the lot's patch.
  for (const Handle<Game::BuildPlace>& lot : {standingLot, brokenLot}) {
    const Game::House& house = *HouseOn(*lot);
    EXPECT_NEAR(house.x + house.width * 0.5f, lot->x + 50.0f, 1.0f);
    // HotSpotY is a fraction of the height, so the product is the distance from the house's top to
    // its foot line. Houses of different heights thus meet the lot at the same place.
    EXPECT_NEAR(house.y + house.height * house.objectTemplate->HotSpotY, lot->y + 48.0f, 1.0f);
  }
}

TEST_F(HouseOnLotTest, TheSettlementStaysUnrestoredUntilTheBrokenHouseIsRepaired) {
  OnlyGoals({{GoalKind::RestoreSettlement, 1}, {GoalKind::BuildHouse4, 5}});
  PlentyInStock();
  const Handle<Game::BuildPlace> lot = Lot(600, 200, 17);
  const Handle<Game::House> house = HouseOn(*lot);
  ASSERT_TRUE(house);
  Game::GoalItem& goal = *Goal(static_cast<int32_t>(GoalKind::RestoreSettlement));
  // Called by hand to get a verdict before any step has run. The later change to 1 comes without
  // such a call, from the repair itself.
  level->UpdateRestoreSettlementGoal();
  EXPECT_EQ(goal.Progress(), 0);
  Tick();
  house->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1) << "the repair";
  Tick(30);
  EXPECT_EQ(goal.Progress(), 0) << "while the repair runs";
  ASSERT_GT(TickUntil([&] { return !house->broken; }, 5000), 0);
  EXPECT_EQ(goal.Progress(), 1);
  // The lot keeps a broken flag of its own, which has to be cleared together with the house's.
  EXPECT_EQ(lot->buildingBroken, 0);
  EXPECT_EQ(Goal(static_cast<int32_t>(GoalKind::BuildHouse4))->Progress(), 1) << "a repair counts as a build";
}

TEST_F(HouseOnLotTest, ANewHouseOnADemolishedOnesLotCountsAgain) {
  OnlyGoals({{GoalKind::BuildHouse1, 5}, {GoalKind::DestroyHouse1, 5}});
  PlentyInStock();
  const Handle<Game::BuildPlace> lot = Lot(500, 200, 1);
  const Handle<Game::House> first = HouseOn(*lot);
  ASSERT_TRUE(first);
  Tick();
  first->OrderDemolition();
  // Waits for the lot, not the house, because the second house can be placed only once the lot is
  // free again.
  ASSERT_GT(TickUntil([&] { return lot->free != 0; }, 5000), 0) << "demolished";
  EXPECT_EQ(Goal(static_cast<int32_t>(GoalKind::DestroyHouse1))->Progress(), 1);
  ASSERT_GT(TickUntil([&] { return Idle(); }), -1);

  const Handle<Game::House> second = Game::House::Make(0);
  // Placing the house on the lot starts its construction; the wait that follows lets the workers
  // bring it to full progress.
  ASSERT_TRUE(lot->PlaceBuilding(second));
  ASSERT_GT(TickUntil([&] { return second->buildProgress == 1.0f; }, 5000), 0) << "built";
  EXPECT_EQ(Goal(static_cast<int32_t>(GoalKind::BuildHouse1))->Progress(), 1);
  ASSERT_GT(TickUntil([&] { return Idle(); }), -1);
  second->OrderDemolition();
  ASSERT_GT(TickUntil([&] { return lot->free != 0; }, 5000), 0);
  EXPECT_EQ(Goal(static_cast<int32_t>(GoalKind::DestroyHouse1))->Progress(), 2) << "each house counts";
}

// ---- The goal walk and the cheering.

TEST_F(HouseTest, AGoalPointsOutTheHousesThatServeIt) {
  struct Made {
    int32_t type, level;
    bool broken;
  };
  // The build goal picks out the broken house of its type, since a repair counts as a build. The
  // upgrade goal picks the standing level 1 house of type 0 and passes over the one already at
  // level 2 and the broken one.
  const Made made[] = {{1, 1, true}, {1, 1, false}, {0, 1, false}, {0, 2, false}, {0, 1, true}};
  struct Case {
    GoalKind goal;
    std::vector<bool> pointed;
  };
  const Case cases[] = {
      {GoalKind::BuildHouse2, {true, false, false, false, false}},
      {GoalKind::UpgradeHouse11, {false, false, true, false, false}},
  };
  for (const Case& c : cases) {
    std::vector<Handle<Game::House>> houses;
    for (size_t i = 0; i < std::size(made); ++i) {
      houses.push_back(PlaceHouse(made[i].type, 100.0f + 120.0f * static_cast<float>(i), 250.0f));
      houses.back()->level = made[i].level;
      if (made[i].broken) houses.back()->MarkBroken();
    }
    Goal(static_cast<int32_t>(c.goal))->PointOutTargets();
    for (size_t i = 0; i < houses.size(); ++i) {
      // A pulse value of 0 or more means the house is being pointed out; a negative one means it
      // is at rest.
      EXPECT_EQ(houses[i]->pulse1 >= 0.0f, c.pointed[i]) << Game::kGoalKindKeys[static_cast<int32_t>(c.goal)] << ", house " << i;
      level->RemoveObject(houses[i]);
    }
  }
}

TEST_F(HouseOnLotTest, AtTheWinEachStandingHouseSendsOutANewWorkerUpToFourAndTheResidentsMakeUpEight) {
  struct Case {
    const char* what;
    int32_t houses;
    bool broken;
    int32_t newWorkers;
  };
  for (const Case c : {Case{"three houses", 3, false, 3}, Case{"six houses", 6, false, 4},
                       Case{"broken houses", 3, true, 0}}) {
    SCOPED_TRACE(c.what);
    while (home->residents.Count() < 5) Resident();
    std::vector<Handle<Game::House>> houses;
    std::vector<Handle<Game::BuildPlace>> lots;
    for (int32_t i = 0; i < c.houses; ++i) {
      // Building 14 puts a broken house on the lot and 1 a standing one. The lots go from left to
      // right in steps of 150, so the order of the vector is also the order on screen.
      lots.push_back(Lot(40 + 150 * i, 100, c.broken ? 14 : 1));
      houses.push_back(HouseOn(*lots.back()));
    }
    std::vector<Handle<Game::LevelCompletedWorkerZone>> zones;
    for (int32_t i = 0; i < 8; ++i) {
      Handle<Game::LevelCompletedWorkerZone> zone = ::Create<Game::LevelCompletedWorkerZone>();
      auto spot = std::make_unique<Game::ObjectEditor>();
      spot->enterPoints.Append(Game::OrientedPoint{0, 0, 4});
      // The zone points to its template without owning it, so the template moves into a list of
      // the fixture, where it outlives the loop's local variable.
      zone->objectTemplate = spot.get();
      templates.push_back(std::move(spot));
      zone->SetPosition({100.0f + 60.0f * static_cast<float>(i), 500.0f});
      level->AddObject(zone);
      zones.push_back(zone);
    }
    // Counted after the residents are filled up, so the difference afterwards is exactly the
    // workers sent out by the houses.
    const size_t workersBefore = OnLevel<Game::Worker>().size();
    // Emptied so that the count below covers the cheering jobs and nothing ordered earlier.
    Jobs().queue.Clear();

    const Handle<Game::LevelCompletedManager> manager = Game::LevelCompletedManager::Create();
    manager->CheerWorkers();

    const std::vector<Game::Worker*> workers = OnLevel<Game::Worker>();
    ASSERT_EQ(workers.size(), workersBefore + static_cast<size_t>(c.newWorkers));
    // The new ones stand at the doors of the first houses in screen order.
    for (int32_t i = 0; i < c.newWorkers; ++i) {
      // New workers follow the earlier ones in the level's list, so the first of them is at index
      // workersBefore.
      const Game::Worker& worker = *workers[workersBefore + static_cast<size_t>(i)];
      const Game::IntPoint door = houses[static_cast<size_t>(i)]->GetEnterPoint();
      const Point feet = HotSpot(worker);
      EXPECT_EQ(feet.x, static_cast<float>(door.x)) << i;
      EXPECT_EQ(feet.y, static_cast<float>(door.y)) << i;
    }
    // Five residents fill the places left of eight: three houses give 3 + 5 = 8 jobs, six give 4 +
    // 4 = 8, and broken houses give 0 + 5 = 5.
    EXPECT_EQ(Jobs().queue.Count(), c.newWorkers + std::min(5, 8 - c.newWorkers)) << "one cheering job each";

    // The jobs go before the workers they were given to. The residents stay for the next case,
    // which tops them up to five again, while everything the case itself added is removed.
    Jobs().queue.Clear();
    for (size_t i = workersBefore; i < workers.size(); ++i) {
      level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(workers[i]->selfIndex));
    }
    for (const Handle<Game::House>& house : houses) level->RemoveObject(house);
    for (const Handle<Game::BuildPlace>& lot : lots) level->RemoveObject(lot);
    for (const Handle<Game::LevelCompletedWorkerZone>& zone : zones) level->RemoveObject(zone);
  }
}

}  // namespace
