// The game's start and end as the engine drives them: GameInit with the data load and
// Game::Game::Initialize, GameDone with the destructor and the shut-down.

#include "game/app/game_start.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "data/directory_info.h"
#include "engine/app/window_state.h"
#include "engine/graphics/gr_device.h"
#include "engine/sound/sound_lib.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/app/program_icon.h"
#include "game/effects/spline.h"
#include "game/templates/editor_registry.h"
#include "game/templates/type_ids.h"
#include "presentation/game_sound.h"
#include "presentation/particle_file_cache.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/goal_kind_names.h"
#include "tests/game/harness/game_harness.h"
#include "tests/support/gfx_test_support.h"
#include "tests/support/test_support.h"
#include "tools/odswriter/ods_writer.h"

namespace {

namespace fs = std::filesystem;
using game_test::GameHarness;
using game_test::SampleKit;
using game_test::SampleTree;
using testing::ElementsAre;
using testing::IsEmpty;

using GameStart = GameHarness;

constexpr int kMusicGroup = 1, kEffectsGroup = 0;
constexpr int kFadeInSteps = 2000 / 17 + 1;  // the menu music fades in over two seconds

TEST_F(GameStart, WithoutProfilesTheGameStartsFullScreenOnTheSplashWithTheMenuMusic) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal()));
  const Game::Game& game = *Game::gGame;

  EXPECT_FALSE(game.currentPlayer);
  EXPECT_EQ(game.players.Count(), 0);
  EXPECT_TRUE(Game::gAppState->fullScreen) << "full screen asked for";
  int width = 0, height = 0, depth = 0, fullScreen = 0;
  grGetVideoMode(&width, &height, &depth, &fullScreen);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  EXPECT_EQ(fullScreen, 1) << "the first request applies at once";

  ASSERT_NE(gSoundManager, nullptr);
  EXPECT_EQ(gSoundManager->musicVolume, 0.5f);
  EXPECT_EQ(gSoundManager->effectsVolume, 1.0f);
  EXPECT_EQ(sndGetGroupVolume(kEffectsGroup), 1.0f);

  EXPECT_EQ(appState().cursorFile, "data\\images\\cursor.cur");
  EXPECT_THAT(Game::gAppState->typedCodes,
              ElementsAre(String("qkbtcoinsx"), String("pldrwyzu"), String("hqfrzopnmet"), String("brjxeclpt")));
  ASSERT_TRUE(game.defaultFont);
  EXPECT_EQ(game.defaultFont.Get(), GetFont("Data\\Fonts\\font.font").Get());

  ASSERT_TRUE(game.currentScreen);
  EXPECT_EQ(game.currentScreen->kind, Game::ScreenKind::Splash);
  EXPECT_EQ(game.heldScreen, game.currentScreen);
  EXPECT_EQ(game.fade, -1.0f) << "no fade";
  EXPECT_EQ(game.pendingScreen, Game::ScreenId::None);
  EXPECT_FALSE(game.levelScreen);

  ASSERT_TRUE(game.ambientSound);
  EXPECT_TRUE(game.ambientSound->menuMode);
  ASSERT_TRUE(game.ambientSound->music);
  EXPECT_TRUE(game.ambientSound->music->IsPlaying());
  ASSERT_EQ(gMusicCache->Count(), 1);
  EXPECT_EQ(gMusicCache->EntryAt(0).key, "data\\music\\music1.ogg");
  Step(kFadeInSteps);
  EXPECT_FLOAT_EQ(sndGetGroupVolume(kMusicGroup), 0.5f) << "the menu music at the volume of no profile";

  EXPECT_NE(appState().bigIcon, nullptr) << "icon 102";
  EXPECT_EQ(GoalKindNames->Count(), 124);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(GameStart, TheCurrentProfileChoosesTheWindowAndTheVolumesAndShutDownSavesTheModeInForce) {
  PutUserFile("players.xml", testing_support::ReadFile(testing_support::FixturePath("players/text/players.xml")));
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal()));
  ASSERT_TRUE(Game::gGame->currentPlayer);
  int width = 0, height = 0, depth = 0, fullScreen = 1;
  grGetVideoMode(&width, &height, &depth, &fullScreen);
  EXPECT_EQ(fullScreen, 0) << "the profile's full-screen flag is off";
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(gSoundManager->musicVolume, 0.25f);
  EXPECT_EQ(gSoundManager->effectsVolume, 0.75f);
  EXPECT_EQ(sndGetGroupVolume(kEffectsGroup), 0.75f);

  Key(13, true);  // Alt+Enter: full screen from the next frame on
  Step();
  grGetVideoMode(&width, &height, &depth, &fullScreen);
  EXPECT_EQ(fullScreen, 1);
  Stop();
  const std::string saved = testing_support::ReadFile(fs::path(UserFolder()) / "players.xml");
  ASSERT_TRUE(saved.starts_with("BIN")) << "rewritten by the game";
  Game::PlayersDocument document;
  ASSERT_TRUE(Game::ReadPlayersDocument(saved.data(), saved.size(), String("players.xml"), document));
  ASSERT_EQ(document.players.Count(), 2);
  ASSERT_TRUE(document.current);
  EXPECT_TRUE(document.current->fullScreen) << "the mode in force went into the current profile";
}

TEST_F(GameStart, StartUpMadeItsObjectsFromSerialOneOnAndTheNextTakesTheFollowingNumber) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal()));
  std::vector<int32_t> serials;
  for (int32_t i = 1; i < HandleTable::kSlotCount; ++i) {
    if (const auto* object = dynamic_cast<const Game::GameObject*>(HandleTable::Object(i))) {
      serials.push_back(object->creationSerial);
    }
  }
  std::sort(serials.begin(), serials.end());
  const int32_t next = Game::gGame->creationSerial;
  ASSERT_FALSE(serials.empty()) << "the ambient sound manager at least";
  ASSERT_EQ(static_cast<int32_t>(serials.size()), next - 1);
  for (size_t i = 0; i < serials.size(); ++i) EXPECT_EQ(serials[i], static_cast<int32_t>(i) + 1);

  const Handle<Game::GameObject> first = Create<Game::GameObject>();
  const Handle<Game::GameObject> second = Create<Game::GameObject>();
  EXPECT_EQ(first->creationSerial, next);
  EXPECT_EQ(second->creationSerial, next + 1);
  EXPECT_EQ(Game::gGame->creationSerial, next + 2);
}

std::vector<MetadataNative::IntPoint> PointsOf(const Game::Spline& spline) {
  const Array<MetadataNative::IntPoint>& points = spline.Points();
  return {points.begin(), points.end()};
}

TEST_F(GameStart, TheSixSplinesAreReadInIndexOrder) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal()));
  const Game::Game& game = *Game::gGame;
  ASSERT_EQ(game.splines.Count(), 6);
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(Game::kFixedSplines[i]);
    const Handle<Game::Spline> expected = Game::Spline::CreateFromFile(Game::kFixedSplines[i]);
    ASSERT_TRUE(game.splines[i]);
    ASSERT_GT(expected->PointCount(), 0);
    EXPECT_EQ(PointsOf(*game.splines[i]), PointsOf(*expected));
    EXPECT_EQ(game.splines[i]->TotalLength(), expected->TotalLength());
  }
  EXPECT_NE(PointsOf(*game.splines[3]), PointsOf(*game.splines[4])) << "the sample's paths differ";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(GameStart, AMissingSplineIsLoggedAndStaysInItsPlaceEmpty) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal().Without("data\\splines\\star_path.xml")));
  ASSERT_EQ(Game::gGame->splines.Count(), 6);
  EXPECT_EQ(Game::gGame->splines[3]->PointCount(), 0);
  EXPECT_EQ(Game::gGame->splines[4]->PointCount(), 4);
  ASSERT_EQ(LogErrors().size(), 1u);
  EXPECT_THAT(LogErrors()[0], testing::HasSubstr("star_path.xml"));
}

// Without a template file every level would stand empty: the start goes on and says so.
TEST_F(GameStart, AMissingTemplateFileIsLoggedAndTheStartGoesOn) {
  for (const char* file : {"Data\\settings\\editors.bin", "Data\\settings\\texts.bin", "Data\\settings\\objects.bin"}) {
    SCOPED_TRACE(file);
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal().Without(file)));
    EXPECT_THAT(LogErrors(), ElementsAre(testing::HasSubstr(std::string(file) + " is missing")));
    End();
  }
}

// The data tree's list: files of a folder before its sub-folders', depth first, the extension exact.
constexpr const char* kListedTree = R"(<directories>
  <directory name="data">
    <file name="a.anm2"/> <file name="X.ANM2"/> <file name="b.pyro"/>
    <directory name="comics">
      <file name="01_01.anm2"/> <file name="01_01.apl"/>
      <directory name="deep"><file name="d.anm2"/><file name="e.pyro"/></directory>
    </directory>
    <directory name="particles"><file name="c.pyro"/><file name="c.pyro.bak"/><file name="f.anm2"/></directory>
    <file name="z.anm2"/> <file name="Y.Pyro"/>
  </directory>
</directories>)";

TEST_F(GameStart, TheAnimationAndParticleFilesOfTheTreeAreListedFolderByFolderDepthFirst) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::Minimal().File("data\\directories.xml", kListedTree)));
  EXPECT_THAT(Game::gGame->anm2Files, ElementsAre(String("a.anm2"), String("z.anm2"), String("01_01.anm2"),
                                                  String("d.anm2"), String("f.anm2")));
  Array<String> pyro;
  Game::Game::CollectPyroFiles(DirectoryInfo::GetTree(), pyro);
  EXPECT_THAT(pyro, ElementsAre(String("b.pyro"), String("e.pyro"), String("c.pyro")));
  // The catalogue made one editable-effect template of each, none of "Y.Pyro".
  for (const char* title : {"b", "e", "c"}) {
    EXPECT_NE(Game::TheEditorRegistry().FindEditor(std::string("Objects\\Particles\\Edit\\") + title), nullptr) << title;
  }
  EXPECT_EQ(Game::TheEditorRegistry().FindEditor("Objects\\Particles\\Edit\\Y"), nullptr);
}

// The sample campaign's eight particle effects become editable-effect templates at start-up.
TEST_F(GameStart, TheSampleEffectsBecomeEditableEffectTemplates) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  for (const char* title : {"bonus_available", "build_dust", "build_dust_small", "collect_resource", "goal_completed",
                            "level_completed", "worker_normal_walk", "worker_run"}) {
    const auto* effect = dynamic_cast<const Game::ObjectEditor*>(
        Game::TheEditorRegistry().FindEditor(std::string("Objects\\Particles\\Edit\\") + title));
    ASSERT_NE(effect, nullptr) << title;
    EXPECT_EQ(effect->GetTypeId(), static_cast<int32_t>(Game::TypeId::EditParticlesObjectEditor)) << title;
    EXPECT_EQ(effect->resourceName, title);
  }
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// The sample's settings workbook with the first level's "wood_start" cell made "2x".
std::string SettingsWithABadCell() {
  testing_support::TempDir folder;
  const fs::path sheets = folder.path() / "settings.ods.d";
  fs::copy(testing_support::SourceDir() / "sample/tree/data/settings/settings.ods.d", sheets);
  std::string levels = testing_support::ReadFile(sheets / "levels.tsv");
  const size_t cell = levels.find("\n-3\t20\t");
  if (cell == std::string::npos) return {};
  levels.replace(cell, 7, "\n-3\t2x\t");
  folder.Write("settings.ods.d/levels.tsv", levels);
  if (!odswriter::ConvertFolder(sheets, folder.path() / "settings.ods")) return {};
  return testing_support::ReadFile(folder.path() / "settings.ods");
}

// A data file the start cannot read: the start stops in one line naming the file and where in it,
// the program ends with status 1 after an orderly shut-down, and the profiles the start never read
// stay as they were.
TEST_F(GameStart, ABrokenDataFileEndsTheStartWithOneLineAndStatusOne) {
  const std::string profiles = testing_support::ReadFile(testing_support::FixturePath("players/text/players.xml"));
  const std::string settings = SettingsWithABadCell();
  ASSERT_FALSE(settings.empty());
  const struct {
    const char* file;
    std::string content;
    const char* where;  // what the line names besides the file
  } cases[] = {
      {"Data\\settings\\objects.bin", R"(<editors><editor name="Objects\Trees\Oak" type="9" selectionx="true"/></editors>)",
       "record \"Objects\\Trees\\Oak\": attribute \"selectionx\""},
      {"data\\splines\\test1.xml", R"(<naturalcubicspline><point x="12.5" y="3"/></naturalcubicspline>)",
       "attribute \"x\""},
      {"data\\settings\\settings.ods", settings, "sheet \"levels\", data row 1 \"-3\", column \"wood_start\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    PutUserFile("players.xml", profiles);
    EXPECT_EQ(RunProgram(SampleKit::Minimal().File(c.file, c.content)), 1);
    const std::vector<std::string> errors = LogErrors();
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(LogLines());
    EXPECT_THAT(errors[0], testing::StartsWith("app: error: the game cannot go on (start-up): "));
    EXPECT_THAT(errors[0], testing::HasSubstr(c.file));
    EXPECT_THAT(errors[0], testing::HasSubstr(c.where));
    EXPECT_EQ(Game::gGame, nullptr);
    EXPECT_EQ(g_quadBatcher, nullptr);
    EXPECT_FALSE(grIsInited());
    EXPECT_FALSE(sndIsInited());
    EXPECT_EQ(testing_support::ReadFile(fs::path(UserFolder()) / "players.xml"), profiles)
        << "a start that stopped before the profiles were read does not save over them";
    TearDown();  // the next case in a fresh folder
  }
}

// The program loads the game object and the data files beside the window's making, the sound script
// after it: the lines each part logs come out in the order of a start made in one go (Boot), the
// splines' before the sound script's before the animations'.
TEST_F(GameStart, TheLoadBesideTheWindowLogsInTheOrderOfAStartInOneGo) {
  const SampleTree tree = SampleKit::Minimal()
                              .Without("data\\splines\\star_path.xml")
                              .File("data\\sound.ini", "[too_far_right]\r\nmusic=data\\music\\music1.ogg\r\npan=2\r\n")
                              .File("data\\animations.xml", R"(<animations><animation filename="data\none.xml"/></animations>)");
  const std::vector<std::string> marks = {"star_path.xml", "too_far_right", "none.xml"};
  // The lines that hold a mark, as the marks they hold.
  const auto marked = [&](const std::vector<std::string>& lines) {
    std::vector<std::string> found;
    for (const std::string& line : lines) {
      for (const std::string& mark : marks) {
        if (line.find(mark) != std::string::npos) found.push_back(mark);
      }
    }
    return found;
  };
  ASSERT_EQ(RunProgram(tree), 0);
  const std::vector<std::string> program = LogLines();
  EXPECT_EQ(marked(program), marks) << testing::PrintToString(program);
  End();
  ASSERT_NO_FATAL_FAILURE(Boot(tree));
  EXPECT_EQ(marked(LogLines()), marks) << testing::PrintToString(LogLines());
}

// A window that cannot be made ends the program with status 1 as it did before the load ran beside
// it: the load's lines are not written, and the game's shut-down frees what it made (Stop fails on
// any object of the handle table left alive).
TEST_F(GameStart, AWindowThatCannotBeMadeEndsTheStartAndFreesWhatTheLoadBesideItMade) {
  const testing_support::ScopedEnv noDisplay("SDL_VIDEODRIVER", "no-such-driver");
  EXPECT_EQ(RunProgram(SampleKit::Minimal().Without("data\\splines\\star_path.xml")), 1);
  const std::vector<std::string> lines = LogLines();
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find("star_path.xml") != std::string::npos; }))
      << testing::PrintToString(lines);
  EXPECT_EQ(Game::gGame, nullptr);
  EXPECT_EQ(Game::gEditorRegistry, nullptr);
  EXPECT_FALSE(grIsInited());
  EXPECT_FALSE(sndIsInited());
}

TEST_F(GameStart, AfterTheShutDownNothingOfTheGameRemains) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  Step(3);
  ASSERT_GT(gImageCache->Count() + gFontCache->Count() + gSpriteAnimationCache->Count(), 0);
  Stop();  // fails on any object of the handle table left alive
  EXPECT_EQ(Game::gGame, nullptr);
  EXPECT_EQ(gImageCache->Count(), 0);
  EXPECT_EQ(gFontCache->Count(), 0);
  EXPECT_EQ(gSpriteAnimationCache->Count(), 0);
  EXPECT_EQ(gMapGridCache->Count(), 0);
  EXPECT_EQ(gSoundCache->Count(), 0);
  EXPECT_EQ(gMusicCache->Count(), 0);
  EXPECT_EQ(Game::gEditorRegistry, nullptr);
  EXPECT_EQ(g_quadBatcher, nullptr);
  EXPECT_EQ(gParticleFileCache, nullptr);
  EXPECT_EQ(gSoundManager, nullptr);
  EXPECT_EQ(Game::gAppState->displayModeListener.notify, nullptr);
  EXPECT_FALSE(grIsInited());
  EXPECT_FALSE(sndIsInited());
  EXPECT_TRUE(fs::exists(fs::path(UserFolder()) / "players.xml")) << "saved even with nothing changed";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// The engine runs the game's shut-down after any failed start, even one that made nothing.
TEST(GameStartAlone, AShutDownWithNothingStartedFindsNothingToDo) {
  testing_support::LogCapture log;
  ASSERT_EQ(Game::gGame, nullptr);
  Game::GameDone();
  EXPECT_EQ(Game::gGame, nullptr);
  EXPECT_EQ(g_quadBatcher, nullptr);
  EXPECT_EQ(gSoundManager, nullptr);
  EXPECT_FALSE(grIsInited());
}

TEST(ProgramIcon, Icon102IsA32By32PictureInARoundedSquare) {
  const std::vector<uint8_t> icon = Game::LoadProgramIcon(Game::kWindowIconId);
  ASSERT_EQ(icon.size(), 32u * 32u * 4u);
  EXPECT_EQ(icon, Game::LoadProgramIcon(Game::kWindowIconId)) << "the same pixels every time";
  const auto alpha = [&](int x, int y) { return icon[static_cast<size_t>((y * 32 + x) * 4 + 3)]; };
  EXPECT_EQ(alpha(0, 0), 0) << "the rounded corner is transparent";
  EXPECT_EQ(alpha(16, 16), 255);
  EXPECT_EQ(alpha(16, 0), 255) << "the edge's middle is inside";
  EXPECT_TRUE(Game::LoadProgramIcon(101).empty());

  std::vector<uint32_t> argb;
  for (size_t i = 0; i < icon.size(); i += 4) {
    argb.push_back(static_cast<uint32_t>(icon[i + 3]) << 24 | static_cast<uint32_t>(icon[i]) << 16 |
                   static_cast<uint32_t>(icon[i + 1]) << 8 | icon[i + 2]);
  }
  EXPECT_TRUE(gfx_test::WritePng(gfx_test::OutputPath("program_icon_102"), 32, 32, argb));
}

// The installed game's icons are the same picture at the icon theme's sizes: the window's own at
// 32, the same shapes larger (a transparent corner, an opaque middle and edge), none out of range.
TEST(ProgramIcon, TheThemeSizesPaintTheWindowIconsPicture) {
  EXPECT_EQ(Game::PaintProgramIcon(32), Game::LoadProgramIcon(Game::kWindowIconId));
  for (const int size : {16, 48, 256}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> icon = Game::PaintProgramIcon(size);
    ASSERT_EQ(icon.size(), static_cast<size_t>(size * size * 4));
    const auto alpha = [&](int x, int y) { return icon[static_cast<size_t>((y * size + x) * 4 + 3)]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(size / 2, size / 2), 255);
    EXPECT_EQ(alpha(size / 2, 0), 255);
  }
  EXPECT_TRUE(Game::PaintProgramIcon(0).empty());
  EXPECT_TRUE(Game::PaintProgramIcon(4096).empty());
}

}  // namespace
