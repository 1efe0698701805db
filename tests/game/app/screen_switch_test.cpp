// Screen switching: the id table and the registry, the fade and its overlay, the music rule, the
// level switch, what every switch empties and prunes, and the recovery from a screen that fails.

#include <gtest/gtest.h>

#include "engine/app/app_events.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "game/app/level_services.h"
#include "game/app/screen_registry.h"
#include "game/app/screen_registry_testing.h"
#include "presentation/resource_caches.h"
#include "runtime/error.h"
#include "tests/game/app/screen_test_support.h"
#include "tests/presentation/game_sound_fixture.h"
#include "tests/support/test_support.h"

namespace {

using Game::ScopedScreenMaker;
using Game::ScreenKind;
using Game::ScreenRequest;
using screen_test::LoopTest;
using Strings = std::vector<std::string>;

// Keeps its constructor arguments, so a test can compare them with the request the screen was made
// from.
class TestComic final : public Game::GameScreen {
 public:
  TestComic(const String& comicFile, int32_t followUp) : file(comicFile), after(followUp) {}
  String file;
  int32_t after;
};

// Makes TestLevel::Load throw. It is a global, so a test that sets it has to set it back.
bool gLevelLoadFails = false;
// Raised by the TestLevel constructor and lowered by the destructor, so 0 means that no handle
// holds a level any more.
int gLevelsAlive = 0;

class TestLevel final : public Game::GameScreen, public Game::LevelServices {
 public:
  explicit TestLevel(int32_t levelNumber) : number(levelNumber) { ++gLevelsAlive; }
  ~TestLevel() override { --gLevelsAlive; }
  LevelServices* AsLevel() override { return this; }
  bool GoalsMet() override { return false; }
  SoundInstance* RainSound() override { return nullptr; }
  void Load() override {
    // Counted before the throw, so a failed load counts as well.
    ++loads;
    if (gLevelLoadFails) ThrowGameError("level %d: no layout", number);
  }
  // Adds loads instead of 1, which checks the order too: a refresh before the load adds 0, one
  // after it adds 1. A total of 1 after one load therefore means exactly one refresh, made after
  // loading.
  void RefreshMap() override { refreshesAfterLoad += loads; }
  int32_t number;
  int loads = 0;
  int refreshesAfterLoad = 0;
};

// A maker that fails before any screen exists. Its text turns up again in the logged error of the
// recovery test.
Handle<Game::GameScreen> NoPictures(const ScreenRequest&) { ThrowGameError("no pictures"); }

const Game::ScreenMaker kComic = &Game::MakeScreenOf<ScreenKind::Comic, TestComic>;
const Game::ScreenMaker kLevel = &Game::MakeScreenOf<ScreenKind::Level, TestLevel>;

// ---- Ids and the registry.

TEST(ScreenIds, EveryIdNamesItsKindAndWhatTheScreenIsMadeWith) {
  struct Case {
    int32_t id;
    ScreenKind kind;
    // For a level this is the id less 100, so 105 gives 5 and 97 gives -3. A briefing carries its
    // id unchanged, and the other kinds have 0.
    int32_t levelNumber;
    const char* comic;
    int32_t after;
  };
  const int32_t none = Game::ScreenId::None;
  // The rows sit on the edges between kinds: 80 is still a level and 79 already a briefing, while
  // 3000 and 4007, next to the comic ids, count as levels 2900 and 3907. The 3001 and 3002 comics
  // lead on to briefings -3 and -2, the later 3000s to the map (2000) and the 4000s to the main
  // menu (1000).
  const Case cases[] = {
      {666, ScreenKind::Start, 0, nullptr, none},
      {1000, ScreenKind::MainMenu, 0, nullptr, none},
      {1001, ScreenKind::Scores, 0, nullptr, none},
      {2000, ScreenKind::Map, 0, nullptr, none},
      {9999, ScreenKind::Quit, 0, nullptr, none},
      {3001, ScreenKind::Comic, 0, "data\\comics\\01_01.anm2", -3},
      {3002, ScreenKind::Comic, 0, "data\\comics\\02_01.anm2", -2},
      {3003, ScreenKind::Comic, 0, "data\\comics\\03_01.anm2", 2000},
      {3006, ScreenKind::Comic, 0, "data\\comics\\06_01.anm2", 2000},
      {4001, ScreenKind::Comic, 0, "data\\comics\\01_01.anm2", 1000},
      {4006, ScreenKind::Comic, 0, "data\\comics\\06_01.anm2", 1000},
      {97, ScreenKind::Level, -3, nullptr, none},
      {105, ScreenKind::Level, 5, nullptr, none},
      {80, ScreenKind::Level, -20, nullptr, none},
      {3000, ScreenKind::Level, 2900, nullptr, none},
      {4007, ScreenKind::Level, 3907, nullptr, none},
      {79, ScreenKind::Briefing, 79, nullptr, none},
      {5, ScreenKind::Briefing, 5, nullptr, none},
      {-3, ScreenKind::Briefing, -3, nullptr, none},
  };
  for (const Case& c : cases) {
    const ScreenRequest r = Game::DescribeScreen(c.id);
    EXPECT_EQ(r.kind, c.kind) << c.id;
    EXPECT_EQ(r.levelNumber, c.levelNumber) << c.id;
    // EXPECT_STREQ accepts two null pointers as equal, which is what the rows without a comic rely
    // on.
    EXPECT_STREQ(r.comicFile, c.comic) << c.id;
    EXPECT_EQ(r.afterComic, c.after) << c.id;
  }
}

TEST(ScreenRegistry, AKindMakesItsClassWithItsArgumentsOrAPlainScreenLoggedOnce) {
  testing_support::LogCapture log;
  {
    ScopedScreenMaker comics(ScreenKind::Comic, kComic);
    EXPECT_FALSE(Game::RegisterScreenMaker(ScreenKind::Comic, kComic)) << "one class per kind";
    EXPECT_TRUE(log.Contains("a second class for the comic screen is refused"));
    Handle<TestComic> comic = Handle<TestComic>::DynamicCast(Game::CreateScreen(Game::DescribeScreen(3003)));
    ASSERT_TRUE(comic);
    EXPECT_EQ(comic->file, "data\\comics\\03_01.anm2");
    EXPECT_EQ(comic->after, 2000);
    // The TestComic constructor sets no kind, so it has to be filled in while the screen is being
    // made.
    EXPECT_EQ(comic->kind, ScreenKind::Comic);
  }
  // A null maker leaves the kind without a class, and CreateScreen then falls back to a plain
  // screen.
  ScopedScreenMaker scores(ScreenKind::Scores, nullptr);
  // Drops the refusal logged above, because the check at the end compares the whole log.
  log.Clear();
  // Two screens are made but just one line is expected, so the second must stay silent.
  for (int i = 0; i < 2; ++i) {
    Handle<Game::GameScreen> plain = Game::CreateScreen(Game::DescribeScreen(1001));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->kind, ScreenKind::Scores);
  }
  EXPECT_EQ(log.Lines(), Strings{"screens: the scores screen (id 1001) has no class yet; a plain screen stands in"});
}

// ---- The fade.

TEST_F(LoopTest, TheSwitchComesOnTheFifteenthStepAndTheFadeEndsAfterTheThirtieth) {
  // Keeps hover lines out of the log, so its being empty below speaks for the two presses alone.
  logging->logHover = false;
  ScopedScreenMaker menus(ScreenKind::MainMenu, nullptr);  // a plain menu: no pictures here
  game->RequestScreen(Game::ScreenId::MainMenu);
  // The step counts fit a fade that gains twice the step time, 0.034 a step: 14 steps give 0.476,
  // the 15th passes the switch point at 0.5, 29 give 0.986 and the 30th passes 1.
  for (int step = 1; step <= 14; ++step) game->Update(0.017f);
  EXPECT_EQ(game->currentScreen, logging);
  EXPECT_LT(game->fade, 0.5f);
  Game::OnWindowMessage(appevent::kPress, appevent::kLeftButton, 0);
  Game::OnWindowMessage(appevent::kPress, 27, 0);
  EXPECT_TRUE(log.empty()) << "no input during the fade";
  game->Update(0.017f);
  ASSERT_NE(game->currentScreen, logging);
  EXPECT_EQ(game->currentScreen->kind, ScreenKind::MainMenu);
  EXPECT_EQ(game->heldScreen, game->currentScreen);
  EXPECT_EQ(game->pendingScreen, Game::ScreenId::None);
  EXPECT_FLOAT_EQ(game->currentScreen->time, 0.017f) << "updated once at the switch";
  for (int step = 16; step <= 29; ++step) game->Update(0.017f);
  EXPECT_GE(game->fade, 0.0f);
  EXPECT_FLOAT_EQ(game->currentScreen->time, 0.017f) << "not updated during the fade-in";
  game->Update(0.017f);
  // -1 stands for no fade, so 0 is already a running one.
  EXPECT_EQ(game->fade, -1.0f);

  // A second request during a fade restarts it from the screen now current.
  game->RequestScreen(Game::ScreenId::Map);
  for (int step = 0; step < 10; ++step) game->Update(0.017f);
  // Ten steps are too few to reach the switch, so the map was never shown. This request takes its
  // place and needs its own fifteen steps from 0.
  game->RequestScreen(Game::ScreenId::ScoresScreen);
  EXPECT_EQ(game->fade, 0.0f);
  for (int step = 0; step < 15; ++step) game->Update(0.017f);
  EXPECT_EQ(game->currentScreen->kind, ScreenKind::Scores);
}

TEST_F(LoopTest, TheOverlayIsBlackFromJustBeforeTheSwitchUntilItAndLightensAfter) {
  struct Case {
    float fade;
    bool pending;
    int alpha;  // -1: no overlay
  };
  // While a switch is pending, alpha grows to full at 0.45 and stays there: 0.225 is half of that,
  // and 127.5 is cut to 127. Afterwards it falls to nothing at 1: 0.75 gives 127 again, and 0.99
  // gives 0.01 / 0.5 * 255 = 5.1, cut to 5. The 0.6 row is past the switch point but still
  // pending, so it stays black.
  const Case cases[] = {{0.0f, true, 0},   {0.225f, true, 127}, {0.45f, true, 255}, {0.49f, true, 255},
                        {0.6f, true, 255}, {0.75f, false, 127}, {0.99f, false, 5},  {-1.0f, false, -1}};
  // What the overlay asks for, the clear one too (which the batcher would otherwise leave out).
  QuadBatcher::skipHidden = false;
  for (const Case& c : cases) {
    // Empties the queue, so that vertexCount speaks for this case alone.
    batcher->Flush();
    game->fade = c.fade;
    game->pendingScreen = c.pending ? Game::ScreenId::Map : Game::ScreenId::None;
    game->DrawFadeOverlay(*batcher);
    if (c.alpha < 0) {
      EXPECT_EQ(batcher->vertexCount, 0) << c.fade;
      continue;
    }
    // Six vertices are one rectangle drawn as two triangles.
    ASSERT_EQ(batcher->vertexCount, 6) << c.fade;
    EXPECT_EQ(static_cast<int>(QueuedColour(0) >> 24), c.alpha) << c.fade;
    EXPECT_EQ(QueuedColour(0) & 0xFFFFFF, 0u) << "black";
    EXPECT_EQ(QueuedPosition(0).x, -171.0f) << "over the side bands too";
  }
  // The flag is static and would otherwise stay changed for later tests.
  QuadBatcher::skipHidden = true;
}

TEST_F(LoopTest, AfterTheFadeEachStepUpdatesTheScreenThenHoversAtThePointer) {
  // No mouse message is sent: the hover has to come from Update reading this position.
  Game::gAppState->pointerPosition = Point{12, 34};
  game->Update(0.017f);
  EXPECT_EQ(log, Strings{"screen Hover 12,34 0"});
  EXPECT_FLOAT_EQ(logging->time, 0.017f);
  EXPECT_EQ(game->heldScreen, game->currentScreen);
}

// ---- What a switch does.

class SwitchSounds : public game_sound_test::GameSoundTest {
 protected:
  void SetUp() override {
    WriteFile("data\\music\\music1.ogg", soundgen::OggBytes(soundgen::Tone(220, 0.5, 44100, 2)));
    GameSoundTest::SetUp();
    game_ = Create<Game::Game>();
    Game::gGame = game_.Get();
    game_->ambientSound = Game::AmbientSoundManager::Create();
    // A hand-made request with no id gives the first switch a screen to leave, and StartMenu gives
    // it running music to keep.
    game_->currentScreen = Game::CreateScreen(ScreenRequest{Game::ScreenId::None, ScreenKind::Splash});
    game_->ambientSound->StartMenu();
  }
  void TearDown() override {
    // gGame is a raw pointer, so it is cleared before the handle lets the game go.
    Game::gGame = nullptr;
    game_ = nullptr;
    GameSoundTest::TearDown();
  }

  Handle<Game::Game> game_;
};

TEST_F(SwitchSounds, TheMenuScreensKeepTheMusicAndALevelStopsEverySound) {
  ScopedScreenMaker starts(ScreenKind::Start, nullptr);  // this game has no start-screen pictures
  ScopedScreenMaker menus(ScreenKind::MainMenu, nullptr);  // a plain menu: no pictures here
  ScopedScreenMaker maps(ScreenKind::Map, nullptr);        // nor for the map, the comics, the briefings
  ScopedScreenMaker comics(ScreenKind::Comic, nullptr);
  ScopedScreenMaker briefings(ScreenKind::Briefing, nullptr);
  struct Case {
    int32_t id;
    bool keeps;
  };
  // The rows run in order, each leaving the screen that the row before it showed, so the same id
  // can differ: 2000 keeps the sounds when coming from 1000 but not from level 105. Going to the
  // quit screen (9999) keeps them, while coming back from it does not.
  const Case cases[] = {
      {666, true},  {1000, true}, {2000, true}, {5, true},    {105, false}, {2000, false}, {3001, true},
      {-3, true},   {97, false},  {2000, false}, {1000, true}, {4002, true}, {1000, true}, {1001, false},
      {1000, false}, {9999, true}, {1000, false},
  };
  for (const Case& c : cases) {
    // A new sound each round, since one stopped by an earlier switch could show nothing.
    const ResourceRef<SoundInstance> hum = GetSound("loop_hum")->Play(true);
    ASSERT_TRUE(hum->IsPlaying());
    SoundInstance* music = game_->ambientSound->music.Get();
    game_->ChangeScreen(c.id);
    EXPECT_EQ(hum->IsPlaying(), c.keeps) << c.id;
    if (c.keeps) {
      EXPECT_EQ(game_->ambientSound->music.Get(), music) << c.id << ": the music runs on";
    }
    // A briefing does not start menu mode but leaves it on when the sounds are kept, as with id 5.
    // Scores (1001) stops the sounds and still ends up in menu mode.
    const bool menu = Game::ScreenKindOf(c.id) != ScreenKind::Level && Game::ScreenKindOf(c.id) != ScreenKind::Briefing;
    EXPECT_EQ(game_->ambientSound->menuMode, menu || c.keeps) << c.id;
    // A hum that outlived the switch is stopped here, so that it does not run on into the next
    // round.
    if (hum->sound) sndStop(hum->sound);
  }
}

TEST_F(SwitchSounds, EverySwitchEmptiesTheLevelAndTheFocusAndPrunesTheCaches) {
  ScopedScreenMaker levels(ScreenKind::Level, kLevel);
  ScopedScreenMaker briefings(ScreenKind::Briefing, nullptr);  // no briefing pictures here
  game_->ChangeScreen(97);
  Handle<TestLevel> level = Handle<TestLevel>::DynamicCast(game_->currentScreen);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->number, -3);
  EXPECT_EQ(level->loads, 1);
  EXPECT_EQ(level->refreshesAfterLoad, 1) << "the map is refreshed once, after the load";
  EXPECT_EQ(game_->levelScreen, level);

  game_->focusedObject = Create<Game::GameObject>();
  // The cache holds the only reference to this picture, while the local variable below also holds
  // the other one. That difference decides which entry survives the switch.
  gImageCache->Insert("unused", MakeResource<Image>());
  const ResourceRef<Image> kept = MakeResource<Image>();
  gImageCache->Insert("kept", kept);
  game_->ChangeScreen(5);
  EXPECT_EQ(game_->levelScreen, nullptr);
  EXPECT_EQ(game_->focusedObject, nullptr);
  EXPECT_EQ(game_->currentScreen->kind, ScreenKind::Briefing);
  EXPECT_EQ(gImageCache->Count(), 1) << "a picture only the cache held is gone";
  EXPECT_EQ(gImageCache->EntryAt(0).key, "kept");
  // The test's own handle has to go first, or it would keep the level alive and the count at 1.
  level = nullptr;
  EXPECT_EQ(gLevelsAlive, 0) << "the old level died with the switch";
  // The cache is global, so the surviving entry is removed before the next test.
  gImageCache->Clear();
}

// ---- A screen that cannot be made.

TEST_F(LoopTest, AScreenThatFailsIsLetGoAndTheMapThenTheMainMenuAreTried) {
  testing_support::LogCapture capture;
  logging->logHover = false;
  ScopedScreenMaker briefings(ScreenKind::Briefing, &NoPictures);
  ScopedScreenMaker plainMaps(ScreenKind::Map, nullptr);
  game->RequestScreen(5);
  // The fifteenth step tries the briefing. Its failure does not escape Update but starts a new
  // fade from 0 towards the map, which is why another fifteen steps follow.
  for (int step = 0; step < 15; ++step) game->Update(0.017f);
  EXPECT_EQ(game->currentScreen, nullptr) << "nothing current: the overlay stays black";
  EXPECT_EQ(game->pendingScreen, Game::ScreenId::Map);
  EXPECT_EQ(game->fade, 0.0f);
  EXPECT_TRUE(capture.Contains("screens: error: the briefing screen (id 5) cannot be shown: no pictures; going to screen 2000"));
  Game::OnWindowMessage(appevent::kPress, appevent::kLeftButton, 0);  // no screen: nothing to give it to
  for (int step = 0; step < 15; ++step) game->Update(0.017f);
  ASSERT_TRUE(game->currentScreen);
  EXPECT_EQ(game->currentScreen->kind, ScreenKind::Map);
  for (int step = 0; step < 15; ++step) game->Update(0.017f);
  EXPECT_EQ(game->fade, -1.0f);

  // From here the map fails too. ChangeScreen returns false and asks for the main menu, and when
  // that fails as well there is no further screen to fall back on, so the error reaches the
  // caller.
  ScopedScreenMaker maps(ScreenKind::Map, &NoPictures);
  EXPECT_FALSE(game->ChangeScreen(Game::ScreenId::Map));
  EXPECT_EQ(game->pendingScreen, Game::ScreenId::MainMenu);
  ScopedScreenMaker menus(ScreenKind::MainMenu, &NoPictures);
  EXPECT_THROW(game->ChangeScreen(Game::ScreenId::MainMenu), GameError) << "nothing left to show";
}

// Unlike NoPictures, the level already exists when Load throws, so here a half-made screen has to
// be released, from both currentScreen and levelScreen.
TEST_F(LoopTest, ALevelWhoseLoadFailsIsReleasedBeforeTheMapIsAskedFor) {
  testing_support::LogCapture capture;
  ScopedScreenMaker levels(ScreenKind::Level, kLevel);
  gLevelLoadFails = true;
  EXPECT_FALSE(game->ChangeScreen(105));
  gLevelLoadFails = false;
  EXPECT_EQ(gLevelsAlive, 0);
  EXPECT_EQ(game->currentScreen, nullptr);
  EXPECT_EQ(game->levelScreen, nullptr);
  EXPECT_EQ(game->pendingScreen, Game::ScreenId::Map);
  // The message joins the id, 105, with the text thrown by Load, which uses the level number 105 -
  // 100 = 5.
  EXPECT_TRUE(capture.Contains("the level screen (id 105) cannot be shown: level 5: no layout"));
}

}  // namespace
