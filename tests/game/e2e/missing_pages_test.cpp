// The sample without one picture page whose description file is there: a level's ground, the
// geysers' sheet, the world map's background, a decoration sheet, a briefing picture. The screen
// that shows it comes up and runs on, one log line names the page, and nothing the player is
// shown names a path of the data tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/app/screen_id.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::SampleKit;

struct MissingPage {
  const char* page;    // left out of the sample
  int32_t screen;      // the screen that draws it
  int32_t level;       // the level whose slot the profile opens
  Game::ScreenKind kind;  // the screen the game is on afterwards
};

std::string ProfileWithOpen(int32_t level) {
  return "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\">"
         "<normalstats expirience=\"0\" level_rating_0=\"3\" level_rating_" +
         std::to_string(Game::LevelSlotForLevel(level)) + "=\"0\"/></player></players>";
}

std::string PageCaseName(const testing::TestParamInfo<MissingPage>& info) {
  static const char* const kNames[] = {"Ground", "Geysers", "MapBackground", "Decorations", "Briefing"};
  return kNames[info.index];
}

class MissingPages : public game_test::GameHarness, public testing::WithParamInterface<MissingPage> {};

TEST_P(MissingPages, TheScreenRunsOnWithoutThePictureAndOneLineNamesThePage) {
  const MissingPage& m = GetParam();
  PutUserFile(Game::kPlayersFileName, ProfileWithOpen(m.level));
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample().Without(m.page), BootTo::Screen(m.screen)));
  // Drawn and hit-tested over and over: the pointer goes over the whole view.
  for (int i = 0; i < 60; ++i) {
    Move(17 * i % 1024, 13 * i % 768);
    ASSERT_NO_FATAL_FAILURE(Step());
  }
  ASSERT_TRUE(Game::gGame->currentScreen);
  EXPECT_EQ(Game::gGame->currentScreen->kind, m.kind);

  std::string page = m.page;
  page = page.substr(page.find_last_of('/') + 1);
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) { return line.find(page) != std::string::npos; }),
            1)
      << testing::PrintToString(lines);
  for (const std::string& line : lines) {
    if (line.starts_with("window: message box")) {
      EXPECT_THAT(line, testing::Not(testing::ContainsRegex("data[\\\\/]"))) << "the player is shown a path";
    }
  }
  End();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, MissingPages,
    testing::Values(MissingPage{"data/images/levels/level_30/ground_00.png", 130, 30, Game::ScreenKind::Level},
                    MissingPage{"data/images/geyser/geyser_00.png", 104, 4, Game::ScreenKind::Level},
                    MissingPage{"data/images/map/background_00.png", Game::ScreenId::Map, 1, Game::ScreenKind::Map},
                    MissingPage{"data/images/objects/decorations/scenery_00.png", 116, 16,
                                Game::ScreenKind::Level},
                    MissingPage{"data/images/levels/level_30/briefing_00.png", 30, 30, Game::ScreenKind::Briefing}),
    PageCaseName);

}  // namespace
