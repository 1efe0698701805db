// The demolition mode on the sample's levels keeps standing what an open goal cannot do without
// and the level's workers could never put up again: the house of the fifth type on the winter
// valley (13), whose upgrade is a goal, and the druid's hut on the vendor's road (26), whose druid
// is to light the totem. Both take two workers, on levels of one. A press on either in demolition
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
#include "game/buildings/building_object.h"
#include "game/gui/text_info.h"
#include "game/hud/gui.h"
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
  ASSERT_TRUE(building->keptStandingHint && building->keptStandingHint->Open);
  const Game::TextInfo& line = *building->keptStandingHint->Rows[0][0];
  const WString reason = Game::gGame->stringsInfo.GetText("needed for goal");
  EXPECT_EQ(std::u16string(reason.Data()), u"A goal still needs this");
  const auto laidOut = Game::FormattedText::Create(std::u16string_view(reason.Data()), Game::DefaultFont());
  EXPECT_EQ(line.Layout->Width, laidOut->Width);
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
  EXPECT_FALSE(level->KeepsFromDemolition(*building)) << "the goal is met";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, KeptStanding,
                         testing::Values(KeptCase{13, "house5 info", Game::GoalKind::UpgradeHouse52},
                                         KeptCase{26, "druid hut info", Game::GoalKind::ActivateTotem}),
                         [](const testing::TestParamInfo<KeptCase>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

// Every sample level at its start: what the demolition mode keeps standing. All are levels of one
// worker: the house of the fifth type for its upgrade goal, and the druid's hut (two workers) where
// a druid's work counts for a goal: the fire stones (4, 33), the deer (6, 29), the warden's wood
// (7), the totems (12, 26, 38), the spiders (12, 19, 39), the wheat fields (15, 32) and the cave's
// magic tree (18).
const std::map<int, std::vector<std::string>> kKeptAtStart = {
    {4, {"druid hut info"}},  {6, {"druid hut info"}},  {7, {"druid hut info"}},  {12, {"druid hut info"}},
    {13, {"house5 info"}},    {15, {"druid hut info"}}, {18, {"druid hut info"}}, {19, {"druid hut info"}},
    {26, {"druid hut info"}}, {29, {"druid hut info"}}, {32, {"druid hut info"}}, {33, {"druid hut info"}},
    {38, {"druid hut info"}}, {39, {"druid hut info"}},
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
