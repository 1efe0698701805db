// Level 9 won, end to end: the sample runs headless from the game's own start-up through the
// screen change to level 9, the stolen chest, on the fake clock at 17 ms steps, from a profile that
// has level 9 open, played by the campaign's scripted player. The opening comic shows once the level
// timer passes 0.5 s and the player closes it (and every comic after it) by its "skip" button. It
// presses the fallen tree before Loki's pocket; once the workers can reach him, Loki teleports over
// his three escape points and is gone, the ground shakes, the stone lands on the chest (goal 115),
// the player presses the broken chest, and after its comic picks up the ring that jumps out (goal
// 114). On the southern road it presses the halfling; the talk and its comic give goal 113 and free
// the road. Three stars.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/characters/loki33.h"
#include "game/characters/loki38.h"
#include "game/characters/npc_dialog.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_time.h"
#include "game/objects/road_woods.h"
#include "game/objects/stone_fall.h"
#include "game/objects/treasure.h"
#include "presentation/map_grid.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class Level09WonTest : public campaign::CampaignPlayer {};

TEST_F(Level09WonTest, TheChaseBreaksTheChestForItsRingAndTheHalflingTalksForThreeStars) {
  Game::Level* level = BootLevelOpen(9);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);

  const std::vector<Game::Loki33*> lokis = game_test::ObjectsOn<Game::Loki33>(*level);
  const std::vector<Game::Loki38*> halflings = game_test::ObjectsOn<Game::Loki38>(*level);
  const std::vector<Game::BrokenChest33*> chests = game_test::ObjectsOn<Game::BrokenChest33>(*level);
  const std::vector<Game::StoneFall*> stones = game_test::ObjectsOn<Game::StoneFall>(*level);
  const std::vector<Game::RoadWoods*> woods = game_test::ObjectsOn<Game::RoadWoods>(*level);
  ASSERT_EQ(lokis.size(), 1u);
  ASSERT_EQ(halflings.size(), 1u);
  ASSERT_EQ(chests.size(), 1u);
  ASSERT_EQ(stones.size(), 1u);
  ASSERT_EQ(woods.size(), 1u);
  // Held, so that it can be looked for on the level once it has been cleared away.
  Handle<Game::MapObject> tree = Handle<Game::MapObject>::FromIndexCounted(woods[0]->selfIndex);
  Game::Loki33& loki = *lokis[0];
  Game::Loki38& halfling = *halflings[0];
  Game::BrokenChest33& chest = *chests[0];
  Game::StoneFall& stone = *stones[0];
  const Game::GoalsPanel& goals = *Game::GoalsPanel::OfLevel();
  Handle<Game::GoalItem> chestBack = goals.GoalOfKind(Game::GoalKind::BringChestBack);
  Handle<Game::GoalItem> ring = goals.GoalOfKind(Game::GoalKind::FindRingInChest);
  Handle<Game::GoalItem> talk = goals.GoalOfKind(Game::GoalKind::SpeakWithHalfling);
  ASSERT_TRUE(chestBack && ring && talk);
  // A cell inside the south-west pocket behind the halfling.
  const int32_t pocketCell = 65 * kGridColumns + 32;
  const auto pocketOpen = [&] { return (level->levelMap->cellFlags[pocketCell] & kCellReachable) != 0; };
  Step();
  EXPECT_FALSE(pocketOpen()) << "the halfling blocks the gap";
  EXPECT_EQ(halfling.reachable, 1);

  float firstComicAt = -1.0f, landedAt = -1.0f, chestBackAt = -1.0f;
  int32_t comics = 0, presses = 0, escapes = 0, escapeIndex = loki.escapeIndex;
  bool teleportedEarly = false, chestCountedEarly = false, closing = false;
  const std::vector<Game::MapObject*> pressed = {tree.Get(), &chest, &halfling};
  std::vector<bool> working(pressed.size(), false);
  WatchSteps([&] {
    const std::vector<Game::NPCDialog*> windows = game_test::ObjectsOn<Game::NPCDialog>(*level);
    if (firstComicAt < 0.0f && !windows.empty() && windows[0]->Appear == 1.0f) firstComicAt = level->levelTime;
    const bool nowClosing = !windows.empty() && windows[0]->closing;
    comics += nowClosing && !closing ? 1 : 0;
    closing = nowClosing;
    for (size_t i = 0; i < pressed.size(); ++i) {
      const bool now = pressed[i]->workProgress >= 0.0f;
      presses += now && !working[i] ? 1 : 0;
      working[i] = now;
    }
    escapes += loki.escapeIndex != escapeIndex ? 1 : 0;
    escapeIndex = loki.escapeIndex;
    teleportedEarly = teleportedEarly || (loki.escapeIndex > 0 && level->objects.IndexOf(tree) >= 0);
    if (landedAt < 0.0f && stone.bounces >= 1) landedAt = level->levelTime;
    if (chestBackAt < 0.0f && chestBack->Progress() > 0) chestBackAt = level->levelTime;
    chestCountedEarly = chestCountedEarly || (chestBack->Progress() > 0 && stone.bounces == 0);
  });
  ASSERT_TRUE(PlayLevel(9, *level));
  const float levelTime = level->levelTime;
  EXPECT_GT(firstComicAt, 0.5f) << "the opening comic after 0.5 s";
  EXPECT_EQ(comics, 3) << "the theft, the broken chest, the halfling";
  EXPECT_EQ(presses, 3) << "the tree, the chest, the halfling";
  EXPECT_FALSE(teleportedEarly) << "not while the tree closes his pocket";
  EXPECT_EQ(escapes, 3);
  EXPECT_EQ(loki.present, 0);
  EXPECT_FALSE(chestCountedEarly);
  EXPECT_NEAR(chestBackAt, landedAt, 0.02f) << "goal 115 at the stone's landing (its step or the next)";
  EXPECT_TRUE(chestBack->IsCompleted());
  EXPECT_TRUE(ring->IsCompleted());
  EXPECT_TRUE(talk->IsCompleted());
  EXPECT_TRUE(pocketOpen()) << "the halfling's road is free";

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  chestBack = ring = talk = nullptr;
  tree = nullptr;
  End();
}

// The opening comic left alone: the window stays open while its pages turn by themselves and closes
// only once the comic has played to its end, each step of the game's loop counting its time once.
TEST_F(Level09WonTest, TheOpeningComicLeftAlonePlaysEveryPageBeforeTheWindowCloses) {
  Game::Level* level = BootLevelOpen(9);
  ASSERT_NE(level, nullptr);
  Game::NPCDialog* window = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        const std::vector<Game::NPCDialog*> windows = game_test::ObjectsOn<Game::NPCDialog>(*level);
        window = windows.empty() ? nullptr : windows[0];
        return window != nullptr;
      },
      600, "the opening comic"));
  const float endTime = window->comic->endTime;
  ASSERT_GT(endTime, 5.0f) << "a comic of more than one page";
  int steps = 0;
  while (!window->closing && steps < 3000) {
    Step();
    ++steps;
  }
  const float open = static_cast<float>(steps) * static_cast<float>(kStepMs) / 1000.0f;
  EXPECT_GE(open, endTime - 0.05f) << "closed after " << open << " s of a " << endTime << " s comic";
  EXPECT_LE(open, endTime + 0.5f);
  End();
}

}  // namespace
