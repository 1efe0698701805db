// Level 13, the winter quests, won end to end: the sample runs headless from start-up to level 13
// on the fake clock, the random state seeded at boot, under its snowfall, from a profile that has
// level 13 open, and the level's script plays it (tests/game/e2e/campaign/level_13.cpp). On the way
// the yeti is fed twice (it walks on to its second and third waypoint), the stones before its cave
// are cleared (it walks home) and the snowman is built in its three stages; in the miners' clearing
// the gatekeeper and the winter warden are talked to, the winter miner's stone pit stays shut until
// his lost tools are home and he has been told, and the gatekeeper's key jumps out as soon as the
// house of the fifth type has been upgraded twice. The level is won with three stars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/buildings/house.h"
#include "game/buildings/stone_factory.h"
#include "game/characters/wardens.h"
#include "game/effects/weather.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/objects/quest_tool.h"
#include "game/objects/snow_man.h"
#include "game/objects/treasure.h"
#include "game/objects/yeti_cave.h"
#include "game/objects/yeti_cave_obstacle.h"
#include "game/objects/yeti_map_object.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

constexpr int32_t kLevel = 13;

class WinterQuestsLevelTest : public campaign::CampaignPlayer {};

TEST_F(WinterQuestsLevelTest, TheYetiTheSnowmanAndTheMinersClearingAreWonForThreeStars) {
  Game::Level* level = BootLevelOpen(kLevel);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);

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
  const std::vector<Game::WinterGatekeeper*> gatekeepers = game_test::ObjectsOn<Game::WinterGatekeeper>(*level);
  const std::vector<Game::WinterMiner*> miners = game_test::ObjectsOn<Game::WinterMiner>(*level);
  const std::vector<Game::StoneFactory*> pits = game_test::ObjectsOn<Game::StoneFactory>(*level);
  const std::vector<Game::House*> houses = game_test::ObjectsOn<Game::House>(*level);
  ASSERT_EQ(gatekeepers.size(), 1u);
  ASSERT_EQ(miners.size(), 1u);
  ASSERT_EQ(game_test::ObjectsOn<Game::WinterWarden>(*level).size(), 1u);
  ASSERT_EQ(game_test::ObjectsOn<Game::QuestTool>(*level).size(), 3u);
  ASSERT_EQ(pits.size(), 1u);
  ASSERT_EQ(houses.size(), 1u);
  EXPECT_EQ(houses[0]->type, 4) << "the fifth type";

  Game::YetiMapObject& yeti = *yetis[0];
  Game::SnowMan& snowman = *snowmen[0];
  const Game::WinterMiner& miner = *miners[0];
  const Game::StoneFactory& pit = *pits[0];
  const Game::House& house = *houses[0];
  Game::GoalsPanel* goals = Game::GoalsPanel::OfLevel();
  ASSERT_NE(goals, nullptr);
  Handle<Game::GoalItem> fed = goals->GoalOfKind(Game::GoalKind::FeedYeti);
  Handle<Game::GoalItem> cleared = goals->GoalOfKind(Game::GoalKind::RemoveCaveObstacle);
  Handle<Game::GoalItem> built = goals->GoalOfKind(Game::GoalKind::BuildSnowman);
  Handle<Game::GoalItem> tools = goals->GoalOfKind(Game::GoalKind::FindTools);
  Handle<Game::GoalItem> upgraded = goals->GoalOfKind(Game::GoalKind::UpgradeHouse52);
  ASSERT_TRUE(fed && cleared && built && tools && upgraded);
  const std::vector<Game::GoalKind> kinds = {
      Game::GoalKind::FeedYeti,          Game::GoalKind::RemoveCaveObstacle, Game::GoalKind::BuildSnowman,
      Game::GoalKind::SpeakWithWarden,   Game::GoalKind::TalkMiner,          Game::GoalKind::FindTools,
      Game::GoalKind::TalkMinerComplete, Game::GoalKind::UpgradeHouse52,     Game::GoalKind::FindGateKey};
  for (const Game::GoalKind kind : kinds) {
    EXPECT_TRUE(goals->GoalOfKind(kind)) << "goal " << static_cast<int32_t>(kind) << " is one of the level's";
  }
  EXPECT_EQ(goals->GoalOfKind(Game::GoalKind::SpeakWithWarden)->Target(), 2) << "the gatekeeper and the winter warden";
  Step();
  EXPECT_EQ(pit.usable, 0) << "the miner keeps his pit shut";

  // Watched on every frame of the script: the yeti's waypoints in turn, the pit shut until the
  // miner's last talk, and the key's arrival once the house stands upgraded twice.
  std::vector<int32_t> waypointOrders;
  bool pitOpenEarly = false, keyEarly = false, keyCame = false;
  WatchSteps([&] {
    const int32_t order = yeti.waypoint && yeti.waypoint->placement ? yeti.waypoint->placement->order : -1;
    if (waypointOrders.empty() || waypointOrders.back() != order) waypointOrders.push_back(order);
    pitOpenEarly = pitOpenEarly || (pit.usable && miner.speechNumber < 3);
    const bool key = !game_test::ObjectsOn<Game::TreasureKey>(*level).empty();
    keyEarly = keyEarly || (key && !upgraded->IsCompleted());
    keyCame = keyCame || key;
  });
  ASSERT_TRUE(PlayLevel(kLevel, *level)) << "level 13 was not won; the level time is " << level->levelTime << ", fed "
                                         << fed->Progress() << ", cleared " << cleared->Progress() << ", built "
                                         << built->Progress() << ", tools " << tools->Progress() << ", house "
                                         << house.level << ", miner " << miner.speechNumber << ", speak "
                                         << goals->GoalOfKind(Game::GoalKind::SpeakWithWarden)->Progress();
  const float levelTime = level->levelTime;
  EXPECT_EQ(waypointOrders, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(fed->Progress(), 2);
  for (const Game::GoalKind kind : kinds) {
    EXPECT_TRUE(goals->GoalOfKind(kind)->IsCompleted()) << "goal " << static_cast<int32_t>(kind);
  }
  EXPECT_EQ(snowman.stage, Game::SnowMan::kFinished);
  EXPECT_EQ(house.level, 3);
  EXPECT_FALSE(pitOpenEarly) << "the pit opens with the miner's last talk";
  EXPECT_EQ(pit.usable, 1);
  EXPECT_FALSE(keyEarly);
  EXPECT_TRUE(keyCame);

  // The yeti walks home into its cave once the stones are gone.
  Game::YetiCave& cave = *game_test::ObjectsOn<Game::YetiCave>(*level)[0];
  ASSERT_TRUE(RunUntil([&] { return !yeti.yeti->IsWalking(); }, 3000, "the yeti reached its cave"));
  const Point feet{yeti.yeti->x + yeti.yeti->GetHotSpotOffset().x, yeti.yeti->y + yeti.yeti->GetHotSpotOffset().y};
  EXPECT_NEAR(feet.x, cave.x + 12.0f, 12.0f);
  EXPECT_NEAR(feet.y, cave.y + 12.0f, 12.0f);

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LE(levelTime, limits[0]) << "the script earns three stars";
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  fed = cleared = built = tools = upgraded = nullptr;
  End();
}

}  // namespace
