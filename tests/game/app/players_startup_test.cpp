// What start-up and shut-down take from the profiles: the first window mode, the volumes, and the
// save at shut-down.

#include <gtest/gtest.h>

#include "engine/graphics/gr_device.h"
#include "engine/platform/gfx_recording.h"
#include "engine/platform/gfx_window_testing.h"
#include "engine/sound/sound_lib_testing.h"
#include "game/app/video_mode.h"
#include "presentation/game_sound.h"
#include "tests/support/gfx_test_support.h"
#include "tests/game/app/players_test_support.h"

namespace {

using Game::Player;
using players_test::ProfilesTest;

namespace fs = std::filesystem;
using PlayerStartUp = ProfilesTest;

// The recording backend is given a 1920 by 1080 desktop, so 1024 by 768 cannot be the desktop size
// handed back.
TEST_F(PlayerStartUp, AProfileWithFullScreenOffStartsWindowedAt1024By768) {
  gfx_test::FakeWindow window;
  gfxSetMainWindow(&window);
  gfx::RecordingConfig config;
  config.desktop = gfx::DisplayMode{1920, 1080, 60, gfx::FMT_X8R8G8B8};
  gfx::UseRecordingBackend(config);

  EXPECT_TRUE(game->StartupFullScreen()) << "without a profile the game starts full screen";
  game->players.Append(MakePlayer(u"Ann"));
  game->players[0]->fullScreen = false;
  ASSERT_TRUE(game->SavePlayers());
  // The setting has to pass through the file: this second game object knows only what SavePlayers
  // wrote.
  Handle<Game::Game> started = Reload();
  ASSERT_TRUE(started->currentPlayer);
  EXPECT_FALSE(started->StartupFullScreen());

  Game::ApplyVideoMode(started->StartupFullScreen());
  // fullScreen begins at -1, so the 0 expected below must have been written by the call.
  int width = 0, height = 0, depth = 0, fullScreen = -1;
  grGetVideoMode(&width, &height, &depth, &fullScreen);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  EXPECT_EQ(fullScreen, 0);
  EXPECT_EQ(g_wideMode, 0);
  // The device goes down first. The main window pointer must be cleared before the test returns,
  // because window is a local.
  grDone(false);
  gfx::SetSystemFactory(nullptr);
  gfxSetMainWindow(nullptr);
}

TEST_F(PlayerStartUp, TheCurrentProfilesVolumesTakeEffectAndWithoutOneTheDefaults) {
  sndSetOutput(AudioOutput::Manual);
  gSoundManager = new SoundManager();
  // No profile is current yet, so music must stand at 0.5 and effects at 1.0 after the call.
  game->ApplyCurrentPlayerVolumes();
  EXPECT_EQ(gSoundManager->musicVolume, 0.5f);
  EXPECT_EQ(gSoundManager->effectsVolume, 1.0f);

  game->currentPlayer = MakePlayer(u"Ann");
  game->currentPlayer->musicVolume = 0.2f;
  game->currentPlayer->effectsVolume = 0.7f;
  game->ApplyCurrentPlayerVolumes();
  EXPECT_EQ(gSoundManager->musicVolume, 0.2f);
  EXPECT_EQ(gSoundManager->effectsVolume, 0.7f);
  SoundManager::Delete();
  sndSetOutput(AudioOutput::Device);
}

TEST_F(PlayerStartUp, TheShutDownSaveWritesTheModeInForceEvenWhenNothingChanged) {
  game->players.Append(MakePlayer(u"Ann"));
  game->players.Append(MakePlayer(u"Bob"));
  game->currentPlayer = game->players[1];
  // With no file at this point, what Reload reads below can only come from the shut-down save.
  ASSERT_FALSE(fs::exists(UserPath("players.xml")));
  // The argument is the mode in force: false lands in the second profile, the current one, while
  // the first reads back true.
  game->SavePlayersAtShutdown(false);
  Handle<Game::Game> again = Reload();
  ASSERT_EQ(again->players.Count(), 2);
  EXPECT_EQ(again->currentPlayer, again->players[1]);
  EXPECT_FALSE(again->players[1]->fullScreen);
  EXPECT_TRUE(again->players[0]->fullScreen) << "only the current profile takes the mode";

  game->currentPlayer = nullptr;
  // True is passed, yet the second profile still reads back false: with nobody current the
  // argument reaches no profile.
  game->SavePlayersAtShutdown(true);
  EXPECT_FALSE(Reload()->players[1]->fullScreen) << "without a current profile the profiles are saved as they are";
}

}  // namespace
