// The game's display mode on the recording device.
#include "game/app/video_mode.h"

#include <gtest/gtest.h>

#include "engine/graphics/gr_device.h"
#include "engine/platform/gfx_recording.h"
#include "engine/platform/gfx_window_testing.h"
#include "runtime/error.h"
#include "tests/engine/platform/gfx_test_support.h"

namespace {

class VideoMode : public ::testing::Test {
 protected:
  void SetUp() override { gfxSetMainWindow(&window_); }
  void TearDown() override {
    grDone(false);
    gfx::SetSystemFactory(nullptr);
    gfxSetMainWindow(nullptr);
    g_wideMode = g_wideOffset = 0;
  }
  gfx_test::FakeWindow window_;
};

TEST_F(VideoMode, IsWideOnlyInFullScreenOnADesktopWiderThanThreeToTwo) {
  EXPECT_EQ(Game::ChooseDisplayWidth(false, 1920, 1080), 1024);
  EXPECT_EQ(Game::ChooseDisplayWidth(true, 1920, 1080), 1365);  // 768 x 16/9 = 1365.33
  EXPECT_EQ(Game::ChooseDisplayWidth(true, 1366, 768), 1366);
  EXPECT_EQ(Game::ChooseDisplayWidth(true, 2560, 1080), 1366) << "at most 1366";
  EXPECT_EQ(Game::ChooseDisplayWidth(true, 1440, 960), 1024) << "exactly 3:2 is not wider";
  EXPECT_EQ(Game::ChooseDisplayWidth(true, 1280, 1024), 1024);
  EXPECT_EQ(Game::ChooseDisplayWidth(true, 1920, 0), 1024) << "no desktop size";

  gfx::RecordingConfig cfg;
  cfg.desktop = gfx::DisplayMode{1920, 1080, 60, gfx::FMT_X8R8G8B8};
  gfx::UseRecordingBackend(cfg);
  Game::ApplyVideoMode(true);
  EXPECT_EQ(g_wideMode, 1);
  EXPECT_EQ(g_wideOffset, 170);
  int w, h, depth, fs;
  grGetVideoMode(&w, &h, &depth, &fs);
  EXPECT_EQ(w, 1365);
  EXPECT_EQ(h, 768);
  EXPECT_EQ(depth, 32);
  EXPECT_EQ(fs, 1);
  Game::ApplyVideoMode(false);
  EXPECT_EQ(g_wideMode, 0);
  EXPECT_EQ(g_wideOffset, 0);
}

TEST_F(VideoMode, GraphicsThatDoNotStartFailTheGamesStart) {
  gfx::RecordingConfig cfg;
  cfg.caps.textureCaps = 0;  // a card without what the engine needs
  gfx::UseRecordingBackend(cfg);
  window_.focus = false;
  EXPECT_THROW(Game::ApplyVideoMode(false), GameError);
  EXPECT_EQ(g_wideMode, 0);
}

}  // namespace
