// Level 6 won, end to end: the sample runs headless from the game's own start-up through the
// screen change to level 6, the new-year clearing, on the fake clock at 17 ms steps, from a profile
// that has level 6 open. The script talks to Santa and skips his speech, then presses whatever takes
// a click and has no work under way (presents, the elf, the box of decorations, the Christmas tree
// three times, the deer, Santa's house and deck), skipping each speech, until the level is won with
// three stars. On the way: the house on the lot beside the box ends with its decorations at full
// alpha, the tree is decorated to its star, and every goal of the level is met.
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
#include "tests/game/e2e/won_level.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;
using Game::GoalKind;

class Level6WonTest : public won_level::WonLevelTest {
 protected:
  // The open speech window of the current screen; null without one.
  static Game::NPCDialog* Window() {
    Game::GameScreen* screen = Game::gGame ? Game::gGame->currentScreen.Get() : nullptr;
    if (!screen) return nullptr;
    const std::vector<Game::NPCDialog*> windows = game_test::ObjectsOn<Game::NPCDialog>(*screen);
    return windows.empty() ? nullptr : windows[0];
  }
};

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

  std::vector<Game::MapObject*> targets = {santas[0], elves[0], &box, &tree, houses[0], decks[0]};
  for (Game::MapObject* one : deer) targets.push_back(one);
  for (Game::MapObject* one : presents) targets.push_back(one);
  const auto busy = [&] {
    return !level->workerTasks->queue.IsEmpty() || !level->druidTasks->queue.IsEmpty();
  };
  const auto won = [level] { return static_cast<bool>(level->completion); };
  int32_t presses = 0, skips = 0, treePresses = 0;
  for (int step = 0; step < 30000 && !won(); ++step) {
    if (Game::NPCDialog* window = Window(); window && window->Appear == 1.0f && window->skipButton) {
      const Game::Button& skip = *window->skipButton;
      Move(static_cast<int>(skip.x + skip.width / 2), static_cast<int>(skip.y + skip.height / 2));
      Click(static_cast<int>(skip.x + skip.width / 2), static_cast<int>(skip.y + skip.height / 2));
      ++skips;
    } else if (!Window() && !busy()) {
      for (Game::MapObject* target : targets) {
        if (!target->acceptsInput || !target->reachable || target->workProgress >= 0.0f) continue;
        ClickOn(*target);
        if (target->workProgress < 0.0f) continue;  // refused: the next one
        ++presses;
        treePresses += target == &tree ? 1 : 0;
        break;
      }
    }
    Step();
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_TRUE(won()) << "level 6 was not won; the level time is " << level->levelTime;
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
  End();
}

}  // namespace
