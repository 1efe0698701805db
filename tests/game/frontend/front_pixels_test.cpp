// The opening screens on the OpenGL device, read back: each sample logo and the start screen's
// title picture fill the whole wide view (-171 .. 1195), and the start screen's full bar stands on
// the meadow. The frames are left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/frontend/splash_screen.h"
#include "game/frontend/start_screen.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using FrontPixels = game_test::SampleGlGame;

struct Rgb {
  int r, g, b;
};

Rgb At(const std::vector<uint32_t>& px, int x, int y) {
  const uint32_t argb = px[static_cast<size_t>(y) * FrontPixels::kWideWidth + static_cast<size_t>(x)];
  return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)};
}

// The first column of row y whose colour does not fit, or -1.
int FirstMisfit(const std::vector<uint32_t>& px, int y, bool (*fits)(Rgb)) {
  for (int x = 0; x < FrontPixels::kWideWidth; ++x) {
    if (!fits(At(px, x, y))) return x;
  }
  return -1;
}

// The logos are single pictures larger than a texture, drawn through the device's sprite path.
TEST_F(FrontPixels, EachLogoFillsTheWideViewAtFullFade) {
  if (IsSkipped()) return;
  const Handle<Game::SplashScreen> splash = Create<Game::SplashScreen>();
  ASSERT_EQ(splash->logos.Count(), 2);
  splash->logoFade = 1.0f;
  // The maker's parchment, then the publisher's deep blue, along the top and bottom rows (the
  // middle holds the emblem and the name).
  const struct Case {
    const char* frame;
    bool (*fits)(Rgb);
  } cases[] = {
      {"splash_maker_logo", [](Rgb c) { return c.r > 150 && c.r >= c.b; }},
      {"splash_publisher_logo", [](Rgb c) { return c.b > c.r && c.b > 30; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    const std::vector<uint32_t> px = Frame(splash, c.frame);
    for (const int y : {2, 765}) EXPECT_EQ(FirstMisfit(px, y, c.fits), -1) << "row " << y;
    splash->logos.RemoveAt(0);
  }
}

TEST_F(FrontPixels, TheStartScreensPictureFillsTheWideViewAndTheFullBarStandsOnIt) {
  if (IsSkipped()) return;
  const Handle<Game::StartScreen> start = Create<Game::StartScreen>();
  ASSERT_EQ(start->objects.Count(), 3);
  start->Update(5.0f);  // the bar full, and every object updated once (only then is it drawn)
  const std::vector<uint32_t> px = Frame(start, "start_screen");
  EXPECT_EQ(FirstMisfit(px, 4, [](Rgb c) { return c.b > 150 && c.b >= c.r; }), -1) << "the sky above the crest";
  // The full bar's fill a quarter in, clear of its label (171 to the right of the bar's place in
  // the 1024 view), is not the meadow beside the bar.
  const int top = static_cast<int>(start->bar->y), left = static_cast<int>(start->bar->x) + kBand;
  const Rgb fill =
      At(px, left + static_cast<int>(start->bar->width) / 4, top + static_cast<int>(start->bar->height) / 2);
  const Rgb meadow = At(px, left - 20, top);
  EXPECT_TRUE(fill.r != meadow.r || fill.g != meadow.g || fill.b != meadow.b);
  // The label over the full bar is black, blinking: the fill under it is light, so that the
  // letters read even half faded.
  const double light = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b;
  EXPECT_GT(light, 175.0) << fill.r << "," << fill.g << "," << fill.b;
}

}  // namespace
