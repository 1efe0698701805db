// The graphics diagnostics: the "grdbgout" dump (log lines and texture files in the user's local
// folder) on the recording device, and the frame-rate counter read back from the OpenGL device.

#include "engine/graphics/diagnostics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/app_services.h"
#include "engine/app/input_testing.h"
#include "engine/app/window.h"
#include "engine/app/window_state.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/managed_resource.h"
#include "engine/platform/sys_time_testing.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/graphics/sprite_test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EngineEnv;
using testing_support::LogCapture;

class GrDump : public sprite_test::SpriteGraphics {};

// Covers the whole path from typed letters to files: the word arrives through the window
// procedure, and the log lines and TGA files are then compared with the live texture objects.
TEST_F(GrDump, TheTypedWordListsSpritesAndTexturesAndWritesTheTexturesToTheLocalFolder) {
  const std::string path = Write("hero.png", imagegen::PngBytes(sprite_test::Positions(16, 32)));
  CBaseSprite* hero = grLoadSprite(path, {});
  ASSERT_NE(hero, nullptr);
  // Two frames split the 16x32 picture into 16x16 pieces, which is why the sprite's log line must
  // read "16x16x2".
  grSetSpriteFrames(hero, 400, 2);
  CRenderTarget* target = grCreateRenderTarget(32, 32);
  ASSERT_NE(target, nullptr);
  // The position in this list is the number expected in both the log line and the file name, so no
  // texture may be created or released between here and the dump.
  const std::vector<CBaseTexture*> textures = TextureLib.Objects();
  ASSERT_GE(textures.size(), 2u) << "the sprite's texture and the target's";

  LogCapture log;
  // Clears input left by an earlier test, so that the word starts from a clean state; the call at
  // the end does the same for the next test.
  appResetInput();
  for (const char c : std::string("grdbgout")) appWindowProc(258, static_cast<uint8_t>(c), 1);

  EXPECT_TRUE(log.Contains("Sprite[0]: 16x16x2   " + hero->fileName));
  int written = 0;
  for (size_t i = 0; i < textures.size(); ++i) {
    CBaseTexture* t = textures[i];
    // The missing format has to be tested first, since alphaBits is read through that pointer.
    const std::string kind = !t->format ? "UNK" : t->format->alphaBits ? "RGBA" : "RGB";
    const std::string line = "TextureLib[" + std::to_string(i) + "]: " + std::to_string(t->width) + "x" +
                             std::to_string(t->height) + " " + kind;
    EXPECT_TRUE(log.Contains(line)) << line;
    const fs::path file = fs::path(env.local()) / grDumpFileName(static_cast<int>(i));
    if (!t->format) {
      EXPECT_FALSE(fs::exists(file)) << "a texture without pixel format is listed, not written";
      continue;
    }
    ++written;
    cTGAImage image;
    const std::string bytes = testing_support::ReadFile(file);  // in the user folder: not a data name
    // LoadMemory returns 0 on success. Decoding the file and comparing its size shows that it is a
    // usable picture and not merely present.
    ASSERT_EQ(image.LoadMemory(std::vector<uint8_t>(bytes.begin(), bytes.end())), 0) << file;
    EXPECT_EQ(image.width, t->width);
    EXPECT_EQ(image.height, t->height);
  }
  // Without this, the loop would also pass if no texture had a pixel format and no file was
  // checked.
  EXPECT_GE(written, 1);
  EXPECT_FALSE(fs::exists(fs::path(env.program()) / "000.tga")) << "nothing lands in the program folder";
  EXPECT_FALSE(fs::exists(fs::current_path() / "000.tga"));
  for (const char* counter : {"STATISTICS:", "SetMaterial = 0", "SetTexture = 0", "SetRenderState = 0",
                              "SetTextureStageState = 0", "SetVertexShader = 0", "DrawPrimitive = 0",
                              "NumberPolygon = 0", "NumberVertex = 0"}) {
    EXPECT_TRUE(log.Contains(counter)) << counter;
  }
  grReleaseRenderTarget(target);
  grReleaseSprite(hero);
  appResetInput();
}

// Short numbers are padded with zeros to three digits, and from 1000 on names repeat: 1234 and 234
// both give "234.tga".
TEST(GrDumpFiles, NamesComeFromTheLastThreeDigitsOfTheIndex) {
  EXPECT_EQ(grDumpFileName(0), "000.tga");
  EXPECT_EQ(grDumpFileName(7), "007.tga");
  EXPECT_EQ(grDumpFileName(42), "042.tga");
  EXPECT_EQ(grDumpFileName(1234), "234.tga") << "a thousandth texture overwrites an earlier file";
}

TEST(GrSegments, DigitsAndMarksHaveTheirSegments) {
  const std::string chars = "0123456789,. x";
  // Entries pair with the characters above by position, so both lists must keep the same order and
  // length. Comma and dot share 128, a space gives 0 and the letter 'x' gives 255.
  const uint8_t expected[] = {119, 36, 93, 109, 46, 107, 123, 37, 127, 111, 128, 128, 0, 255};
  for (size_t i = 0; i < chars.size(); ++i) EXPECT_EQ(grSegmentsOf(chars[i]), expected[i]) << chars[i];
}

// Measures frame rates on a fake clock, so the expected numbers don't depend on the speed of the
// machine. The meter, the clock and the showFps switch are global state, so they are set before a
// test and put back after it.
class GrFrameRate : public gr_test::GlGraphics {
 protected:
  void SetUp() override {
    // The fake clock must be on before appStartClock, so that the engine's clock starts from fake
    // time and not from real time.
    sysFakeClockEnable(1000);
    appStartClock();
    // The meter counts across frames; a count left from another test would move the frame at which
    // the rate first appears.
    grFrameRateMeter() = GrFrameRateMeter{};
    appState().showFps = true;
  }
  void TearDown() override {
    appState().showFps = false;
    grFrameRateMeter() = GrFrameRateMeter{};
    sysFakeClockDisable();
    GlGraphics::TearDown();
  }
  // One frame on a white screen, `ms` after the last; the picture as it was presented.
  std::vector<uint32_t> Frame(uint32_t ms) {
    // Time moves before the frame begins, so this frame already sees the full `ms` step.
    sysFakeClockAdvance(ms);
    grBeginFrame();
    // White covers the whole 128x64 screen, so any other colour in the picture was drawn after
    // this call, by the frame's end.
    grFillRect(0, 0, 128, 64, 0xFFFFFFFFu);
    grEndFrame(nullptr, nullptr);
    return ReadBackBuffer();
  }
  // The row width of 128 is fixed here, so the tests must start the device with that width.
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[static_cast<size_t>(y) * 128 + x]; }
  // A vertical line on a pixel edge may light the pixel on either side of it.
  static bool Lit(const std::vector<uint32_t>& px, int x, int y) {
    // Reads the pixel to the left as well, so x must be at least 1.
    return At(px, x - 1, y) == 0xFFFF00FFu || At(px, x, y) == 0xFFFF00FFu;
  }
};

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kMagenta = 0xFFFF00FFu;

TEST_F(GrFrameRate, TheRateOfEach101FramesIsShownAfterThem) {
  StartGl(128, 64);
  // A skip or fatal failure inside StartGl leaves only that helper, so the test itself has to
  // return before it draws.
  if (IsSkipped() || HasFatalFailure()) return;
  std::vector<uint32_t> px;
  for (int frame = 1; frame <= 101; ++frame) {
    px = Frame(10);
    ASSERT_EQ(At(px, 9, 9), kWhite) << "nothing is drawn in frame " << frame;
  }
  // A value other than 0 is planted here so that the reset at the frame's end can be seen.
  grStatistics().setTexture = 5;
  // Frame 102 ends the first measurement: 101 frames in 1,010 ms show "100.0".
  px = Frame(10);
  Save("gr_frame_rate_100", px, 128, 64);
  EXPECT_FLOAT_EQ(grFrameRateMeter().shown, 100.0f);
  EXPECT_EQ(grStatistics().setTexture, 0) << "the frame end resets the counters";
  const uint32_t cell = At(px, 9, 9);
  EXPECT_NE(cell, kWhite);
  // White at 255 darkened to about 75 leaves some 29 percent of the background; the tolerance of 2
  // allows for rounding in the blend.
  EXPECT_NEAR(static_cast<int>(cell & 0xFF), 75, 2) << "the cell is translucent black over white";
  EXPECT_TRUE(Lit(px, 20, 15)) << "'1' has its upper right segment";
  EXPECT_EQ(At(px, 15, 10), cell) << "'1' has no top";
  EXPECT_EQ(At(px, 27, 10), kMagenta) << "the first '0' has its top";
  EXPECT_EQ(At(px, 27, 20), cell) << "and no middle";
  EXPECT_EQ(At(px, 55, 30), kMagenta) << "the dot";

  // The next 101 frames take twice as long: "50.0" replaces it after them.
  for (int frame = 1; frame <= 100; ++frame) {
    px = Frame(20);
    ASSERT_TRUE(Lit(px, 20, 15)) << "the old rate stays until the next measurement ends";
  }
  px = Frame(20);
  Save("gr_frame_rate_50", px, 128, 64);
  EXPECT_FLOAT_EQ(grFrameRateMeter().shown, 50.0f);
  // This is the pixel where '1' had no top, so the two checks together show that the first digit
  // has changed.
  EXPECT_EQ(At(px, 15, 10), kMagenta) << "'5' has a top";
  EXPECT_FALSE(Lit(px, 20, 15)) << "and no upper right segment";
}

TEST_F(GrFrameRate, NothingIsDrawnWithoutTheSwitch) {
  StartGl(128, 64);
  if (IsSkipped() || HasFatalFailure()) return;
  appState().showFps = false;
  std::vector<uint32_t> px;
  // 110 frames go past frame 102, where the rate would first appear with the switch on. The
  // meter's own value must stay 0 too, not just the picture.
  for (int frame = 0; frame < 110; ++frame) px = Frame(10);
  EXPECT_EQ(At(px, 9, 9), kWhite);
  EXPECT_EQ(grFrameRateMeter().shown, 0.0f);
}

}  // namespace
