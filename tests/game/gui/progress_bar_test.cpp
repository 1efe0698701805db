// Game::ProgressBar in the running game: the caps, track and cut fill by progress, the fade that
// follows Shown, and the "loading" / "any key" label.

#include "game/gui/progress_bar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "presentation/formatted_text.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/geometry.h"
#include "tests/game/harness/game_harness.h"
#include "tools/imagegen/imagegen.h"

namespace {

using game_test::GameHarness;
using game_test::SampleKit;
using game_test::SampleTree;
using testing::ElementsAreArray;

// A bar folder whose pictures each lie on a page of their own, so the draw log tells them apart:
// the caps 10 x 20 (pages 0 and 1), the track 100 x 20 (page 2), the fill 100 x 16 two pixels
// down (page 3), the shine (page 4); mirrored draws turn about the real width, as in the sample.
constexpr const char* kBarFolder = "data\\images\\test\\bar";
constexpr const char* kPageNames[] = {"side_empty", "side_full", "track", "fill", "shine"};

// One animation of a single piece: page `page`, w x h at (0, y), in a frame of w x 20.
std::string Piece(const char* name, int page, int w, int h, int y) {
  char xml[256];
  std::snprintf(xml, sizeof xml,
                "<animation name=\"progress_bar_%s\"><frame><sprite image=\"%d\" left=\"0\" top=\"0\" width=\"%d\" "
                "height=\"%d\" y=\"%d\" realwidth=\"%d\" realheight=\"20\"/></frame></animation>",
                name, page, w, h, y, w);
  return xml;
}

std::string BarDescription() {
  return "<animations>" + Piece("side_empty", 0, 10, 20, 0) + Piece("side_full", 1, 10, 20, 0) +
         Piece("empty", 2, 100, 20, 0) + Piece("full", 3, 100, 16, 2) + Piece("shine", 4, 100, 20, 0) + "</animations>";
}

class ProgressBarTest : public GameHarness {
 protected:
  void SetUp() override {
    SampleTree tree = SampleKit::Minimal().File(std::string(kBarFolder) + "\\bar.xml", BarDescription());
    const std::vector<uint8_t> png = imagegen::PngBytes(imagegen::Picture(128, 32));
    for (int page = 0; page < 5; ++page) {
      tree.File(std::string(kBarFolder) + "\\bar_0" + std::to_string(page) + ".png", {png.begin(), png.end()});
    }
    ASSERT_NO_FATAL_FAILURE(Boot(tree));
    LoadAnimationFile(String(kBarFolder) + "\\bar.xml");
    screen = Create<Game::GameScreen>();
    Game::gGame->currentScreen = screen;  // a plain screen in place of the splash
  }
  void TearDown() override {
    screen = nullptr;
    GameHarness::TearDown();
  }

  // A bar of the test folder on the screen at (100, 50).
  Handle<Game::ProgressBar> AddBar(uint8_t shown) {
    Handle<Game::ProgressBar> bar = Create<Game::ProgressBar>(7, String(kBarFolder), shown);
    bar->SetPosition({100, 50});
    screen->AddObject(bar);
    return bar;
  }

  // The bar's quads of the last frame as "<picture> x,y wxh a<alpha>", the label's left out.
  std::vector<std::string> BarQuads() const {
    std::vector<std::string> out;
    for (const game_test::DrawLog::Quad& q : Draws().Quads()) {
      for (int page = 0; page < 5; ++page) {
        char name[64];
        std::snprintf(name, sizeof name, "data\\images\\test\\bar\\bar_%02d.png", page);
        if (q.image != name) continue;
        char line[96];
        std::snprintf(line, sizeof line, "%s %g,%g %gx%g a%d", kPageNames[page], q.rect.x, q.rect.y, q.rect.width,
                      q.rect.height, q.colour.a);
        out.emplace_back(line);
      }
    }
    return out;
  }

  // The label's glyph quads of the last frame.
  std::vector<game_test::DrawLog::Quad> LabelQuads() const {
    std::vector<game_test::DrawLog::Quad> out;
    for (const game_test::DrawLog::Quad& q : Draws().Quads()) {
      if (q.image.ends_with("condara18bold.png")) out.push_back(q);
    }
    return out;
  }

  Handle<Game::GameScreen> screen;
};

// The glyphs of a text that draw something, in the label's font.
int VisibleGlyphs(const Game::FormattedText& text) {
  int n = 0;
  for (const Game::FormattedTextItem& item : text.Items) n += item.glyph && item.glyph->TextureLeft >= 0.0f;
  return n;
}

TEST_F(ProgressBarTest, TheCapsTrackAndFillFollowTheProgressAndTheFillsEndMovesByFractionsOfAPixel) {
  const Handle<Game::ProgressBar> bar = AddBar(1);
  EXPECT_EQ(bar->width, 120.0f) << "two caps and the track";
  EXPECT_EQ(bar->height, 20.0f);
  EXPECT_EQ(bar->CreatorValue, 7);
  EXPECT_EQ(bar->Fade, 1.0f);
  EXPECT_TRUE(bar->ShineImage);
  EXPECT_EQ(Create<Game::ProgressBar>(0, String(kBarFolder) + "\\", 1)->width, 120.0f) << "a folder ending in '\\'";
  EXPECT_THROW(Create<Game::ProgressBar>(0, String("data\\images\\nowhere"), 1), GameError);

  const std::string emptyCaps[] = {"side_empty 100,50 10x20 a255", "side_empty 220,50 -10x20 a255"};
  const struct Case {
    float set, stored;
    std::vector<std::string> quads;  // after the caps, the track at 110,50 100x20
  } cases[] = {
      {0.0f, 0.0f, {emptyCaps[0], emptyCaps[1]}},
      {-0.2f, 0.0f, {emptyCaps[0], emptyCaps[1]}},
      // 37.5 columns: 37 whole, the 38th at half the bar's alpha.
      {0.375f, 0.375f,
       {"side_full 100,50 10x20 a255", emptyCaps[1], "fill 110,52 37x16 a255", "fill 147,52 1x16 a127"}},
      // Up to the last column; the right cap waits for exactly 1.
      {0.999f, 0.999f,
       {"side_full 100,50 10x20 a255", emptyCaps[1], "fill 110,52 99x16 a255", "fill 209,52 1x16 a229"}},
      {1.0f, 1.0f, {"side_full 100,50 10x20 a255", "side_full 220,50 -10x20 a255", "fill 110,52 100x16 a255"}},
      {1.5f, 1.0f, {"side_full 100,50 10x20 a255", "side_full 220,50 -10x20 a255", "fill 110,52 100x16 a255"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    bar->SetProgress(c.set);
    EXPECT_EQ(bar->Progress, c.stored);
    Step();
    std::vector<std::string> expected = c.quads;
    expected.insert(expected.begin() + 2, "track 110,50 100x20 a255");
    EXPECT_THAT(BarQuads(), ElementsAreArray(expected));
  }
}

TEST_F(ProgressBarTest, ABarMadeHiddenAndThenShownReachesFullAlphaAfterASixthOfASecond) {
  const Handle<Game::ProgressBar> bar = AddBar(0);
  EXPECT_EQ(bar->Fade, 0.0f);
  Step();
  EXPECT_THAT(BarQuads(), testing::IsEmpty()) << "nothing at alpha 0";
  bar->Shown = 1;
  Step(9);
  EXPECT_LT(bar->Fade, 1.0f);
  EXPECT_EQ(BarQuads().front(), "side_empty 100,50 10x20 a" + std::to_string(TruncToInt32(bar->Fade * 255.0f)));
  Step();  // 10 x 17 ms > 1/6 s
  EXPECT_EQ(bar->Fade, 1.0f);
  EXPECT_EQ(BarQuads().front(), "side_empty 100,50 10x20 a255");
  bar->Shown = 0;
  Step(10);
  EXPECT_EQ(bar->Fade, 0.0f);
}

TEST_F(ProgressBarTest, LoadingGlowsWhileTheBarFillsAndAFullBarWaitingForAKeyBlinksAnyKey) {
  const Handle<Game::ProgressBar> bar = AddBar(1);
  bar->ShowLabel = 1;
  bar->SetProgress(0.5f);
  const ResourceRef<BitmapFont> font = GetFont(Game::kProgressBarFont);
  const Handle<Game::FormattedText> loading = Game::FormattedText::Create(u"Loading...", font);
  ASSERT_EQ(Game::gGame->stringsInfo.GetText("loading"), u"Loading...");

  // Where a text's first glyph lands: centred over the track (x 110, 100 wide), and on the caps.
  const auto firstGlyphAt = [&](const Game::FormattedText& text) {
    const int32_t x = TruncToInt32((100.0f - static_cast<float>(text.Width)) * 0.5f + 10.0f + 100.0f);
    const int32_t y = TruncToInt32((20.0f - static_cast<float>(text.Height)) * 0.5f + 50.0f);
    return Point{static_cast<float>(x + text.Items[0].x), static_cast<float>(y + text.Items[0].y)};
  };

  Step(5);  // 0.085 s at 3 per second
  EXPECT_FLOAT_EQ(bar->Glow, 5 * 0.017f * 3.0f);
  std::vector<game_test::DrawLog::Quad> label = LabelQuads();
  ASSERT_EQ(static_cast<int>(label.size()), VisibleGlyphs(*loading));
  EXPECT_EQ(label[0].colour, (Color{0, 0, 0, static_cast<uint8_t>(TruncToInt32(bar->Glow * 255.0f))}));
  EXPECT_EQ((Point{label[0].rect.x, label[0].rect.y}), firstGlyphAt(*loading));
  Step(15);
  EXPECT_EQ(bar->Glow, 1.0f);
  EXPECT_EQ(LabelQuads()[0].colour.a, 255);
  EXPECT_EQ(bar->BlinkTime, 0.0f) << "no blinking before the bar is full";

  // Full, not waiting for a key: "loading" fades out over 1/3 s and nothing takes its place.
  bar->SetProgress(1.0f);
  Step(20);
  EXPECT_EQ(bar->Glow, 0.0f);
  label = LabelQuads();
  ASSERT_EQ(static_cast<int>(label.size()), VisibleGlyphs(*loading));
  for (const auto& q : label) EXPECT_EQ(q.colour.a, 0);

  // Waiting for a key: "any key", pulsing at 0.6 + 0.4 (sin(t) + 1) / 2, t growing 6 per second.
  bar->WaitForKey = 1;
  const Handle<Game::FormattedText> anyKey =
      Game::FormattedText::Create(Game::gGame->stringsInfo.GetText("any key"), font);
  int lowest = 255, highest = 0;
  for (int step = 0; step < 63; ++step) {  // one blink is 2 pi / 6 s, about 62 steps
    Step();
    label = LabelQuads();
    ASSERT_EQ(static_cast<int>(label.size()), VisibleGlyphs(*anyKey));
    const int alpha = TruncToInt32((0.6f + 0.4f * (SinF(bar->BlinkTime) + 1.0f) * 0.5f) * 255.0f);
    ASSERT_EQ(label[0].colour.a, alpha) << "step " << step;
    lowest = std::min(lowest, alpha);
    highest = std::max(highest, alpha);
  }
  EXPECT_EQ((Point{label[0].rect.x, label[0].rect.y}), firstGlyphAt(*anyKey));
  EXPECT_NEAR(bar->BlinkTime, 83 * 0.017f * 6.0f, 1e-3f) << "counted since the bar was full";
  EXPECT_LT(lowest, 155) << "at its faintest";
  EXPECT_GE(lowest, 152) << "never fainter than readable";
  EXPECT_GT(highest, 250);
}

TEST_F(GameHarness, TheSmallGreenBarOfTheSampleStartsEmptyAtTheSizeOfItsPieces) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  const Handle<Game::ProgressBar> bar = Game::ProgressBar::MakeSmallGreen();
  EXPECT_EQ(bar->Progress, 0.0f);
  EXPECT_EQ(bar->Fade, 1.0f) << "made shown; its owner hides it";
  EXPECT_EQ(bar->width, 60.0f) << "two 6-pixel caps and a 48-pixel track";
  EXPECT_EQ(bar->height, 10.0f);
}

}  // namespace
