// Level 13, the winter quests, won end to end: the sample runs headless from start-up to level 13
// on the fake clock, the random state seeded at boot, under its snowfall. A scripted player feeds
// the yeti twice (it walks on to its second and third waypoint), clears the stones before its cave
// (it walks home) and builds the snowman in its three stages, pressing each of them on the step it
// can be ordered; the level is won with its three goals, in the first star's time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/players_file.h"
#include "game/effects/weather.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_time.h"
#include "game/objects/snow_man.h"
#include "game/objects/yeti_cave.h"
#include "game/objects/yeti_cave_obstacle.h"
#include "game/objects/yeti_map_object.h"
#include "game/templates/object_editor.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

constexpr int32_t kLevel = 13;
constexpr const char* kPlayers =
    "<players currentplayer=\"tester\">"
    "<player name=\"tester\" selectedmode=\"1\">"
    "<normalstats expirience=\"0\" level_rating_15=\"0\"/>"
    "</player></players>";

class WinterQuestsLevelTest : public game_test::GameHarness {
 protected:
  // Presses the object in the middle of its touch rectangle.
  void Press(const Game::MapObject& object) {
    const Game::ObjectEditor& t = *object.objectTemplate;
    const int x = static_cast<int>(object.x + t.TouchX + t.TouchWidth / 2);
    const int y = static_cast<int>(object.y + t.TouchY + t.TouchHeight / 2);
    Move(x, y);
    Click(x, y);
  }
  // Work on the object can be ordered now.
  static bool Orderable(const Game::MapObject& object) {
    return object.acceptsInput && object.workProgress < 0.0f && object.reachable && object.affordable &&
           object.enoughPeople && object.questPassed;
  }
};

TEST_F(WinterQuestsLevelTest, AScriptedPlayerFeedsTheYetiClearsItsCaveAndBuildsTheSnowman) {
  PutUserFile(Game::kPlayersFileName, kPlayers);
  Boot(SampleKit::FullSample(), game_test::BootTo::Level(kLevel));
  ASSERT_FALSE(HasFatalFailure());
  auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->levelNumber, kLevel);

  const std::vector<Game::YetiMapObject*> yetis = game_test::ObjectsOn<Game::YetiMapObject>(*level);
  const std::vector<Game::YetiCaveObstacle*> stones = game_test::ObjectsOn<Game::YetiCaveObstacle>(*level);
  const std::vector<Game::SnowMan*> snowmen = game_test::ObjectsOn<Game::SnowMan>(*level);
  ASSERT_EQ(yetis.size(), 1u);
  ASSERT_EQ(stones.size(), 1u);
  ASSERT_EQ(snowmen.size(), 1u);
  ASSERT_EQ(game_test::ObjectsOn<Game::YetiCave>(*level).size(), 1u);
  const std::vector<Game::SnowFall*> snow = game_test::ObjectsOn<Game::SnowFall>(*level);
  ASSERT_EQ(snow.size(), 1u);
  EXPECT_TRUE(snow[0]->active) << "it snows on the winter level";

  Game::YetiMapObject& yeti = *yetis[0];
  Game::SnowMan& snowman = *snowmen[0];
  Game::GoalsPanel* goals = Game::GoalsPanel::OfLevel();
  ASSERT_NE(goals, nullptr);
  Handle<Game::GoalItem> fed = goals->GoalOfKind(Game::GoalKind::FeedYeti);
  Handle<Game::GoalItem> cleared = goals->GoalOfKind(Game::GoalKind::RemoveCaveObstacle);
  Handle<Game::GoalItem> built = goals->GoalOfKind(Game::GoalKind::BuildSnowman);
  ASSERT_TRUE(fed && cleared && built);

  // The stones leave the screen once cleared: held here while the script looks at them.
  Handle<Game::YetiCaveObstacle> pile = Handle<Game::YetiCaveObstacle>::FromIndexCounted(stones[0]->selfIndex);
  int32_t presses = 0;
  std::vector<int32_t> waypointOrders;
  const auto won = [level] { return static_cast<bool>(level->completion); };
  for (int step = 0; step < 20000 && !won(); ++step) {
    if (!yeti.homeward && Orderable(yeti)) {
      Press(yeti);
      ++presses;
    } else if (pile->fade == 0.0f && Orderable(*pile)) {
      Press(*pile);
      ++presses;
    } else if (snowman.stage < Game::SnowMan::kFinished && Orderable(snowman)) {
      Press(snowman);
      ++presses;
    }
    Step();
    ASSERT_FALSE(HasFatalFailure());
    const int32_t order = yeti.waypoint && yeti.waypoint->placement ? yeti.waypoint->placement->order : -1;
    if (waypointOrders.empty() || waypointOrders.back() != order) waypointOrders.push_back(order);
  }
  ASSERT_TRUE(won()) << "level 13 was not won; the level time is " << level->levelTime << ", fed "
                     << fed->Progress() << ", cleared " << cleared->Progress() << ", built " << built->Progress();
  EXPECT_GE(presses, 6) << "two feedings, the stones, three stages";
  EXPECT_EQ(fed->Progress(), 2);
  EXPECT_EQ(waypointOrders, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(fed->IsCompleted());
  EXPECT_TRUE(cleared->IsCompleted());
  EXPECT_TRUE(built->IsCompleted());
  EXPECT_EQ(snowman.stage, Game::SnowMan::kFinished);
  const Game::StarLimits limits =
      Game::StarLimitsOf(Game::gGame->levelsInfo.At(level->levelIndex), Game::CurrentGameMode());
  EXPECT_LE(level->levelTime, limits[0]) << "the script earns three stars";

  // The yeti walks home into its cave once the stones are gone.
  Game::YetiCave& cave = *game_test::ObjectsOn<Game::YetiCave>(*level)[0];
  ASSERT_TRUE(RunUntil([&] { return !yeti.yeti->IsWalking(); }, 3000, "the yeti reached its cave"));
  const Point feet{yeti.yeti->x + yeti.yeti->GetHotSpotOffset().x, yeti.yeti->y + yeti.yeti->GetHotSpotOffset().y};
  EXPECT_NEAR(feet.x, cave.x + 12.0f, 12.0f);
  EXPECT_NEAR(feet.y, cave.y + 12.0f, 12.0f);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  fed = cleared = built = nullptr;
  pile = nullptr;
  End();
}

}  // namespace
