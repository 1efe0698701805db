// The level screen through the running game: the files and the sheet row of a level's number, the
// ground and its side tiles, the placed objects (one that fails while it is made is left out), what
// the level registers, and its end.

#include "game/level/level.h"
#include "game/level/level_hooks_testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "data/metadata/metadata.h"
#include "engine/sound/sound_lib.h"
#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/app/levels_info.h"
#include "game/app/object_factory_testing.h"
#include "game/app/screen_id.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/level_editor.h"
#include "game/effects/edit_particles_object.h"
#include "game/level/level_hooks.h"
#include "game/effects/lightning.h"
#include "presentation/map_grid.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "tests/game/effects/weather_level.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::DrawLog;
using game_test::GameHarness;
using game_test::SampleKit;
using game_test::SampleTree;
using testing::HasSubstr;
using testing::IsEmpty;
using weather_test::Effect;
using weather_test::Flag;
using weather_test::WeatherMetadata;

constexpr int32_t kLevelMinus3 = Game::ScreenId::LevelScreenBase - 3;  // screen 97
// The draw log is searched for exactly these strings, so case and separators have to match the
// paths the level draws with.
constexpr const char* kGroundPage = "data\\images\\levels\\level_-3\\ground_00.png";
constexpr const char* kTilePage = "data\\images\\levels\\level_-3\\ground_tiles_00.png";

// The level the game shows, or null.
Game::Level* ShownLevel() { return Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get(); }

// The world map is shown again, its fade over.
bool BackOnTheMap() { return Game::gGame->fade < 0.0f && Game::gGame->currentScreen->kind == Game::ScreenKind::Map; }

// A level file holding the layout of level `number` (two digits) with these placement elements.
std::string LevelFile(const std::string& number, const std::string& placements) {
  // The number goes into the name as given, so the caller pads it: "01" for level 1, "-3" for
  // level -3. It must match the number in the file's path for the level to find its layout.
  return "<editors><editor name=\"Levels\\level_" + number + "\" type=\"1\">" + placements + "</editor></editors>";
}

// The template name is pasted in unescaped and may be empty or unknown on purpose; the tests of
// left-out placements rely on that.
std::string Placement(const char* objectTemplate, int x, int y) {
  return "<editor name=\"" + std::string(objectTemplate) + "\" type=\"3\" x=\"" + std::to_string(x) + "\" y=\"" +
         std::to_string(y) + "\"/>";
}

int CountQuadsOf(const DrawLog& log, const char* image) {
  return static_cast<int>(std::count_if(log.Quads().begin(), log.Quads().end(),
                                        [image](const DrawLog::Quad& q) { return q.image == image; }));
}

// ---- Object classes standing in for the game's, for the factory.

// Stands where its placement record puts it.
class PlacedObject final : public Game::GameObject {
 public:
  // The factory function below returns the object without a position; this override gives it one
  // from its record. An object made without a record stays where it is.
  void ApplyPlacement() override {
    if (placement) SetPosition(Point{static_cast<float>(placement->X), static_cast<float>(placement->Y)});
  }
};

// The arguments are not needed: the place comes later from the object's own placement record.
Handle<Game::GameObject> MakePlacedObject(Game::GameScreen&, Game::ObjectEditor&, Game::GameObjectEditor&) {
  return Create<PlacedObject>();
}

// Throws instead of returning an object. The test looks for this message in the log line of the
// placement that was left out.
Handle<Game::GameObject> MakeFailingObject(Game::GameScreen&, Game::ObjectEditor&, Game::GameObjectEditor&) {
  ThrowGameError("the animation \"trunk\" is missing");
}

// The objects of class T on the level, in screen order.
template <class T>
std::vector<T*> ObjectsOf(const Game::Level& level) {
  // The pointers are borrowed from the level's handles and are good only while the objects stay on
  // the level. The cast also matches classes derived from T.
  std::vector<T*> found;
  for (const Handle<Game::GameObject>& object : level.objects) {
    if (auto* t = dynamic_cast<T*>(object.Get())) found.push_back(t);
  }
  return found;
}

// An object that draws one flat quad where it stands.
class MarkObject final : public Game::GameObject {
 public:
  // The null picture is how the test tells this quad from the ground and tile quads in the draw
  // log, which carry an image.
  void Draw(QuadBatcher& batcher) override {
    batcher.DrawImage(nullptr, QuadRect{x, y, 8.0f, 8.0f}, TextureRect{0, 0, 1, 1}, Color{255, 0, 0, 255});
  }
};

// The load's tests lay levels out of stand-ins (no main building, no tree for the tree goal): the
// set-up checks, which would say so at each boot, are off.
class LevelTest : public GameHarness {
 private:
  // As a member it is in force before the test body boots a level and is destroyed after the body
  // has ended, yet before the harness base class.
  const Game::WithoutSetUpChecks standIn_{&Game::LevelHooks::CheckSetUp, nullptr};
};

// ---- Files and row.

struct NumberCase {
  int32_t level;
  const char* digits;  // the number in the file names
  // In the cases of this file the row is the number plus 3 below zero and plus 2 above it, as
  // there is no level 0 between them: -3 gives 0, -2 gives 1, 1 gives 3 and 12 gives 14.
  int32_t row;         // of the levels sheet
  // GoogleTest finds this function by argument lookup and prints the level in failure messages,
  // where it would otherwise dump the bytes of the struct.
  friend void PrintTo(const NumberCase& c, std::ostream* out) { *out << "level " << c.level; }
};

class LevelNumberTest : public LevelTest, public testing::WithParamInterface<NumberCase> {};

// Each file carries a mark that can be checked later: the metadata names a spline after the
// digits, and the level file holds one placement of an unknown template. Reading another level's
// file would therefore show.
TEST_P(LevelNumberTest, ALevelReadsTheFilesOfItsNumberAndTakesItsRowOfTheLevelsSheet) {
  const NumberCase c = GetParam();
  const std::string nn = c.digits;
  const std::string metadata =
      "<Level><Field Name=\"LevelMap\"><List Name=\"Splines\"><Field>"
      "<SimpleField Name=\"Name\" Value=\"read from " +
      nn + "\"/></Field></List></Field></Level>";
  // A fatal failure inside Boot only leaves Boot itself. The wrapper ends the test as well, so
  // that the lines below do not run against a game that did not start.
  ASSERT_NO_FATAL_FAILURE(Boot(
      SampleKit::FullSample()  // the HUD's pictures
          .File("data\\settings\\levels\\level_metadata_" + nn + ".bin", metadata)
          .File("Data\\settings\\Levels\\level_" + nn + ".bin", LevelFile(nn, Placement("Objects\\Nothing", 1, 2))),
      BootTo::Level(c.level)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->kind, Game::ScreenKind::Level);
  EXPECT_EQ(level->LevelNumber(), c.level);
  EXPECT_EQ(level->levelIndex, c.row);

  // The level's metadata is a global record that each load fills anew; its valid flag is 1 while a
  // level is loaded and 0 again after leaving, as the test of the level's end checks.
  const MetadataNative::Level& record = MetadataNative::gMetadata->Level;
  EXPECT_EQ(record.node.valid, 1);
  ASSERT_EQ(record.LevelMap.Splines.Count(), 1);
  EXPECT_EQ(record.LevelMap.Splines.At(0).Name, String("read from " + nn));
  EXPECT_GE(Game::TheEditorRegistry().FindFile("Data\\settings\\Levels\\level_" + nn + ".bin"), 0);
  ASSERT_NE(level->layout, nullptr);
  // The same pointer, not just equal contents: the level uses the layout that the registry holds.
  EXPECT_EQ(level->layout, Game::TheEditorRegistry().FindEditor("Levels\\level_" + nn));
  // The layout keeps the record of a placement that could not be used, so the count is 1 although
  // no object was made from it.
  EXPECT_EQ(level->layout->placements.Count(), 1) << "the layout of the file";
  ASSERT_TRUE(level->levelMap);
  EXPECT_EQ(level->levelMap->mapFileName, String("Data\\images\\levels\\level_" + nn + ".map"));
  EXPECT_THAT(LogErrors(), testing::ElementsAre(HasSubstr("the placement at (1, 2) names \"Objects\\Nothing\", which "
                                                          "is no object template; it is left out")));
}

INSTANTIATE_TEST_SUITE_P(Numbers, LevelNumberTest,
                         testing::Values(NumberCase{-3, "-3", 0}, NumberCase{1, "01", 3}, NumberCase{2, "02", 4}),
                         [](const testing::TestParamInfo<NumberCase>& info) {
                           // Test names may not contain a minus sign, so it is spelled out: -3
                           // becomes LevelMinus3 and 1 becomes Level1.
                           const int32_t n = info.param.level;
                           return (n < 0 ? "LevelMinus" : "Level") + std::to_string(n < 0 ? -n : n);
                         });

// FileNames is a static function that needs no running game, hence a plain test. The sign counts
// as one of the two characters: 7 is padded to "07", while -2 stays "-2".
TEST(LevelFiles, TheNumberInAtLeastTwoDigitsNamesEveryFileAndTheRowFollowsIt) {
  const struct {
    int32_t level;
    const char* nn;
    int32_t row;
  } cases[] = {{7, "07", 9}, {12, "12", 14}, {-2, "-2", 1}, {-3, "-3", 0}};
  for (const auto& c : cases) {
    // All cases share the same expectations, so the trace tells which level a failure belongs to.
    SCOPED_TRACE("level " + std::to_string(c.level));
    const std::string nn = c.nn;
    const Game::Level::Files files = Game::Level::FileNames(c.level);
    EXPECT_EQ(files.metadata, String("data\\settings\\levels\\level_metadata_" + nn + ".bin"));
    EXPECT_EQ(files.level, String("Data\\settings\\Levels\\level_" + nn + ".bin"));
    EXPECT_EQ(files.layout, String("Levels\\level_" + nn));
    EXPECT_EQ(files.walkMap, String("Data\\images\\levels\\level_" + nn + ".map"));
    EXPECT_EQ(files.pictures, String("data\\images\\levels\\level_" + nn + "\\"));
    EXPECT_EQ(files.row, c.row);
  }
}

// No game is booted here, so the hooks must have been registered before any test body runs.
TEST(LevelHooks, EveryStepOfHigherFoldersIsRegisteredOnceASecondIsRefused) {
  const Game::LevelHooks& hooks = Game::TheLevelHooks();
  EXPECT_NE(hooks.CreateGui, nullptr);
  EXPECT_NE(hooks.CreateTutorial, nullptr);
  EXPECT_NE(hooks.Birds, nullptr);
  EXPECT_NE(hooks.StoneFalls, nullptr);
  // Copied by value, because hooks is a reference to the live table and would show a replaced hook
  // on both sides of the comparison.
  const auto before = hooks.Birds;
  const auto other = [](Game::Level&) { return Handle<Game::GameObject>(); };
  // The cast turns the lambda into a plain function pointer. That works only because it captures
  // nothing. Registering must return false and leave the first hook in place.
  EXPECT_FALSE(Game::RegisterLevelHook(&Game::LevelHooks::Birds,
                                       static_cast<Handle<Game::GameObject> (*)(Game::Level&)>(other), "Birds"));
  EXPECT_EQ(hooks.Birds, before);
}

// ---- Water.

TEST_F(LevelTest, ALevelWithWaterRunsItsRipplesAheadAndOneWithoutHasNone) {
  // Level 1 is the sample's level with water and level -3 the one without; the tests of ripples
  // and of their absence depend on that.
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(1)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->water);
  EXPECT_EQ(level->water->spriteAnimation->useAtlas, 0);
  EXPECT_TRUE(level->caustics);
  ASSERT_TRUE(level->ripples);
  EXPECT_EQ(level->ripples->strength, 1.0f);
  EXPECT_GT(level->ripples->stepClock, 0.0f) << "ten seconds ahead in whole steps, then the level's steps";
  EXPECT_LE(level->ripples->stepClock, 0.25f);
  ASSERT_TRUE(level->waterTarget);
  EXPECT_EQ(level->waterTarget->width, 512);
  EXPECT_EQ(level->waterTarget->height, 512);
  ASSERT_TRUE(level->ground);
  EXPECT_EQ(level->groundTiles.Count(), 20);

  // The first wave source, (700, 260), drops into the cell under it (plus the margin) on one step
  // in five.
  WaterRipples& ripples = *level->ripples;
  // The ground of 1024 x 768 is covered by 68 x 51 cells of about 15.06 pixels each. 700 / 15.06
  // is 46.48, so cell 46 and column 56 with the margin of 10; 260 / 15.06 is 17.27, so cell 17 and
  // row 27.
  const int32_t column = NearestPixel(700.0f / (1024.0f / 68.0f)) + 10;
  const int32_t row = NearestPixel(260.0f / (768.0f / 51.0f)) + 10;
  // The grid is stored row by row and gridWidth includes the margin, so it is the stride, not 68.
  // The loop calls only the level's step function and reads the cell through this one reference.
  int16_t& cell = ripples.Current()[row * ripples.gridWidth + column];
  // Cleared first, because the steps run ahead at the start may have left a drop here already, and
  // the loop would then end without having tested anything.
  cell = 0;
  int steps = 0;
  // At one step in five, 200 steps leave a wide margin. The cap is there so that a level that
  // drops nothing fails the test rather than hanging it.
  while (cell != 10000 && steps < 200) {
    Game::Level::OnRipplesStep(*level, ripples);
    ++steps;
  }
  EXPECT_EQ(cell, 10000) << "after " << steps << " steps";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(LevelTest, LevelFourHasCalmerRipples) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::Map)));
  // Levels 1 and 5 stand beside level 4 to show that the calmer value is tied to the one number
  // and does not begin there.
  for (const auto& [number, strength] : {std::pair{4, 0.3f}, std::pair{1, 1.0f}, std::pair{5, 1.0f}}) {
    // The level is made directly and not shown, so StartRipples is called by hand. The game is
    // booted to the map only to have the game's globals in place.
    Handle<Game::Level> level = Create<Game::Level>(number);
    level->StartRipples();
    ASSERT_TRUE(level->ripples);
    EXPECT_EQ(level->ripples->strength, strength) << "level " << number;
  }
}

// The ground and its 20 side tiles do not depend on the water, so they are checked here as well as
// on the level that has it.
TEST_F(LevelTest, ALevelWithoutWaterHasNoRipplesButItsGround) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_FALSE(level->water);
  EXPECT_FALSE(level->ripples);
  EXPECT_FALSE(level->waterTarget);
  EXPECT_TRUE(level->ground);
  EXPECT_EQ(level->groundTiles.Count(), 20);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// ---- Weather.

enum class Overlay { None, Darkness, Fog, Blizzard };

// One weather entry and what the level must make of it. The fields with defaults come last, so a
// case without snow or drops can leave them out.
struct WeatherCase {
  const char* name;
  std::string weather;
  float rainIntensity;
  bool rainActive;
  // Eight for each whole unit of intensity: 50 gives 400, while 20.5 gives 160, as the fraction is
  // dropped first.
  int32_t rainParticles;
  // Seconds, falling from 6 by 0.05 for each unit of intensity: 50 gives 3.5 and 20.5 gives 4.975.
  // Here the fraction counts.
  float rainFall;
  Overlay overlay;
  // The fog's power divided by 100 and held at 1: 40 gives 0.4 and 250 gives 1.
  float density;
  float snowFall = 25.0f;  // no snow unless the case has some
  // What a new rain of the level's rain entry does in its first step of 0.017 s.
  int32_t firstDrops = 0;
  float carried = 0.0f;
  friend void PrintTo(const WeatherCase& c, std::ostream* out) { *out << c.name; }
};

// Boots the sample's own level layout and changes only its weather, so unlike LevelTest it leaves
// the set-up checks on.
class WeatherTest : public GameHarness, public testing::WithParamInterface<WeatherCase> {};

TEST_P(WeatherTest, TheLevelSetsItsRainAndItsOverlayFromItsWeather) {
  const WeatherCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Boot(
      SampleKit::FullSample().File("data\\settings\\levels\\level_metadata_-3.bin", WeatherMetadata(c.weather)),
      BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->rain);
  // These are the values after the limits: a power of 150 reads 100 here, and a negative, switched
  // off or non-numeric rain reads 0.
  EXPECT_EQ(level->rain->intensity, c.rainIntensity);
  EXPECT_EQ(level->rain->active, c.rainActive);
  EXPECT_EQ(level->rain->particles, c.rainParticles);
  EXPECT_EQ(level->rain->fallTime, c.rainFall);
  ASSERT_TRUE(level->snow);
  // Snow without an entry rests at its longest fall time, 25 s, and is off. That is why the case's
  // fall time alone tells whether snow should be active.
  EXPECT_EQ(level->snow->fallTime, c.snowFall);
  EXPECT_EQ(level->snow->active, c.snowFall != 25.0f);

  // The pool's budget: a rain of the same entry, new, after one step.
  const MetadataNative::WeatherEffect& entry = *level->metadata->GetWeather()->GetRain()->record;
  // The level's own rain has been running since the boot, so its drops and carry depend on the
  // steps taken. A new one gives exact numbers. It is handed the raw power, 150 in the heavy case,
  // and must apply the limit itself.
  Handle<Game::Rain> fresh = Game::Rain::Create(entry.Power);
  fresh->SetUp(entry.Enabled, entry.Power);
  fresh->Update(0.017f);
  EXPECT_EQ(fresh->drops.Count(), c.firstDrops);
  EXPECT_NEAR(fresh->emitCarry, c.carried, 1e-4f);
  // A rain that is off spawns nothing and stays silent.
  Step(30);
  // A rain that is off still exists and has its sound loop; the loop is held at volume 0 rather
  // than being absent.
  if (!c.rainActive) {
    EXPECT_TRUE(level->rain->drops.IsEmpty());
    ASSERT_NE(level->rain->Loop(), nullptr);
    EXPECT_EQ(level->rain->Loop()->sound->volume, 0.0f);
  }

  // Darkness, fog and blizzard share this one slot, so a level has at most one of them, and the
  // slot is null on a clear day.
  Game::ShadowMap* overlay = level->shadowMap.Get();
  switch (c.overlay) {
    case Overlay::None: EXPECT_EQ(overlay, nullptr); break;
    case Overlay::Darkness:
    case Overlay::Fog:
      ASSERT_NE(overlay, nullptr);
      // Blizzard is itself a kind of shadow map, so a non-null overlay is not proof enough that
      // the plain one was made.
      EXPECT_EQ(dynamic_cast<Game::Blizzard*>(overlay), nullptr);
      EXPECT_EQ(overlay->mode, c.overlay == Overlay::Fog ? 1 : 0) << "fog puffs only in a fog";
      break;
    case Overlay::Blizzard: EXPECT_NE(dynamic_cast<Game::Blizzard*>(overlay), nullptr); break;
  }
  if (overlay) {
    EXPECT_FLOAT_EQ(overlay->density, c.density);
    // Exactly one, so an overlay that was added to the screen twice would fail too.
    EXPECT_EQ(std::count(level->objects.begin(), level->objects.end(), level->shadowMap), 1) << "on the screen";
  }
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// The heavy case traced: 150 is held at 100, giving 800 particles and a fall time of 6 - 5 = 1 s;
// 800 x 0.017 = 13.6, so 13 drops and a carry of 0.6. Its snow falls in 25 - 5 = 20 s. At night
// with fog, the night decides the kind of overlay and the fog its density.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeatherTest,
    testing::Values(
        WeatherCase{"HeavyWeatherIsHeldAtAHundred", Effect("Rain", true, "150") + Effect("Snow", true, "150"), 100.0f,
                    true, 800, 1.0f, Overlay::None, 0, 20.0f, 13, 0.6f},
        WeatherCase{"NegativeRainIsNone", Effect("Rain", true, "-5"), 0.0f, false, 0, 6.0f, Overlay::None, 0},
        WeatherCase{"NoRain", Effect("Rain", true, "0"), 0.0f, false, 0, 6.0f, Overlay::None, 0},
        WeatherCase{"RainOfNoNumber", Effect("Rain", true, "nan"), 0.0f, false, 0, 6.0f, Overlay::None, 0},
        WeatherCase{"RainSwitchedOff", Effect("Rain", false, "50"), 0.0f, false, 0, 6.0f, Overlay::None, 0},
        WeatherCase{"HalfRain", Effect("Rain", true, "50"), 50.0f, true, 400, 3.5f, Overlay::None, 0, 25.0f, 1,
                    0.9428571f},
        WeatherCase{"LightRain", Effect("Rain", true, "20.5"), 20.5f, true, 160, 4.975f, Overlay::None, 0, 25.0f, 0,
                    0.5467337f},
        WeatherCase{"NightWithFogIsDarkWithTheFogsDensity", Flag("Night") + Effect("Fog", true, "40"), 0.0f, false, 0,
                    6.0f, Overlay::Darkness, 0.4f},
        WeatherCase{"FogAlone", Effect("Fog", true, "40"), 0.0f, false, 0, 6.0f, Overlay::Fog, 0.4f},
        WeatherCase{"ThickFogIsHeldAtOne", Effect("Fog", true, "250"), 0.0f, false, 0, 6.0f, Overlay::Fog, 1.0f},
        WeatherCase{"BlizzardAlone", Flag("Blizzard"), 0.0f, false, 0, 6.0f, Overlay::Blizzard, 0.0f},
        WeatherCase{"FogSwitchedOffWithBlizzard", Flag("Blizzard") + Effect("Fog", false, "40"), 0.0f, false, 0, 6.0f,
                    Overlay::Blizzard, 0.0f},
        WeatherCase{"ClearDay", "", 0.0f, false, 0, 6.0f, Overlay::None, 0}),
    [](const testing::TestParamInfo<WeatherCase>& info) { return std::string(info.param.name); });

// The snow follows the rain's arithmetic with its own start value: 30 x 8 = 240 particles and a
// fall time of 25 - 0.05 x 30 = 23.5 s.
TEST_F(LevelTest, SnowAndLightningsFollowTheWeather) {
  const std::string weather = Effect("Snow", true, "30") +
                              "<List Name=\"Lightnings\"><Field><SimpleField Name=\"Time\" Value=\"5\"/></Field>"
                              "<Field><SimpleField Name=\"Time\" Value=\"12\"/></Field></List>";
  ASSERT_NO_FATAL_FAILURE(Boot(
      SampleKit::FullSample().File("data\\settings\\levels\\level_metadata_-3.bin", WeatherMetadata(weather)),
      BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->snow->intensity, 30.0f);
  EXPECT_EQ(level->snow->particles, 240);
  EXPECT_EQ(level->snow->fallTime, 23.5f);
  std::vector<float> delays;
  // Objects come in screen order, so the delays are expected in the order of the metadata list, 5
  // s before 12 s.
  for (const Game::Lightning* lightning : ObjectsOf<Game::Lightning>(*level)) {
    EXPECT_TRUE(lightning->soundAfterFlash);
    delays.push_back(lightning->delay);
  }
  // An assertion, because the lines below index both delays.
  ASSERT_EQ(delays.size(), 2u);
  // The boot has already run some frames, so the exact delay is not known. Each has to lie less
  // than a second below its start value or, for the second, at least above 11.
  EXPECT_LT(delays[0], 5.0f) << "counting down since the level began";
  EXPECT_GT(delays[0], 4.0f);
  EXPECT_GT(delays[1], 11.0f);
}

// ---- Ground.

TEST_F(LevelTest, TheGroundComesFirstThenItsSideTilesRowByRowThenTheObjects) {
  // The sample's level without its placements: the one object drawn is the test's.
  const SampleTree empty = SampleKit::FullSample().File("Data\\settings\\Levels\\level_-3.bin", LevelFile("-3", ""));
  ASSERT_NO_FATAL_FAILURE(Boot(empty, BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->groundTiles.Count(), 20);
  EXPECT_EQ(level->ground->spriteAnimation->useAtlas, 0);
  EXPECT_EQ(level->groundTiles[19]->spriteAnimation->useAtlas, 0);
  // Placed in the middle of the ground at an x that no tile or band uses, so the quad found after
  // the tiles can be recognised by its position.
  level->AddObject(Create<MarkObject>())->SetPosition(Point{500.0f, 400.0f});
  Step();

  // The quads are in drawing order, and the test reads them by index: 0 is the ground, 1 to 20 the
  // side tiles, 21 the mark, then the HUD, and the last two the red strip.
  const std::vector<DrawLog::Quad>& quads = Draws().Quads();
  // Guards the fixed indexes up to 21 and the size minus 2 further down.
  ASSERT_GT(quads.size(), 22u);
  EXPECT_EQ(quads[0].image, kGroundPage);
  EXPECT_EQ(quads[0].rect.x, 0.0f);
  EXPECT_EQ(quads[0].rect.y, 0.0f);
  EXPECT_EQ(quads[0].rect.width, 1024.0f);
  EXPECT_EQ(quads[0].rect.height, 768.0f);
  for (int i = 0; i < 20; ++i) {
    const DrawLog::Quad& tile = quads[1 + static_cast<size_t>(i)];
    SCOPED_TRACE("tile " + std::to_string(i));
    EXPECT_EQ(tile.image, kTilePage);
    // A tile is 171 wide, so the left ones start at -171 and end where the ground begins, and the
    // right ones start at the ground's right edge, 1024.
    EXPECT_NEAR(tile.rect.x, i % 2 == 0 ? -171.0f : 1024.0f, 1e-3f) << "even tiles left, odd tiles right";
    // Integer division puts two tiles in each row: 6 and 7 are both in row 3, at 230.4. Ten rows
    // of 76.8 fill the 768 of the ground.
    EXPECT_FLOAT_EQ(tile.rect.y, static_cast<float>(i / 2) * 76.8f);
    EXPECT_NEAR(tile.rect.width, 171.0f, 1e-3f);
    EXPECT_FLOAT_EQ(tile.rect.height, 76.8f);
    EXPECT_EQ(tile.angle, 0.0f);
    EXPECT_EQ(tile.colour.a, 255);
  }
  EXPECT_EQ(quads[21].picture, nullptr) << "the object after the ground";
  EXPECT_EQ(quads[21].rect.x, 500.0f);
  // Stops before the last two quads, which belong to the red strip. The bound is written as a sum
  // because the size is unsigned and a subtraction could wrap.
  for (size_t i = 22; i + 2 < quads.size(); ++i) {
    EXPECT_THAT(quads[i].image,
                testing::AnyOf("data\\fonts\\font.png", "data\\images\\gui_00.png", "data\\images\\gui_01.png"))
        << "then only the HUD: its numbers, the goals band and goal line, the bonus bar, quad " << i;
  }
  // Last, over everything, the red strip at rest: both side bands, transparent.
  for (size_t i = quads.size() - 2; i < quads.size(); ++i) {
    EXPECT_EQ(quads[i].picture, nullptr);
    // The first of the two is the left band and the second the right one.
    EXPECT_EQ(quads[i].rect.x, i + 2 == quads.size() ? -171.0f : 1024.0f);
    EXPECT_EQ(quads[i].rect.width, 171.0f);
    EXPECT_EQ(quads[i].rect.height, 768.0f);
    EXPECT_EQ(quads[i].colour.a, 0);
  }
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// Description files of the sample's side tiles with only the numbers given.
std::string TileAnimations(std::initializer_list<int> numbers) {
  // Only the given numbers get an animation, so a gap in the list is a missing tile. An empty list
  // still gives a readable file, just without any tile in it.
  std::string xml = "<animations>";
  for (const int n : numbers) {
    // The names are padded to two digits, as in ground_05.
    const std::string name = (n < 10 ? "ground_0" : "ground_") + std::to_string(n);
    // Each tile lies 144 pixels after the one before in the picture and is 143 wide: tile 5 starts
    // at 576.
    xml += "<animation name=\"" + name + "\"><frame><sprite image=\"0\" left=\"" + std::to_string(144 * (n - 1)) +
           "\" top=\"0\" width=\"143\" height=\"76\" x=\"0\" y=\"0\"/></frame></animation>";
  }
  return xml + "</animations>";
}

// The tiles file is replaced in each case; the ground's file only where one is given.
struct GroundCase {
  const char* name;
  const char* groundFile;  // the description file of the ground, or null to keep the sample's
  std::string tilesFile;
  bool ground;
  int tiles;
  friend void PrintTo(const GroundCase& c, std::ostream* out) { *out << c.name; }
};

class GroundTest : public GameHarness, public testing::WithParamInterface<GroundCase> {};

TEST_P(GroundTest, TheGroundAndTheTilesUpToTheFirstMissingOneAreKept) {
  const GroundCase& c = GetParam();
  // The whole description file is replaced, so the tiles of the sample that a case does not list
  // are gone.
  SampleTree tree = SampleKit::FullSample().File("data\\images\\levels\\level_-3\\ground_tiles.xml", c.tilesFile);
  // Changes the tree in place; the returned reference is not needed here.
  if (c.groundFile) tree.File("data\\images\\levels\\level_-3\\ground.xml", c.groundFile);
  ASSERT_NO_FATAL_FAILURE(Boot(tree, BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  // The first two checks look at what the level holds, the two after the step at what it draws, so
  // a tile that is kept but not drawn would show.
  EXPECT_EQ(static_cast<bool>(level->ground), c.ground);
  EXPECT_EQ(level->groundTiles.Count(), c.tiles);
  Step();
  EXPECT_EQ(CountQuadsOf(Draws(), kGroundPage), c.ground ? 1 : 0);
  EXPECT_EQ(CountQuadsOf(Draws(), kTilePage), c.tiles);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// In the first case tile 6 is missing, so the search stops there and tile 7 is not used although
// it exists: 5 tiles. In the second the ground's file has no animation of the expected name, and
// without a ground the four tiles present are left out too.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroundTest,
    testing::Values(GroundCase{"FiveTilesThenAGap", nullptr, TileAnimations({1, 2, 3, 4, 5, 7}), true, 5},
                    GroundCase{"NoGroundNoTilesThoughTheyExist",
                               "<animations><animation name=\"meadow\"><frame><sprite width=\"1024\" height=\"768\"/>"
                               "</frame></animation></animations>",
                               TileAnimations({1, 2, 3, 4}), false, 0},
                    GroundCase{"NoTiles", nullptr, TileAnimations({}), true, 0}),
    [](const testing::TestParamInfo<GroundCase>& info) { return std::string(info.param.name); });

// ---- Placed objects.

// The sample's level -3 with two main buildings, an oak whose class fails, logs a class does not
// exist for (twice) and a placement of no template.
SampleTree PlacedSample() {
  // The placement of the unknown template comes last and the failing oak stands between usable
  // ones, so a load that stopped at the first failure would lose the second main building.
  const std::string placements = Placement("Objects\\MainBuilding", 300, 300) +
                                 Placement("Objects\\Trees\\Oak", 400, 300) +
                                 Placement("Objects\\RoadWoods", 500, 600) + Placement("Objects\\RoadWoods", 560, 600) +
                                 Placement("Objects\\MainBuilding", 700, 500) + Placement("Objects\\NoSuchThing", 1, 1);
  return SampleKit::FullSample().File("Data\\settings\\Levels\\level_-3.bin", LevelFile("-3", placements));
}

TEST_F(LevelTest, APlacementWhoseObjectFailsIsLeftOutAndTheRestLoad) {
  // The replacements have to stand before the boot, because the level makes its objects while it
  // loads. Each lasts until the end of the test's scope.
  const Game::ScopedObjectClass mainBuildings(Game::TypeId::MainBuildingEditor, &MakePlacedObject);
  const Game::ScopedObjectClass trees(Game::TypeId::TreeEditor, &MakeFailingObject);
  // A null function means the factory has no class for this type, which is a different outcome
  // from a class that throws.
  const Game::ScopedObjectClass logs(Game::TypeId::RoadWoodsEditor, nullptr);
  ASSERT_NO_FATAL_FAILURE(Boot(PlacedSample(), BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  const std::vector<PlacedObject*> placed = ObjectsOf<PlacedObject>(*level);
  ASSERT_EQ(placed.size(), 2u) << "the two main buildings";
  // Both objects are found in the order of the file, on either side of the failing oak.
  EXPECT_EQ(placed[0]->x, 300.0f);
  EXPECT_EQ(placed[1]->x, 700.0f);

  const std::vector<std::string> errors = LogErrors();
  // The unknown template is reported first although it is the last placement in the file: the
  // names are checked before the objects are made. The missing class is not counted as an error.
  ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
  EXPECT_THAT(errors[0], HasSubstr("level_-3.bin: the placement at (1, 1) names \"Objects\\NoSuchThing\""));
  EXPECT_THAT(errors[1], HasSubstr("\"Objects\\Trees\\Oak\" at (400, 300)"));
  EXPECT_THAT(errors[1], HasSubstr("the animation \"trunk\" is missing"));
  // Two placements of road woods were skipped, but the missing class is logged once for the type
  // and not once for each placement.
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "factory: type 8 RoadWoodsEditor -> RoadWoods has no class yet; placement skipped"),
            1);
}

// Every placement the layout cannot use is named in a line of its own; the others load.
TEST_F(LevelTest, EachPlacementLeftOutAtLoadIsLoggedAndTheOthersLoad) {
  // One usable placement is followed by five that fail for different reasons: an unknown name, an
  // empty name, a path with parent steps, a record type that is no placement, and one that nothing
  // makes. The last has no coordinates, so its line names only the record.
  const std::string placements = Placement("Objects\\MainBuilding", 170, 250) + Placement("Objects\\NoSuchThing", 1, 2) +
                                 Placement("", 3, 4) + Placement("..\\..\\Objects\\MainBuilding", 5, 6) +
                                 "<editor name=\"Objects\\MainBuilding\" type=\"99\" x=\"7\" y=\"8\"/>"
                                 "<editor name=\"x\" type=\"200\"/>";
  ASSERT_NO_FATAL_FAILURE(
      Boot(SampleKit::FullSample().File("Data\\settings\\Levels\\level_-3.bin", LevelFile("-3", placements)),
           BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->mainBuilding) << "the usable placement stands";
  // ElementsAre accepts exactly these lines in this order, so an extra error or a changed order
  // fails as well.
  EXPECT_THAT(LogErrors(),
              testing::ElementsAre(HasSubstr("at (1, 2) names \"Objects\\NoSuchThing\", which is no object template"),
                                   HasSubstr("at (3, 4) names no template"),
                                   HasSubstr("at (5, 6) names \"..\\..\\Objects\\MainBuilding\", which is no object"),
                                   HasSubstr("the record \"Objects\\MainBuilding\" of type 99 is no placement"),
                                   HasSubstr("the record \"x\" is of type 200, which nothing makes")));
}

// Without its placements a level could never be won: it is refused, and the player told why, in
// words that name no path inside the data tree (the log line names the file).
TEST_F(LevelTest, ALevelWithoutItsLevelFileIsRefusedBackToTheMapWithItsReason) {
  // Booted to the map first, so that the refusal happens while the test is watching and not during
  // the boot.
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample().Without("Data\\settings\\Levels\\level_01.bin"),
                               BootTo::Screen(Game::ScreenId::Map)));
  Game::gGame->RequestScreen(Game::ScreenId::LevelScreenBase + 1);
  // The test starts on the map, so its kind alone would prove nothing; the condition waits for the
  // fade to be over as well.
  ASSERT_TRUE(RunUntil(BackOnTheMap, 120, "the refusal back to the map"));
  EXPECT_EQ(ShownLevel(), nullptr);
  EXPECT_THAT(LogErrors(), testing::ElementsAre(HasSubstr(
                               "its level file \"Data\\settings\\Levels\\level_01.bin\" is missing; going to screen 2000")));
  EXPECT_THAT(LogLines(), testing::Contains(HasSubstr("Level 1 cannot be played: its level file is missing")));
  // Goes through the whole log but judges only the lines meant for the player; the error line is
  // allowed to name the file.
  for (const std::string& line : LogLines()) {
    if (line.find("cannot be played") == std::string::npos) continue;
    EXPECT_EQ(line.find("Data\\"), std::string::npos) << line;
  }
}

// A level whose row of the levels sheet was refused (its star times) is not played: neither its
// briefing nor the level opens, and the player is told why.
TEST_F(LevelTest, ALevelWhoseRowWasRefusedIsNotPlayedAndThePlayerIsToldWhy) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::Map)));
  // Index 3 is the row of level 1. The reason is set after the boot, when the sheet has been read,
  // and its text must reappear in the message to the player.
  Game::gGame->levelsInfo.levels[3].refusal = "its star times of the normal mode (0, -10, -20) are refused";
  // Screen 1 is the briefing of level 1 and screen 101 the level itself; each has to refuse on its
  // own, as either can be asked for directly.
  for (const int32_t screen : {1, Game::ScreenId::LevelScreenBase + 1}) {  // the briefing, the level
    SCOPED_TRACE(screen);
    Game::gGame->RequestScreen(screen);
    ASSERT_TRUE(RunUntil(BackOnTheMap, 120, "the refusal back to the map"));
    EXPECT_EQ(ShownLevel(), nullptr);
  }
  const std::vector<std::string> lines = LogLines();
  // One message for each of the two requests, so a screen that was refused without a word would
  // leave the count at 1.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("Level 1 cannot be played: its star times of the normal mode") !=
                                   std::string::npos;
                          }),
            2)
      << "the message box of each, logged when headless";
}

TEST_F(LevelTest, RegisteredObjectsJoinTheWalkMapAndTheLastMainBuildingWins) {
  const Game::ScopedObjectClass mainBuildings(Game::TypeId::MainBuildingEditor, &MakePlacedObject);
  // The main buildings only.
  const Game::ScopedObjectClass trees(Game::TypeId::TreeEditor, nullptr);
  const Game::ScopedObjectClass logs(Game::TypeId::RoadWoodsEditor, nullptr);
  ASSERT_NO_FATAL_FAILURE(Boot(PlacedSample(), BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  const std::vector<PlacedObject*> placed = ObjectsOf<PlacedObject>(*level);
  ASSERT_EQ(placed.size(), 2u);
  // Both main buildings register, and the later one replaces the earlier in the level's handle.
  // The accessor has to agree with the field.
  EXPECT_EQ(level->mainBuilding.Get(), placed[1]) << "the second main building placed";
  EXPECT_EQ(level->MainBuilding().Get(), placed[1]);
  const Game::LevelMap& map = *level->levelMap;
  // Only the handle is replaced: the first main building stays in both lists of the walk map.
  EXPECT_EQ(map.blockers.Count(), 2);
  EXPECT_EQ(map.reachTracked.Count(), 2);
  // The map was refreshed once the level had loaded: the buildings' cells are blocked (the
  // template's front row, 100 .. 120 below its place).
  const int32_t column = static_cast<int32_t>(380.0f / kGridCellWidth);
  // The point (380, 410) lies 80 to the right and 110 below the first main building at (300, 300),
  // in the middle of the front row. Dividing by the cell size and cutting off the fraction gives
  // the cell that holds it.
  const int32_t row = static_cast<int32_t>(410.0f / kGridCellHeight);
  // The flags are stored row by row and a cell may carry several, so only the blocked bit is
  // tested.
  EXPECT_NE(map.cellFlags[row * kGridColumns + column] & kCellBlocked, 0);

  Handle<Game::GameObject> loose = Create<Game::GameObject>();
  // Registering is allowed for such an object and simply adds nothing, so the count stays at the
  // two buildings.
  level->RegisterObject(loose);
  EXPECT_EQ(map.blockers.Count(), 2) << "an object without a template is not registered";
}

// ---- Header text.

TEST_F(LevelTest, TheHeaderNamesTheChapterAndTheLevelOfTheLevelsRow) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3)));
  ASSERT_NE(ShownLevel(), nullptr);
  // A reference and not a copy: the loop changes the row in the running game, and HeaderText reads
  // it from there.
  Game::LevelInfo& row = Game::gGame->levelsInfo.levels[ShownLevel()->levelIndex];
  // Chapter 0 is shown as the tutorial, and the level number 999 marks a bonus level. The bonus
  // goes first: with chapter 0 and 999 the header is still that of a bonus level.
  const struct {
    int32_t chapter, level;
    const char16_t* header;
  } cases[] = {{2, 5, u"Chapter 2 - Level 5"}, {0, 1, u"Tutorial - Level 1"}, {3, 999, u"Bonus level"},
               {0, 999, u"Bonus level"}};
  for (const auto& c : cases) {
    row.chapter = c.chapter;
    row.levelNumbering = c.level;
    EXPECT_EQ(Game::Level::HeaderText().Std(), std::u16string(c.header)) << c.chapter << ", " << c.level;
  }
}

TEST_F(LevelTest, AHeaderWithoutALevelIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::Map)));
  // HeaderText is static and looks up the level itself. On the map there is none, so it throws
  // instead of returning an empty text.
  EXPECT_THROW(Game::Level::HeaderText(), GameError);
}

// ---- Red strip.

TEST_F(LevelTest, TheRedStripAtFullStrengthTintsBothSideBands) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->redStrip);
  EXPECT_EQ(level->redStrip->layer, 9800);
  // The strip is invisible at rest, so the test sets the strength by hand before the step that
  // draws it.
  level->redStrip->alpha = 1.0f;  // at rest: the update leaves it
  Step();
  const std::vector<DrawLog::Quad>& quads = Draws().Quads();
  ASSERT_GE(quads.size(), 2u);
  // The bands cover what the side tiles cover: from -171 to 0 on the left and from 1024 to 1195 on
  // the right, over the full height.
  const QuadRect bands[] = {{-171.0f, 0.0f, 171.0f, 768.0f}, {1024.0f, 0.0f, 171.0f, 768.0f}};
  for (size_t i = 0; i < 2; ++i) {
    // Counted from the end, because the number of quads before the strip depends on the level's
    // content. This holds as long as nothing is drawn above layer 9800.
    const DrawLog::Quad& q = quads[quads.size() - 2 + i];
    EXPECT_EQ(q.picture, nullptr);
    EXPECT_EQ(q.rect.x, bands[i].x);
    EXPECT_EQ(q.rect.y, bands[i].y);
    EXPECT_EQ(q.rect.width, bands[i].width);
    EXPECT_EQ(q.rect.height, bands[i].height);
    EXPECT_EQ(q.colour.r, 255);
    EXPECT_EQ(q.colour.g, 0);
    EXPECT_EQ(q.colour.b, 0);
    EXPECT_EQ(q.colour.a, 89) << "trunc(0.35 x 255)";
  }
}

// The boot has already run steps, so this is the state shortly after the start: the timer is
// running and the start sound has been played.
TEST_F(LevelTest, TheLevelBeginsWithItsMarkerHiddenAndItsHelpersOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3)));
  Game::Level* level = ShownLevel();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->wrongClickMarker);
  EXPECT_EQ(level->wrongClickMarker->layer, 15);
  EXPECT_FALSE(level->wrongClickMarker->Shown);
  EXPECT_TRUE(level->demolitionIconOn);
  EXPECT_TRUE(level->demolitionIconOff);
  EXPECT_TRUE(level->tutorial);
  EXPECT_TRUE(level->timerRunning);
  EXPECT_FALSE(level->won);
  EXPECT_FALSE(level->lavaMode);
  EXPECT_TRUE(level->startSoundPlayed) << "by the first step";
  EXPECT_EQ(Game::LevelResourceGenerationSpeed, 1.0f);
  // True only for an object that is in the list once; a helper added twice would be updated and
  // drawn twice and fails here. The two demolition icons are checked only for existence.
  const auto onScreen = [&](const Handle<Game::GameObject>& object) {
    return std::count(level->objects.begin(), level->objects.end(), object) == 1;
  };
  EXPECT_TRUE(onScreen(level->wrongClickMarker));
  EXPECT_TRUE(onScreen(level->redStrip));
  EXPECT_TRUE(onScreen(level->tutorial));
  EXPECT_TRUE(onScreen(level->rain));
  EXPECT_TRUE(onScreen(level->snow));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// ---- Placed effects.

// The sample with one placed build dust at (420, 330) on level -3, the placement's extra
// attributes given.
SampleTree WithPlacedEffect(const std::string& attributes) {
  // The attributes are pasted in before the closing of the element, so they have to be complete,
  // as in refreshtime="4", or empty.
  return SampleKit::FullSample().File(
      "Data\\settings\\Levels\\level_-3.bin",
      LevelFile("-3", "<editor name=\"Objects\\Particles\\Edit\\build_dust\" type=\"3\" x=\"420\" y=\"330\" " +
                          attributes + "/>"));
}

// The one placed effect of the shown level, checked to stand on the level's own record, to be
// running its one item and to emit at the placement point, once (not at the anchor plus the point).
const Game::EditParticlesObject* PlacedEffect() {
  // The function returns a value, so the ASSERT macros cannot be used in it. It notes a failure
  // with EXPECT and returns null, and the caller asserts on that.
  Game::Level* level = ShownLevel();
  if (!level) return nullptr;
  const std::vector<Game::EditParticlesObject*> effects = ObjectsOf<Game::EditParticlesObject>(*level);
  EXPECT_EQ(effects.size(), 1u);
  if (effects.size() != 1) return nullptr;
  const Game::EditParticlesObject* effect = effects[0];
  EXPECT_EQ(effect->effectName, String("Data\\particles\\build_dust.pyro"));
  // Compared as a pointer, so an effect that worked on a copy of the record would fail.
  EXPECT_EQ(effect->placement, level->layout->placements[0].get()) << "the level's own record";
  EXPECT_EQ(effect->placement->objectTemplate, effect->objectTemplate);
  // The placement point must be applied once. Were it in the anchor as well as in the item, the
  // effect would emit at (840, 660) instead of (420, 330).
  EXPECT_EQ(effect->anchorX, 0.0f);
  EXPECT_EQ(effect->anchorY, 0.0f);
  EXPECT_TRUE(effect->running);
  EXPECT_EQ(effect->items.Count(), 1);
  if (effect->items.Count() != 1) return nullptr;
  EXPECT_EQ(effect->items[0].x, 420.0f);
  EXPECT_EQ(effect->items[0].y, 330.0f);
  return effect;
}

TEST_F(LevelTest, APlacedParticleEffectPlaysAtItsPlaceRunFiveSecondsAhead) {
  ASSERT_NO_FATAL_FAILURE(Boot(WithPlacedEffect(""), BootTo::Level(-3)));
  const Game::EditParticlesObject* effect = PlacedEffect();
  ASSERT_NE(effect, nullptr);
  // The lead of 5 s is run while the level loads, and the steps since then add to it, so only the
  // lower bound is certain.
  EXPECT_GE(effect->items[0].time, 5.0f);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(LevelTest, ARepeatingPlacedEffectStartsFromItsTimerWithinTheLeadAndEmitsAtItsPlace) {
  // No spread: the timer starts at 0, and the 5 s lead passes the 4 s period once.
  ASSERT_NO_FATAL_FAILURE(Boot(WithPlacedEffect("refreshtime=\"4\""), BootTo::Level(-3)));
  const Game::EditParticlesObject* effect = PlacedEffect();
  ASSERT_NE(effect, nullptr);
  // The effect starts 4 s into the lead of 5 s, so its item is about 1 s old when the level
  // begins, plus the steps run since.
  EXPECT_LT(effect->items[0].time, 5.0f) << "started at 4 s into the lead, not at construction";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// ---- The level's end.

TEST_F(LevelTest, LeavingTheLevelLetsGoOfEverythingItMade) {
  const Game::ScopedObjectClass mainBuildings(Game::TypeId::MainBuildingEditor, &MakePlacedObject);
  ASSERT_NO_FATAL_FAILURE(Boot(PlacedSample(), BootTo::Screen(Game::ScreenId::Map)));
  // Taken on the map after the boot, so the handles of the game and of the map itself are part of
  // the number and only what a level adds is measured.
  const int32_t before = HandleTable::liveCount;
  // Level -3, then level 1 with its water, ripples, rain and lightnings.
  for (const int32_t screen : {kLevelMinus3, Game::ScreenId::LevelScreenBase + 1}) {
    SCOPED_TRACE("screen " + std::to_string(screen));
    Game::gGame->RequestScreen(screen);
    // The wait lasts until the fade is over, so the change of screens is complete before the
    // handles are counted.
    ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f; }, 60, "the level"));
    ASSERT_NE(ShownLevel(), nullptr);
    // Shows that the level did add handles; without it the equality further down could hold for a
    // level that made nothing.
    EXPECT_GT(HandleTable::liveCount, before);

    Game::gGame->RequestScreen(Game::ScreenId::Map);
    ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f; }, 60, "the map again"));
    EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::Map);
    EXPECT_FALSE(Game::gGame->levelScreen);
    // Equal and not merely close: one handle kept by a global or by two objects holding each other
    // would show here. Running two levels in turn also catches what the first leaves for the
    // second.
    EXPECT_EQ(HandleTable::liveCount, before);
    EXPECT_EQ(MetadataNative::gMetadata->Level.node.valid, 0) << "no level is loaded";
  }
}

TEST_F(LevelTest, ALevelFileThatCannotBeReadSendsThePlayerBackToTheMap) {
  // The file is there but breaks off in the middle of an element, which is another path than the
  // missing file tested above.
  ASSERT_NO_FATAL_FAILURE(
      Boot(SampleKit::FullSample().File("Data\\settings\\Levels\\level_-3.bin", "<editors><editor name=\"Levels")));
  Game::gGame->RequestScreen(kLevelMinus3);
  // The current screen is tested for null first, as there may be none for a moment while the
  // screens change.
  ASSERT_TRUE(
      RunUntil([] { return Game::gGame->currentScreen && Game::gGame->currentScreen->kind == Game::ScreenKind::Map; },
               120, "the way back to the map"));
  EXPECT_FALSE(Game::gGame->levelScreen);
  const std::vector<std::string> errors = LogErrors();
  ASSERT_EQ(errors.size(), 1u);
  // Level -3 is screen 100 - 3 = 97. The line has to name both the screen and the file that could
  // not be read.
  EXPECT_THAT(errors[0], HasSubstr("the level screen (id 97) cannot be shown"));
  EXPECT_THAT(errors[0], HasSubstr("level_-3.bin"));
}

}  // namespace
