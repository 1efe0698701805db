// The sample levels' own files cut short: the level either loads (what was read stands, an empty
// layout at worst) or the player goes back to the world map with a line naming the level and the
// reason. Never a crash or a half-loaded level.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/screen_id.h"
#include "game/level/level.h"
#include "game/templates/level_editor.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/objects/family_level.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::HasSubstr;

// Dividing by kCuts + 1 keeps the last cut short of the whole file: a file of 1700 bytes is tried
// at 100, 200 and so on up to 1600. One under 17 bytes would be empty at cut 1.
constexpr int kCuts = 16;

// One file of one level and how much of it is left. The name is a pointer the case does not own,
// so it must point to text that lasts as long as the tests, such as a literal.
struct CutCase {
  int32_t level;
  const char* file;  // its data name; the sample tree stores it in lower case
  int cut;           // 1 .. kCuts: the file keeps cut / (kCuts + 1) of its bytes
  bool family;       // the layout of the level placing the whole family of objects, not the sample's
  // GoogleTest finds this by argument lookup and uses it to show the parameter in a failure, in
  // place of a dump of the struct's bytes.
  friend void PrintTo(const CutCase& c, std::ostream* out) {
    *out << (c.family ? "family " : "") << c.file << " cut " << c.cut;
  }
};

// Turns a data name into the sample tree's form: "Data\settings\Levels\level_01.bin" becomes
// "data/settings/levels/level_01.bin". The cast to unsigned char is needed because tolower is
// undefined for negative values other than EOF.
std::string LowerPath(std::string name) {
  for (char& ch : name) ch = ch == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return name;
}

// Reads in binary so that the byte counts of the cuts are exact. A file that cannot be opened
// gives an empty string, which the test turns into a failure naming the file.
std::string ReadSampleFile(const char* name) {
  std::ifstream in(SampleKit::FullSample().base() / LowerPath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The harness brings the running game and WithParamInterface brings GetParam; TEST_P needs both in
// one fixture.
class LevelFileCutTest : public GameHarness, public testing::WithParamInterface<CutCase> {};

// Boots to the map with the cut file in place, asks for the level and waits for the game to
// settle. Either outcome is accepted, but each has its own checks: a level must be complete and
// run on, a refusal must clean up and say why.
TEST_P(LevelFileCutTest, LoadsOrReturnsToTheMapWithAReason) {
  const CutCase& c = GetParam();
  const std::string whole = c.family ? objects_test::FamilyLayout() : ReadSampleFile(c.file);
  ASSERT_FALSE(whole.empty()) << c.file;
  // Multiplies before dividing, since in whole numbers cut / 17 would be 0 for every case. A file
  // of 1000 bytes at cut 5 keeps 5000 / 17 = 294.
  const std::string cut = whole.substr(0, whole.size() * static_cast<size_t>(c.cut) / (kCuts + 1));
  const game_test::SampleTree base = c.family ? objects_test::FamilySample() : SampleKit::FullSample();
  // A fatal failure inside Boot only returns from Boot, so the wrapper is what stops the test from
  // going on without a game.
  ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleTree(base).File(c.file, cut), BootTo::Screen(Game::ScreenId::Map)));
  Game::gGame->RequestScreen(Game::ScreenId::LevelScreenBase + c.level);
  // Holds for both outcomes: no request is left pending and the fade has ended, whether on the
  // level or back on the map.
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f && Game::gGame->pendingScreen == Game::ScreenId::None; },
                       240, "the level or the map"));
  ASSERT_TRUE(Game::gGame->currentScreen);
  if (Game::gGame->currentScreen->kind == Game::ScreenKind::Level) {
    const auto* level = dynamic_cast<Game::Level*>(Game::gGame->currentScreen.Get());
    ASSERT_NE(level, nullptr);
    // An empty layout is allowed, a missing one is not.
    EXPECT_NE(level->layout, nullptr);
    EXPECT_TRUE(level->timerRunning) << "loaded to the end";
    // Runs the level a little, as damage from a short file may show only once its objects update.
    Step(3);
    return;
  }
  EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::Map);
  // Being back on the map is not enough: the game must also have let go of the level it failed to
  // load.
  EXPECT_FALSE(Game::gGame->levelScreen);
  const std::vector<std::string> errors = LogErrors();
  ASSERT_FALSE(errors.empty());
  // The first error has to be the one naming the screen; later ones are not looked at. The check
  // for an empty list above guards this index.
  EXPECT_THAT(errors[0], HasSubstr("level screen (id " + std::to_string(Game::ScreenId::LevelScreenBase + c.level)));
  EXPECT_THAT(LogLines(), testing::Contains(HasSubstr("Level " + std::to_string(c.level) + " cannot be played")))
      << "the message box, logged when headless";
}

// Crosses each listed file with each cut, 35 x 16 = 560 cases, and adds 16 for the family layout,
// 576 in all. A new row therefore costs 16 boots of the game.
std::vector<CutCase> Cases() {
  const struct {
    int32_t level;
    const char* file;
  } files[] = {{-3, "Data\\settings\\Levels\\level_-3.bin"},
               {-3, "data\\settings\\levels\\level_metadata_-3.bin"},
               {1, "Data\\settings\\Levels\\level_01.bin"},
               {1, "data\\settings\\levels\\level_metadata_01.bin"},
               {1, "Data\\images\\levels\\level_01.map"},
               {20, "Data\\settings\\Levels\\level_20.bin"},
               {21, "Data\\settings\\Levels\\level_21.bin"},
               {22, "data\\settings\\levels\\level_metadata_22.bin"},
               {23, "Data\\images\\levels\\level_23.map"},
               {24, "data\\settings\\levels\\level_metadata_24.bin"},
               {25, "Data\\images\\levels\\level_25.map"},
               {26, "Data\\images\\levels\\level_26.map"},
               {27, "data\\settings\\levels\\level_metadata_27.bin"},
               {28, "Data\\settings\\Levels\\level_28.bin"},
               {29, "Data\\images\\levels\\level_29.map"},
               {30, "data\\settings\\levels\\level_metadata_30.bin"},
               {31, "Data\\settings\\Levels\\level_31.bin"},
               {32, "Data\\settings\\Levels\\level_32.bin"},
               {33, "Data\\settings\\Levels\\level_33.bin"},
               {34, "Data\\settings\\Levels\\level_34.bin"},
               {35, "Data\\settings\\Levels\\level_35.bin"},
               {36, "Data\\settings\\Levels\\level_36.bin"},
               {36, "data\\settings\\levels\\level_metadata_36.bin"},
               {36, "Data\\images\\levels\\level_36.map"},
               {37, "Data\\settings\\Levels\\level_37.bin"},
               {37, "data\\settings\\levels\\level_metadata_37.bin"},
               {37, "Data\\images\\levels\\level_37.map"},
               {38, "Data\\settings\\Levels\\level_38.bin"},
               {39, "Data\\settings\\Levels\\level_39.bin"},
               {40, "Data\\settings\\Levels\\level_40.bin"},
               {40, "data\\settings\\levels\\level_metadata_40.bin"},
               {40, "Data\\images\\levels\\level_40.map"},
               {42, "Data\\settings\\Levels\\level_42.bin"},
               {43, "Data\\settings\\Levels\\level_43.bin"},
               {44, "Data\\settings\\Levels\\level_44.bin"}};
  std::vector<CutCase> cases;
  for (const auto& f : files) {
    for (int cut = 1; cut <= kCuts; ++cut) cases.push_back({f.level, f.file, cut, false});
  }
  for (int cut = 1; cut <= kCuts; ++cut) {
    cases.push_back({objects_test::kFamilyLevel, objects_test::kFirstLevelLayout, cut, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, LevelFileCutTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<CutCase>& info) {
                           // Test names must be unique and may hold no slashes, dots or minus
                           // signs, so only letters and digits are kept: level_01.bin at cut 5
                           // ends in "level01binCut5". The prefix keeps a family case apart from a
                           // sample case with the same file and cut. As the minus is lost,
                           // level_-3.bin and a level_3.bin would clash.
                           std::string name = info.param.family ? "Family" : "";
                           for (const char ch : std::string(info.param.file)) {
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           }
                           return name + "Cut" + std::to_string(info.param.cut);
                         });

}  // namespace
