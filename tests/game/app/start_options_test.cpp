// The command line of a start: its options read, a level opened at its briefing with the profiles
// on disk left alone (or saved when asked), and a level that cannot be opened refused at the start
// with a line that says why.
#include "game/app/start_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/players_file.h"
#include "tests/game/harness/game_harness.h"
#include "tests/support/game_process.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using game_test::SampleKit;
using testing::HasSubstr;

TEST(StartOptions, TheCommandLineIsReadOrRefusedWithWhatIsWrong) {
  struct Case {
    std::vector<const char*> args;
    const char* wrong;  // "" when understood
    std::optional<int32_t> level;
    bool save;
    bool help;
  };
  const Case cases[] = {
      {{}, "", std::nullopt, false, false},
      {{"--level", "17"}, "", 17, false, false},
      {{"--level=-2"}, "", -2, false, false},
      {{"--level", "42", "--save"}, "", 42, true, false},
      {{"--save", "--level", "3"}, "", 3, true, false},
      {{"--help"}, "", std::nullopt, false, true},
      {{"--level"}, "--level needs a level number", std::nullopt, false, false},
      {{"--level", "seven"}, "--level needs a level number, not \"seven\"", std::nullopt, false, false},
      {{"--level", "7x"}, "--level needs a level number, not \"7x\"", std::nullopt, false, false},
      {{"--level", "99999999999"}, "--level needs a level number, not \"99999999999\"", std::nullopt, false, false},
      {{"--level", "1", "--level", "2"}, "--level is given twice", std::nullopt, false, false},
      {{"--save"}, "--save is only for a level opened with --level", std::nullopt, false, false},
      {{"-psn_0_1"}, "unknown option \"-psn_0_1\"", std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    Game::StartOptions options;
    options.level = 555;  // left as it was on a refusal
    EXPECT_EQ(Game::ParseStartOptions(c.args, options), c.wrong);
    if (c.wrong[0] != '\0') {
      EXPECT_EQ(options.level, 555);
      continue;
    }
    EXPECT_EQ(options.level, c.level);
    EXPECT_EQ(options.saveProgress, c.save);
    EXPECT_EQ(options.help, c.help);
  }
  EXPECT_THAT(Game::StartOptionsUsage("kq"), testing::StartsWith("usage: kq [--level N [--save]]\n"));
}

class StartAtLevel : public game_test::GameHarness {
 protected:
  void TearDown() override {
    GameHarness::TearDown();
    Game::SetStartOptions({});
  }
  static void OpenLevel(int32_t level, bool save = false) {
    Game::StartOptions options;
    options.level = level;
    options.saveProgress = save;
    Game::SetStartOptions(options);
  }
  std::string PlayersOnDisk() const {
    return testing_support::ReadFile(fs::path(UserFolder()) / Game::kPlayersFileName);
  }
};

// A level the profile has not opened yet starts at its briefing, and leads into the level; the
// profiles are never written in that run, not even at the shut-down, unless --save asks for it.
TEST_F(StartAtLevel, ALockedLevelStartsAtItsBriefingAndThePlayersFileStaysAsItWas) {
  const std::string profiles = testing_support::ReadFile(testing_support::FixturePath("players/text/players.xml"));
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save ? "--save" : "without --save");
    PutUserFile(Game::kPlayersFileName, profiles);
    OpenLevel(12, save);
    Boot(SampleKit::FullSample());
    ASSERT_TRUE(Game::gGame->currentScreen);
    EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::Briefing) << "no logos, no menus first";
    Game::gGame->RequestScreen(12 + 100);
    ASSERT_TRUE(RunUntil([] { return Game::gGame->levelScreen && Game::gGame->fade < 0.0f; }, 300, "level 12"));
    EXPECT_TRUE(Game::gGame->SavePlayers());
    Stop();
    if (save) {
      EXPECT_NE(PlayersOnDisk(), profiles) << "--save: the profiles are written as in any start";
    } else {
      EXPECT_EQ(PlayersOnDisk(), profiles);
      EXPECT_THAT(LogLines(), testing::Contains(HasSubstr("players.xml is left as it is")));
    }
    End();
  }
}

// A level that cannot be opened ends the start in one line that names the level and the reason,
// with status 1, before any screen; the profiles stay as they were.
TEST_F(StartAtLevel, ALevelThatCannotBeOpenedEndsTheStartWithTheReason) {
  const struct {
    int32_t level;
    const char* without;  // a file the tree lacks, or null
    const char* reason;
  } cases[] = {
      {99, nullptr, "there is no level 99 (the tutorial is -3 to -1 and the campaign runs from 1 to 44)"},
      {0, nullptr, "there is no level 0 (the tutorial is -3 to -1 and the campaign runs from 1 to 44)"},
      {-4, nullptr, "there is no level -4 (the tutorial is -3 to -1 and the campaign runs from 1 to 44)"},
      {2147483647, nullptr, "there is no level 2147483647 (the tutorial is -3 to -1"},
      {5, "Data\\settings\\Levels\\level_05.bin", "its level file \"Data\\settings\\Levels\\level_05.bin\" is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    PutUserFile(Game::kPlayersFileName, "<players/>");
    OpenLevel(c.level);
    samplekit::SampleTree tree = SampleKit::FullSample();
    if (c.without) tree.Without(c.without);
    EXPECT_EQ(RunProgram(tree), 1);
    const std::vector<std::string> errors = LogErrors();
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(LogLines());
    EXPECT_THAT(errors[0], HasSubstr("--level " + std::to_string(c.level) + ": the level cannot be opened: "));
    EXPECT_THAT(errors[0], HasSubstr(c.reason));
    EXPECT_EQ(PlayersOnDisk(), "<players/>");
    TearDown();
  }
}

// The real program, started from a terminal with a level that does not exist: standard error
// says so in a line of its own, in the player's words, with the levels there are; status 1.
TEST(StartAtLevelProgram, ALevelThatDoesNotExistIsToldOnStandardErrorWithTheLevelsThatDo) {
  for (const char* level : {"99", "0"}) {
    SCOPED_TRACE(level);
    testing_support::TempDir root;
    testing_support::LinkSampleProgram((root.path() / "program").string(), false);
    const testing_support::GameFolders folders{(root.path() / "program").string(), (root.path() / "data").string(),
                                               (root.path() / "state").string(), root.str()};
    testing_support::GameProcess game(folders, (root.path() / "stderr.txt").string(), {}, {"--level", level});
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.WaitForExit(30000), 1);
    const std::string said = "\nLevel " + std::string(level) + " cannot be opened: there is no level " + level +
                             " (the tutorial is -3 to -1 and the campaign runs from 1 to 44).\n";
    EXPECT_THAT("\n" + game.Log(), HasSubstr(said));
  }
}

}  // namespace
