// The demolition mode on the sample's levels keeps standing what an open goal cannot do without
// and the level's workers could never put up again: the house of the fifth type on the winter
// valley (13), whose upgrade is a goal, and the druid's hut on the vendor's road (26), whose druid
// is to light the totem. Both take two workers, on levels of one. So does 13's stone pit, the one
// source of the stone the upgrade asks for. A press on either in demolition
// mode is refused as any refused click is, with "needed for goal" over it. The other sample levels
// of that shape are listed below.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/buildings/build_place.h"
#include "game/buildings/building_object.h"
#include "game/buildings/druid_hut.h"
#include "game/buildings/house.h"
#include "game/characters/wardens.h"
#include "game/gui/text_info.h"
#include "game/hud/gui.h"
#include "game/level/value_object.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/templates/object_editor.h"
#include "presentation/formatted_text.h"
#include "tests/game/harness/sample_gl_game.h"  // the sample's level numbers
#include "tests/game/harness/sample_level.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using testing::IsEmpty;

struct KeptCase {
  int32_t level;
  const char* building;  // the kept building's text key
  Game::GoalKind goal;   // the open goal it is kept for
};

std::string Name(const Game::MapObject& object) { return object.infoKey.CStr(); }

class DemolitionDeadEndsTest : public game_test::SampleLevelHarness {
 protected:
  Game::GUI& Hud() { return dynamic_cast<Game::GUI&>(*level->gui); }
  // The buildings of the level but the main building.
  std::vector<Game::BuildingObject*> Buildings() {
    std::vector<Game::BuildingObject*> found;
    for (Game::BuildingObject* b : On<Game::BuildingObject>()) {
      if (b->objectInfo != &Game::gGame->objectsInfo[Game::ObjectKind::MainBuilding]) found.push_back(b);
    }
    return found;
  }
  Game::BuildingObject* Kept(const char* key) {
    for (Game::BuildingObject* b : Buildings()) {
      if (Name(*b) == key) return b;
    }
    return nullptr;
  }
  // The pointer to the object's touch point, a step's rest, a click.
  void PressOn(const Game::MapObject& object) {
    const Game::ObjectEditor* t = object.objectTemplate;
    const Point p = t && t->TouchWidth != 0.0f
                        ? Point{object.x + t->TouchX + t->TouchWidth / 2, object.y + t->TouchY + t->TouchHeight / 2}
                        : Point{object.x + object.width / 2, object.y + object.height / 2};
    Move(static_cast<int>(p.x), static_cast<int>(p.y));
    Step();
    Click(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // "needed for goal" open over the object.
  static void ExpectNeededForGoal(const Game::MapObject& object) {
    ASSERT_TRUE(object.keptStandingHint && object.keptStandingHint->Open);
    const Game::TextInfo& line = *object.keptStandingHint->Rows[0][0];
    const WString reason = Game::gGame->stringsInfo.GetText("needed for goal");
    EXPECT_EQ(std::u16string(reason.Data()), u"A goal still needs this");
    const auto laidOut = Game::FormattedText::Create(std::u16string_view(reason.Data()), Game::DefaultFont());
    EXPECT_EQ(line.Layout->Width, laidOut->Width);
  }
  // 500 more of each resource, and a hand more than the level's one worker (as a helping bonus
  // gives), so that a building of two workers can be bought.
  void AffordATwoWorkerBuilding() {
    for (const Game::ResourceKind kind : {Game::ResourceKind::Food, Game::ResourceKind::Wood,
                                          Game::ResourceKind::Stone, Game::ResourceKind::Silver}) {
      Game::ValueObject& counter = *Hud().Counter(kind);
      counter.change.AnimateTo(counter.change.target + 500.0f);
    }
    Step(60);
    Hud().Counter(Game::ResourceKind::People)->total.target = 2.0f;
  }
  void SwitchDemolitionOn() {
    const Game::Button& button = *Hud().demolitionButton;
    const int x = static_cast<int>(button.x + button.width / 2), y = static_cast<int>(button.y + button.height / 2);
    Move(x, y);
    Step();
    Click(x, y);
    Step();
    ASSERT_TRUE(Hud().DemolitionMode());
  }
};

class KeptStanding : public DemolitionDeadEndsTest, public testing::WithParamInterface<KeptCase> {};

TEST_P(KeptStanding, ADemolitionPressIsRefusedWithTheReasonAndTheBuildingStays) {
  const KeptCase c = GetParam();
  ASSERT_NO_FATAL_FAILURE(BootLevel(c.level));
  Step(3);
  Game::BuildingObject* building = Kept(c.building);
  ASSERT_NE(building, nullptr) << c.building;
  ASSERT_NO_FATAL_FAILURE(SwitchDemolitionOn());
  Step(2);
  EXPECT_EQ(building->selectionMarker->state, Game::MarkerState::Unavailable) << "its ring is red";
  const int32_t clicks = game_test::Plays("wrongclick");

  PressOn(*building);
  Step();
  EXPECT_EQ(building->demolishing, 0);
  EXPECT_LT(building->workProgress, 0.0f) << "no demolition ordered";
  EXPECT_TRUE(building->noIcon->Shown) << "the \"no\" icon";
  EXPECT_EQ(game_test::Plays("wrongclick"), clicks + 1);
  ExpectNeededForGoal(*building);
  EXPECT_TRUE(Hud().DemolitionMode()) << "the player may pick something else";

  // Pressed again and again, it stays; with a main building of two workers, or once the goal is
  // met, it may go.
  for (int i = 0; i < 3; ++i) {
    PressOn(*building);
    Step(30);
  }
  Step(600);
  EXPECT_FALSE(building->removeRequested);
  EXPECT_EQ(building->demolishing, 0);
  const Handle<Game::GoalItem> goal = Game::GoalsPanel::OfLevel()->GoalOfKind(c.goal);
  EXPECT_TRUE(level->KeepsFromDemolition(*building));
  int32_t& mostWorkers = Game::gGame->levelsInfo.levels[level->levelIndex].maxMainBuildingLevel;
  mostWorkers = 2;
  EXPECT_FALSE(level->KeepsFromDemolition(*building)) << "two workers could put up another";
  mostWorkers = 1;
  goal->completed = goal->confirmed = 1;
  // The druid's hut stays while a druid's work is still offered, a goal's or not (on level 26 the
  // totem, unlit); the house goes with its goal met.
  std::vector<Game::MapObject*> druidWork;
  for (const Handle<Game::GameObject>& object : level->objects) {
    auto* job = dynamic_cast<Game::MapObject*>(object.Get());
    if (job && job->druidJob && job->interactive) druidWork.push_back(job);
  }
  EXPECT_EQ(!druidWork.empty(), c.building == std::string("druid hut info"));
  if (!druidWork.empty()) {
    EXPECT_TRUE(level->KeepsFromDemolition(*building)) << "the totem still waits for the druid";
  }
  for (Game::MapObject* job : druidWork) job->interactive = 0;
  EXPECT_FALSE(level->KeepsFromDemolition(*building)) << "the goal is met and no druid's work waits";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, KeptStanding,
                         testing::Values(KeptCase{13, "house5 info", Game::GoalKind::UpgradeHouse52},
                                         KeptCase{26, "druid hut info", Game::GoalKind::ActivateTotem}),
                         [](const testing::TestParamInfo<KeptCase>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

// Level 13's stone pit, the level's one source of stone, which the house's upgrade asks for: its one
// worker could never put up another pit, so it stays while the upgrade is open, however much stone
// the stock holds now (it may be spent on other things first); with the upgrade done it may go.
TEST_F(DemolitionDeadEndsTest, TheLastSourceOfWhatAnOpenGoalAsksForStays) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(13));
  Step(3);
  Game::BuildingObject* pit = nullptr;
  for (Game::BuildingObject* b : Buildings()) {
    if (b->objectInfo && b->objectInfo->Profit().stone > 0) pit = b;
  }
  ASSERT_NE(pit, nullptr);
  // The miner has his tools back and has opened his pit.
  for (Game::WinterMiner* miner : On<Game::WinterMiner>()) miner->speechNumber = 3;
  pit->heldUnusable = 0;
  Game::ValueObject& stone = *Hud().Counter(Game::ResourceKind::Stone);
  for (const float left : {500.0f, 5.0f}) {
    stone.change.AnimateTo(stone.change.target + left - static_cast<float>(stone.Amount()));
    Step(60);
    ASSERT_EQ(stone.Amount(), static_cast<int32_t>(left));
    EXPECT_TRUE(level->KeepsFromDemolition(*pit)) << left << " stone in stock";
  }
  ASSERT_NO_FATAL_FAILURE(SwitchDemolitionOn());
  Step(2);
  PressOn(*pit);
  Step();
  EXPECT_EQ(pit->demolishing, 0);
  EXPECT_TRUE(pit->noIcon->Shown) << "the \"no\" icon";
  ExpectNeededForGoal(*pit);

  const Handle<Game::GoalItem> upgrade = Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::UpgradeHouse52);
  upgrade->completed = upgrade->confirmed = 1;
  EXPECT_FALSE(level->KeepsFromDemolition(*pit)) << "the upgrade is done";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// A second druid's hut on the deer's level (6, whose druid is to tame the deer), bought while the
// stock and a hand more than the level's one worker allow it: its construction waits for two
// workers. A right press withdraws it, gives it up and gives the cost back. Bought again, a hut no
// worker has begun is no hut the level counts on: the standing one stays kept from demolition and
// the waiting order, a withdrawal of which the player can buy back, may still be withdrawn.
TEST_F(DemolitionDeadEndsTest, AWithdrawnHutOrderIsRefundedAndLeavesTheStandingHutKept) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(6));
  Step(3);
  Game::BuildingObject* standing = Kept("druid hut info");
  ASSERT_NE(standing, nullptr);
  Game::BuildPlace* lot = nullptr;
  for (Game::BuildPlace* one : On<Game::BuildPlace>()) {
    if (one->free && one->available && one->reachable) lot = one;
  }
  ASSERT_NE(lot, nullptr) << "a free lot";
  Game::ValueObject& wood = *Hud().Counter(Game::ResourceKind::Wood);
  const auto buy = [&]() -> Handle<Game::DruidHut> {
    AffordATwoWorkerBuilding();
    Handle<Game::DruidHut> hut = Game::DruidHut::Make();
    EXPECT_TRUE(lot->PlaceBuilding(Handle<Game::BuildingObject>(hut)));
    Step(60);
    return hut;
  };

  Handle<Game::DruidHut> second = buy();
  ASSERT_TRUE(second);
  ASSERT_EQ(second->workProgress, 0.0f) << "ordered, waiting for its workers";
  ASSERT_EQ(second->buildProgress, 0.0f);
  int32_t stock = wood.Amount();
  second->OnPress({second->x, second->y}, -1);  // the right press on the waiting order
  Step(60);
  EXPECT_TRUE(second->removeRequested) << "an ordinary withdrawal gives the new hut up";
  EXPECT_GT(wood.Amount(), stock) << "and gives its cost back";
  EXPECT_FALSE(standing->removeRequested);

  second = buy();
  ASSERT_TRUE(second);
  ASSERT_EQ(second->workProgress, 0.0f);
  EXPECT_TRUE(level->KeepsFromDemolition(*standing)) << "a hut no worker has begun is no hut to count on";
  EXPECT_FALSE(level->KeepsFromDemolition(*second));
  standing->OnDemolished();  // lost all the same
  standing->removeRequested = 1;
  Step(3);
  EXPECT_FALSE(level->KeepsFromDemolition(*second)) << "a construction is no druid's hut yet";
  stock = wood.Amount();
  second->OnPress({second->x, second->y}, -1);
  Step(60);
  EXPECT_TRUE(second->removeRequested);
  EXPECT_GT(wood.Amount(), stock);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// The winter valley (13) with its other lot cleared and a second house of the fifth type bought
// there while a hand more than the level's one worker allows it: its construction waits for two
// workers. A house no worker has begun is no house to count on, so the standing one stays kept
// from demolition. Once the standing one is lost all the same, the waiting order is the last house
// the upgrade goal can use: a right press on it is refused as a demolition press is, with "needed
// for goal", and the order and its paid cost stay.
TEST_F(DemolitionDeadEndsTest, AWithdrawalGivesUpNoConstructionAGoalNeeds) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(13));
  Step(3);
  Game::BuildingObject* standing = Kept("house5 info");
  ASSERT_NE(standing, nullptr);
  Game::BuildPlace* lot = nullptr;
  for (Game::BuildingObject* b : Buildings()) {
    auto* place = dynamic_cast<Game::BuildPlace*>(b->buildPlace.Get());
    if (b == standing || !place) continue;
    b->OnDemolished();
    b->removeRequested = 1;
    place->ReleaseBuilding();
    lot = place;
  }
  ASSERT_NE(lot, nullptr) << "the other lot";
  AffordATwoWorkerBuilding();
  Handle<Game::House> second = Game::House::Make(4);
  ASSERT_TRUE(lot->PlaceBuilding(Handle<Game::BuildingObject>(second)));
  Step(60);
  ASSERT_EQ(second->workProgress, 0.0f) << "ordered, waiting for its workers";
  ASSERT_EQ(second->buildProgress, 0.0f);
  EXPECT_TRUE(level->KeepsFromDemolition(*standing)) << "a house no worker has begun is no house to count on";

  standing->OnDemolished();  // lost all the same
  standing->removeRequested = 1;
  Step(3);
  ASSERT_TRUE(level->KeepsFromDemolition(*second));
  Game::ValueObject& wood = *Hud().Counter(Game::ResourceKind::Wood);
  const int32_t stock = wood.Amount();
  const int32_t clicks = game_test::Plays("wrongclick");
  second->OnPress({second->x, second->y}, -1);  // the right press on the waiting order
  Step();
  EXPECT_EQ(second->workProgress, 0.0f) << "the order stays";
  EXPECT_EQ(game_test::Plays("wrongclick"), clicks + 1);
  EXPECT_TRUE(second->noIcon->Shown) << "the \"no\" icon";
  ExpectNeededForGoal(*second);
  Step(60);
  EXPECT_EQ(wood.Amount(), stock) << "nothing paid back";
  EXPECT_FALSE(second->removeRequested);
  EXPECT_EQ(second->workProgress, 0.0f);
}

// Every sample level at its start: what the demolition mode keeps standing. All are levels of one
// worker: the house of the fifth type for its upgrade goal and the stone pit, the one source of the
// upgrade's stone (13), and the druid's hut (two workers) where a druid's work counts for a goal
// or is offered on the way to one: the fire stones (4, 33), the deer (6, 29), the warden's wood
// (7), the totems (12, 26, 38; 17's uncovers the sword's key), the spiders (12, 19, 39), the wheat
// fields (15, 32) and the cave's magic tree (18).
const std::map<int, std::vector<std::string>> kKeptAtStart = {
    {4, {"druid hut info"}},
    {6, {"druid hut info"}},
    {7, {"druid hut info"}},
    {12, {"druid hut info"}},
    {13, {"stonefactory1 info", "house5 info"}},
    {15, {"druid hut info"}},
    {17, {"druid hut info"}},
    {18, {"druid hut info"}},
    {19, {"druid hut info"}},
    {26, {"druid hut info"}},
    {29, {"druid hut info"}},
    {32, {"druid hut info"}},
    {33, {"druid hut info"}},
    {38, {"druid hut info"}},
    {39, {"druid hut info"}},
};

class EverySampleLevel : public DemolitionDeadEndsTest, public testing::WithParamInterface<int> {};

TEST_P(EverySampleLevel, KeepsStandingOnlyWhatAGoalCannotDoWithout) {
  const int n = GetParam();
  ASSERT_NO_FATAL_FAILURE(BootLevel(n));
  Step(3);
  std::vector<std::string> kept;
  for (Game::BuildingObject* b : Buildings()) {
    if (level->KeepsFromDemolition(*b)) kept.push_back(Name(*b));
  }
  const auto found = kKeptAtStart.find(n);
  EXPECT_EQ(kept, found == kKeptAtStart.end() ? std::vector<std::string>() : found->second);
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, EverySampleLevel, testing::ValuesIn(game_test::SampleLevelNumbers()),
                         game_test::LevelTestName);

}  // namespace
