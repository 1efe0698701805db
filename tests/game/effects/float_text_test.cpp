// Game::FloatText on the sample's first level: where a mark stands, its life through the level's
// steps, and what it draws.
#include "game/effects/float_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "presentation/quad_batcher.h"
#include "presentation/quad_batcher_testing.h"
#include "presentation/sprite_animation.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::DrawLog;
using game_test::GameHarness;
using game_test::SampleKit;

// Turns step counts into seconds in the timing checks, so it has to equal the time one Step()
// advances the level; those checks allow an error of one such step.
constexpr float kStep = 0.017f;
constexpr const char* kFontPage = "data\\fonts\\float_text_font.png";

class FloatTextTest : public GameHarness {
 protected:
  // The fatal-failure wrapper ends the set-up when the boot fails, so no test goes on to
  // dereference a current screen that is not there.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3))); }

  static Game::GameScreen& Screen() { return *Game::gGame->currentScreen; }
  static bool OnScreen(const Handle<Game::FloatText>& mark) {
    return Screen().objects.IndexOf(Handle<Game::GameObject>(mark)) >= 0;
  }
  // Matches the page by prefix, so anything an image name carries after the path is ignored. The
  // quads are copied out, so a result stays usable after further steps.
  std::vector<DrawLog::Quad> QuadsOf(const std::string& page) const {
    std::vector<DrawLog::Quad> quads;
    for (const DrawLog::Quad& q : Draws().Quads()) {
      if (q.image.starts_with(page)) quads.push_back(q);
    }
    return quads;
  }
};

TEST_F(FloatTextTest, AMarkIsCentredOnItsPointInWholePixelsHalvesDown) {
  Handle<Game::FloatText> mark = Game::FloatText::CreateWithIcon(u"+7", Game::kWoodIconBig, Game::kFloatTextGreen);
  EXPECT_GT(mark->width, 0.0f) << "the size of the text in the float-text font";
  EXPECT_EQ(mark->lifetime, -1.0f);
  EXPECT_FALSE(OnScreen(mark));
  // Whole-number sizes replace the measured ones so the expected corner does not depend on the
  // font: 100.5 - 10 = 90.5 becomes 90, and 50.5 - 5 = 45.5 becomes 45.
  mark->width = 20.0f;
  mark->height = 10.0f;
  mark->ShowAt({100.5f, 50.5f});
  EXPECT_EQ(mark->x, 90.0f);
  EXPECT_EQ(mark->y, 45.0f);
  EXPECT_EQ(mark->layer, 6);
  EXPECT_TRUE(OnScreen(mark));
  EXPECT_EQ(mark->showing, 1);
  EXPECT_EQ(mark->lifetime, 0.0f);
}

TEST_F(FloatTextTest, AMarkPopsInStaysFourThirdsOfASecondFadesAndLeavesInTheStepItsAlphaReachesZero) {
  Handle<Game::FloatText> mark = Game::FloatText::CreateWithStoneIcon(u"+2", Game::kFloatTextGreen);
  mark->ShowAt({400.0f, 300.0f});
  const float top = mark->y;
  int32_t opaque = 0, fading = 0, gone = 0;
  float lastAlpha = 0.0f, lastY = top;
  // Each counter keeps the first step at which its event was seen, with 0 meaning not yet. The cap
  // of 200 steps, 3.4 seconds, ends the loop even if the mark stays; gone is then 0 and the
  // fade-length check fails.
  for (int32_t step = 1; step <= 200 && gone == 0; ++step) {
    Step();
    if (opaque == 0 && mark->alpha == 1.0f) opaque = step;
    if (fading == 0 && !mark->showing) fading = step;
    if (!OnScreen(mark)) {
      gone = step;
      EXPECT_EQ(mark->alpha, 0.0f) << "it leaves as its alpha reaches 0";
      EXPECT_GT(lastAlpha, 0.0f) << "and not a step later";
      EXPECT_EQ(mark->y, lastY) << "the step it leaves it no longer rises";
    }
    // Saved after the checks above, so that on the leaving step they still hold the previous
    // step's values.
    lastAlpha = mark->alpha;
    lastY = mark->y;
  }
  EXPECT_NEAR(opaque * kStep, 1.0f / 3.0f, kStep);
  EXPECT_NEAR(fading * kStep, 4.0f / 3.0f, kStep);
  EXPECT_NEAR((gone - fading) * kStep, 1.0f / 3.0f, kStep);
  // About 5/3 of a second on screen at 20 pixels a second gives 33.3, less the last step, which
  // adds no rise.
  EXPECT_NEAR(top - mark->y, 33.0f, 1.0f) << "20 pixels a second";
}

TEST_F(FloatTextTest, AMarkNeverShownIsNeverDrawnAndNeverLeaves) {
  Handle<Game::FloatText> mark = Game::FloatText::CreateWithSilverIcon(u"+1", Game::kFloatTextYellow);
  // Added to the screen directly, without ShowAt. The 150 steps last 2.55 seconds, longer than the
  // whole life of a shown mark.
  Screen().AddObject(mark);
  for (int i = 0; i < 150; ++i) {
    Step();
    ASSERT_TRUE(QuadsOf(kFontPage).empty()) << "step " << i;
  }
  EXPECT_TRUE(OnScreen(mark));
  EXPECT_EQ(mark->alpha, 0.0f);
}

TEST_F(FloatTextTest, TheTextStandsHalfItsWidthLeftOfTheMarkAndTheIconTwoPixelsRightOfItBothFading) {
  Handle<Game::FloatText> mark = Game::FloatText::CreateWithIcon(u"-15", Game::kFoodIconBig, Game::kFloatTextRed);
  mark->ShowAt({400.0f, 300.0f});
  // 40 steps are 0.68 seconds, past the pop-in at 1/3 and well before the fade at 4/3.
  Step(40);  // shown in full, at its own size
  ASSERT_EQ(mark->alpha, 1.0f);
  // Integer division: a text 25 wide gives 12, and the icon then starts 14 right of the mark.
  const int32_t half = mark->layout->Width / 2;
  std::vector<DrawLog::Quad> text = QuadsOf(kFontPage);
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(text[0].rect.x, mark->x - static_cast<float>(half) + static_cast<float>(mark->layout->Items[0].x));
  EXPECT_EQ(text[0].colour, (Color{255, 0, 0, 255}));

  const SpriteAnimation& sprite = *mark->icon->spriteAnimation;
  const SpritePiece& piece = sprite.frames[0][0];
  const DrawLog::Quad* icon = nullptr;
  // The icon is picked out by its piece's size and its untinted colour; the full green rules out
  // the red glyphs.
  for (const DrawLog::Quad& q : Draws().Quads()) {
    if (q.picture && q.rect.width == piece.width && q.rect.height == piece.height && q.colour.r == 255 &&
        q.colour.g == 255) {
      icon = &q;
    }
  }
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->rect.x, mark->x + static_cast<float>(half + 2) + piece.x);
  // The centred top is rounded to a whole pixel first, and the piece's own offset is added
  // afterwards.
  EXPECT_EQ(icon->rect.y,
            static_cast<float>(NearestPixel(mark->y + (mark->height - sprite.boxHeight) * 0.5f)) + piece.y);
  EXPECT_EQ(icon->colour.a, 255);

  // Fading: text and icon at trunc(alpha x 255), the text's own alpha scaled by it.
  Step(45);
  // 85 steps in all, about 1.45 seconds, which lies inside the fade between 4/3 and 5/3.
  ASSERT_FALSE(mark->showing);
  ASSERT_GT(mark->alpha, 0.0f);
  ASSERT_LT(mark->alpha, 1.0f);
  const uint8_t faded = static_cast<uint8_t>(static_cast<int>(mark->alpha * 255.0f));
  text = QuadsOf(kFontPage);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text[0].colour.a, faded);
}

// Counts the quads of the draws made while it is installed.
struct QuadCounter final : QuadObserver {
  void OnQuad(const DrawnQuad&) override { ++quads; }
  int quads = 0;
};

TEST_F(FloatTextTest, AMarkWhoseIconNamesNoPictureShowsItsTextAloneWithOneLogLine) {
  Handle<Game::FloatText> lost =
      Game::FloatText::CreateWithIcon(u"+5%", "data\\images\\gui\\resource_icons\\no_such_icon", Game::kFloatTextYellow);
  Handle<Game::FloatText> found = Game::FloatText::CreateWithIcon(u"+5%", Game::kTimeIcon, Game::kFloatTextYellow);
  EXPECT_FALSE(lost->icon);
  // Equal widths show that the size comes from the text alone, whether or not an icon was found.
  EXPECT_EQ(lost->width, found->width);
  lost->ShowAt({400.0f, 300.0f});
  found->ShowAt({400.0f, 200.0f});
  Step(40);
  ASSERT_EQ(lost->alpha, 1.0f);
  // Drawn alone: the three glyphs, and the clock only beside the other.
  for (const auto& [mark, quads] : {std::pair{lost.Get(), 3}, std::pair{found.Get(), 4}}) {
    QuadCounter counter;
    // The earlier observer is put back after the draw, because the counter lives only for this
    // pass of the loop.
    QuadObserver* before = SetQuadObserver(&counter);
    QuadBatcher batcher;
    mark->Draw(batcher);
    SetQuadObserver(before);
    EXPECT_EQ(counter.quads, quads) << (mark->icon ? "with its icon" : "without");
  }
  int lines = 0;
  // Each matching line adds 1. The total covers creation, 40 steps and the extra draw, so a
  // message repeated on every frame would fail the check.
  for (const std::string& line : LogLines()) lines += line.find("no_such_icon") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
