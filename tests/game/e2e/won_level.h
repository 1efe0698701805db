#pragma once
// What the won-level tests share: a profile that has one level open, and the level's result dialog
// once it has landed and counted.
//
//   class Level16WonTest : public won_level::WonLevelTest {};
//   PutUserFile(Game::kPlayersFileName, ProfileWithLevelOpen(16));
//   ...
//   Game::LevelCompletedDialog* dialog = ResultDialog(*level);

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/app/levels_info.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_manager.h"
#include "tests/game/harness/game_harness.h"

namespace won_level {

class WonLevelTest : public game_test::GameHarness {
 protected:
  // One normal-mode profile, current, with level -3 won and level n open.
  static std::string ProfileWithLevelOpen(int32_t n) {
    return "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\">"
           "<normalstats expirience=\"0\" level_rating_0=\"3\" level_rating_" +
           std::to_string(Game::LevelSlotForLevel(n)) + "=\"0\"/></player></players>";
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
