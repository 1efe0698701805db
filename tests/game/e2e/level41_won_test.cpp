// Level 41 won, end to end: the chapter-1 bonus level, the hidden glade, booted open from a profile
// and played by its script until it is won with three stars. On the way the chest opens and its two
// silver coins are picked up (3 silver each), four trees fall, and the win is stored as the bonus
// level's rating.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/players_file.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/treasure_chest.h"
#include "game/objects/tree.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/support/test_support.h"

namespace {

class Level41WonTest : public campaign::CampaignPlayer {};

TEST_F(Level41WonTest, TheChestOpenedAndFourTreesFelledWinThreeStars) {
  Game::Level* level = BootLevelOpen(41);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);
  EXPECT_EQ(Game::gGame->levelsInfo.At(level->levelIndex).levelNumbering, 999) << "a bonus level";
  const std::vector<Game::TreasureChest*> chests = game_test::ObjectsOn<Game::TreasureChest>(*level);
  ASSERT_EQ(chests.size(), 1u);
  ASSERT_EQ(game_test::ObjectsOn<Game::Tree>(*level).size(), 5u);
  const int32_t silver = level->StockAmount(Game::ResourceKind::Silver);

  ASSERT_TRUE(PlayLevel(41, *level)) << "the level time is " << level->levelTime;
  const float levelTime = level->levelTime;
  EXPECT_EQ(chests[0]->openProgress, 1.0f);
  EXPECT_EQ(level->StockAmount(Game::ResourceKind::Silver), silver + 6) << "both coins picked up, 3 silver each";
  for (const Game::GoalKind kind : {Game::GoalKind::Tree, Game::GoalKind::Silver}) {
    EXPECT_TRUE(Game::GoalsPanel::OfLevel()->GoalOfKind(kind)->IsCompleted()) << static_cast<int32_t>(kind);
  }

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]) << levelTime;
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  const std::string players = testing_support::ReadFile(std::filesystem::path(UserFolder()) / Game::kPlayersFileName);
  Game::PlayersDocument document;
  ASSERT_TRUE(Game::ReadPlayersDocument(players.data(), players.size(), String("players.xml"), document));
  ASSERT_TRUE(document.current);
  EXPECT_EQ(document.current->GetCurrentStats()->levels[Game::LevelSlotForLevel(41)]->rating, 3);
}

}  // namespace
