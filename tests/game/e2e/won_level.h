#pragma once
// What the won-level tests share: a profile that has one level open, and the level's result dialog
// once it has landed and counted.
//
//   class Level16WonTest : public won_level::WonLevelTest {};
//   PutUserFile(Game::kPlayersFileName, ProfileWithLevelOpen(16));
//   ...
//   Game::LevelCompletedDialog* dialog = ResultDialog(*level);

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/characters/npc.h"
#include "game/characters/npc_dialog.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/bridge.h"
#include "game/objects/quest_flowers.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_time.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace won_level {

class WonLevelTest : public game_test::GameHarness {
 protected:
  // One normal-mode profile, current, with level -3 won and level n open.
  static std::string ProfileWithLevelOpen(int32_t n) {
    return "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\">"
           "<normalstats expirience=\"0\" level_rating_0=\"3\" level_rating_" +
           std::to_string(Game::LevelSlotForLevel(n)) + "=\"0\"/></player></players>";
  }
  // The full sample booted into level n from a profile that has it open: the level, or none (a
  // failure added) when it did not load.
  Game::Level* BootLevelOpen(int32_t n) {
    PutUserFile(Game::kPlayersFileName, ProfileWithLevelOpen(n));
    Boot(game_test::SampleKit::FullSample(), game_test::BootTo::Level(n));
    if (HasFatalFailure()) return nullptr;
    auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
    if (!level) {
      ADD_FAILURE() << "level " << n << " did not load";
      return nullptr;
    }
    EXPECT_EQ(level->levelNumber, n);
    return level;
  }
  // The level's star limits in the current mode.
  static Game::StarLimits LimitsOf(const Game::Level& level) {
    return Game::StarLimitsOf(Game::gGame->levelsInfo.At(level.levelIndex), Game::CurrentGameMode());
  }
  // The won level's dialog shows three stars within the first star time, and nothing was logged
  // as an error.
  void ExpectThreeStars(Game::Level& level) {
    const float levelTime = level.levelTime;
    Game::LevelCompletedDialog* dialog = ResultDialog(level);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->stars, 3) << "level time " << levelTime << ", three stars up to " << LimitsOf(level)[0];
    EXPECT_LT(levelTime, LimitsOf(level)[0]) << levelTime;
    EXPECT_THAT(LogErrors(), testing::IsEmpty());
  }
  // Every goal of `kinds` is completed on the level being played.
  static void ExpectGoalsDone(std::initializer_list<Game::GoalKind> kinds) {
    for (const Game::GoalKind kind : kinds) {
      EXPECT_TRUE(Game::GoalsPanel::OfLevel()->GoalOfKind(kind)->IsCompleted()) << static_cast<int32_t>(kind);
    }
  }
  // A click on the middle of the object, the pointer moved there first.
  void ClickOn(const Game::GameObject& object) {
    const int x = static_cast<int>(object.x + object.width / 2), y = static_cast<int>(object.y + object.height / 2);
    Move(x, y);
    Click(x, y);
  }
  // A level's quests played by scripted clicks until `done` answers true, within `limit` frames:
  // a speech comic that opens is skipped by its button once shown; otherwise, whenever no work is
  // under way, the script clicks the first of `targets` (asked anew each time) that takes a click,
  // can be reached and has no work ordered. Whether `done` came true.
  bool PlayQuests(Game::Level& level, const std::function<bool()>& done,
                  const std::function<std::vector<Game::MapObject*>()>& targets, int32_t limit) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      const std::vector<Game::NPCDialog*> windows = game_test::ObjectsOn<Game::NPCDialog>(level);
      if (!windows.empty()) {
        if (windows[0]->Appear == 1.0f && !windows[0]->closing) ClickOn(*windows[0]->skipButton);
      } else if (level.workerTasks->queue.IsEmpty() && level.workerTasks->inProgress.IsEmpty()) {
        for (Game::MapObject* target : targets()) {
          if (!target->acceptsInput || !target->reachable || target->workProgress >= 0.0f) continue;
          ClickOn(*target);
          break;
        }
      }
      Step();
      if (HasFatalFailure()) return false;
    }
    return done();
  }
  // The story characters' quests of the level played to their end: the characters that have
  // something to say, the fences not being repaired and the quest flowers are clicked, until every
  // goal of `kinds` is completed.
  bool PlayStoryQuests(Game::Level& level, std::initializer_list<Game::GoalKind> kinds, int32_t limit = 12000) {
    const auto done = [&] {
      for (const Game::GoalKind kind : kinds) {
        if (!Game::GoalsPanel::OfLevel()->GoalOfKind(kind)->IsCompleted()) return false;
      }
      return true;
    };
    const auto targets = [&] {
      std::vector<Game::MapObject*> found;
      for (Game::NPC* character : game_test::ObjectsOn<Game::NPC>(level)) {
        if (character->questAvailable) found.push_back(character);
      }
      for (Game::Bridge* fence : game_test::ObjectsOn<Game::Bridge>(level)) {
        if (fence->IsFence() && fence->repairProgress == 0.0f) found.push_back(fence);
      }
      for (Game::QuestFlowers* flowers : game_test::ObjectsOn<Game::QuestFlowers>(level)) found.push_back(flowers);
      return found;
    };
    return PlayQuests(level, done, targets, limit);
  }

  // The won level's result dialog once it has landed and its fanfare played; null (with a failure)
  // when it does not within 1000 frames.
  Game::LevelCompletedDialog* ResultDialog(Game::Level& level) {
    Game::LevelCompletedDialog* dialog = nullptr;
    const bool landed = RunUntil(
        [&] {
          auto* completion = dynamic_cast<Game::LevelCompletedManager*>(level.completion.Get());
          dialog = completion ? completion->dialog.Get() : nullptr;
          return dialog && dialog->landed && dialog->fanfarePlayed;
        },
        1000, "the dialog landed and counted");
    return landed ? dialog : nullptr;
  }
};

}  // namespace won_level
