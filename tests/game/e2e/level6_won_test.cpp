// Level 6 won, end to end: the sample runs headless from the game's own start-up through the
// screen change to level 6, the new-year clearing, on the fake clock at 17 ms steps, from a profile
// that has level 6 open. The campaign's scripted player talks to Santa and skips his speech, then
// presses whatever takes a click while the workers are free (presents, the elf, the box of
// decorations, the Christmas tree three times, the deer, Santa's house and deck), skipping each
// speech, until the level is won with three stars. On the way: the house on the lot beside the box
// ends with its decorations at full alpha, the tree is decorated to its star, and every goal of the
// level is met.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/buildings/build_place.h"
#include "game/characters/npc_dialog.h"
#include "game/characters/santa.h"
#include "game/characters/santa_deer.h"
#include "game/characters/santa_house.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_time.h"
#include "game/objects/box_with_decorations.h"
#include "game/objects/christmas_tree.h"
#include "game/objects/quest_present.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using Game::GoalKind;

class Level6WonTest : public campaign::CampaignPlayer {};

TEST_F(Level6WonTest, SantasQuestsDecorateTheHouseAndTheTreeAndAreWonWithThreeStars) {
  Game::Level* level = BootLevelOpen(6);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);

  const std::vector<Game::Santa*> santas = game_test::ObjectsOn<Game::Santa>(*level);
  const std::vector<Game::Elf*> elves = game_test::ObjectsOn<Game::Elf>(*level);
  const std::vector<Game::BoxWithDecorations*> boxes = game_test::ObjectsOn<Game::BoxWithDecorations>(*level);
  const std::vector<Game::ChristmasTree*> trees = game_test::ObjectsOn<Game::ChristmasTree>(*level);
  const std::vector<Game::SantaDeer*> deer = game_test::ObjectsOn<Game::SantaDeer>(*level);
  const std::vector<Game::SantaHouse*> houses = game_test::ObjectsOn<Game::SantaHouse>(*level);
  const std::vector<Game::SantaSnowdeck*> decks = game_test::ObjectsOn<Game::SantaSnowdeck>(*level);
  const std::vector<Game::QuestPresent*> presents = game_test::ObjectsOn<Game::QuestPresent>(*level);
  ASSERT_EQ(santas.size(), 1u);
  ASSERT_EQ(elves.size(), 1u);
  ASSERT_EQ(boxes.size(), 1u);
  ASSERT_EQ(trees.size(), 1u);
  ASSERT_EQ(deer.size(), 2u);
  ASSERT_EQ(houses.size(), 1u);
  ASSERT_EQ(decks.size(), 1u);
  ASSERT_EQ(presents.size(), 3u);
  Game::BoxWithDecorations& box = *boxes[0];
  Game::ChristmasTree& tree = *trees[0];
  Step(2);
  ASSERT_TRUE(box.buildPlace) << "the lot beside it";
  ASSERT_TRUE(box.building) << "the house on it";
  EXPECT_EQ(box.buildPlace->decorationFactor, 0.0f) << "the level asks for no decorations";
  EXPECT_EQ(elves[0]->acceptsInput, 0) << "locked by Santa";
  EXPECT_EQ(presents[0]->acceptsInput, 0);

  // Each press that ordered work, seen as the target's work starting; held past a present's pick.
  std::vector<Handle<Game::MapObject>> targets;
  const auto hold = [&](Game::MapObject* one) {
    targets.push_back(Handle<Game::MapObject>::FromIndexCounted(one->selfIndex));
  };
  for (Game::MapObject* one : std::vector<Game::MapObject*>{santas[0], elves[0], &box, &tree, houses[0], decks[0]}) {
    hold(one);
  }
  for (Game::MapObject* one : deer) hold(one);
  for (Game::MapObject* one : presents) hold(one);
  std::vector<bool> working(targets.size(), false);
  int32_t presses = 0, skips = 0, treePresses = 0;
  bool closing = false;
  WatchSteps([&] {
    for (size_t i = 0; i < targets.size(); ++i) {
      const bool now = targets[i]->workProgress >= 0.0f;
      if (now && !working[i]) {
        ++presses;
        treePresses += targets[i].Get() == &tree ? 1 : 0;
      }
      working[i] = now;
    }
    const std::vector<Game::NPCDialog*> windows = game_test::ObjectsOn<Game::NPCDialog>(*level);
    const bool nowClosing = !windows.empty() && windows[0]->closing;
    skips += nowClosing && !closing ? 1 : 0;
    closing = nowClosing;
  });
  ASSERT_TRUE(PlayLevel(6, *level));
  const float levelTime = level->levelTime;
  EXPECT_EQ(skips, 2) << "Santa's and the elf's speeches";
  EXPECT_EQ(treePresses, 3);
  EXPECT_EQ(presses, 13) << "Santa, the elf, the box, the tree three times, two deer, house, deck, three presents";
  EXPECT_EQ(box.buildPlace->decorationFactor, 1.0f) << "the house is decorated";
  EXPECT_EQ(tree.stage, Game::ChristmasTree::kDecorated);
  const Game::GoalsPanel& goals = *Game::GoalsPanel::OfLevel();
  for (const GoalKind kind : {GoalKind::TalkSanta, GoalKind::TalkElf, GoalKind::CollectPresent, GoalKind::DecorateBuilding,
                              GoalKind::DecorateChristmasTree, GoalKind::CareDeers, GoalKind::RepairSantaHouse,
                              GoalKind::RepairSantaSnowdeck}) {
    EXPECT_TRUE(goals.GoalOfKind(kind)->IsCompleted()) << static_cast<int>(kind);
  }

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  targets.clear();
  End();
}

}  // namespace
