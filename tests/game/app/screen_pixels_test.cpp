// A screen drawn by the game on the OpenGL device and read back: the plain object, the additive
// highlight pass, the red pointed-out pass, the mirror of a flipped placement and the fade's black
// overlay, each where and as bright as they should be. The frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "tests/support/gr_test_support.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768, kSide = 64;

// Grey on the left half of the picture, blue on the right.
uint32_t Texel(int x, int) { return x < kSide / 2 ? 0xFF808080u : 0xFF0000C0u; }

class Picture final : public Game::GameObject {
 public:
  Picture(ResourceRef<Image> picture, float atX) : image(std::move(picture)) {
    x = atX;
    y = 100;
    width = height = kSide;
  }
  void Draw(QuadBatcher& batcher) override {
    batcher.DrawImage(image, {x, y, width, height}, {0, 0, 1, 1}, Color{255, 255, 255, 255});
  }
  ResourceRef<Image> image;
};

class ScreenPixels : public gr_test::GlGraphics {
 protected:
  ResourceRef<Image> MakeImage() {
    sprites.push_back(gr_test::SinglePartSprite(MakeTexture(kSide, kSide, &Texel), kSide, kSide));
    ResourceRef<Image> image = MakeResource<Image>();
    image->sprite = gr_test::AsSprite(&sprites.back());
    image->width = image->height = kSide;
    image->powerOfTwo = true;
    return image;
  }
  static int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }
  static void ExpectNear(uint32_t argb, int r, int g, int b, const char* what) {
    EXPECT_LE(std::abs(Channel(argb, 16) - r), 2) << what << std::hex << " 0x" << argb;
    EXPECT_LE(std::abs(Channel(argb, 8) - g), 2) << what << std::hex << " 0x" << argb;
    EXPECT_LE(std::abs(Channel(argb, 0) - b), 2) << what << std::hex << " 0x" << argb;
  }

  std::deque<gr_test::FakeSprite> sprites;
};

TEST_F(ScreenPixels, HighlightTintMirrorAndFadeOverlayLandAsTheyShould) {
  StartGl(kWidth, kHeight);
  if (IsSkipped() || HasFatalFailure()) return;
  Handle<Game::Game> game = Create<Game::Game>();
  Game::gGame = game.Get();
  {
    Handle<Game::GameScreen> screen = Create<Game::GameScreen>();
    game->currentScreen = screen;
    const ResourceRef<Image> image = MakeImage();
    Game::GameObjectEditor flipped;
    flipped.flip = true;
    Handle<Picture> plain = Create<Picture>(image, 100.0f);
    Handle<Picture> lit = Create<Picture>(image, 300.0f);
    Handle<Picture> pointed = Create<Picture>(image, 500.0f);
    Handle<Picture> mirrored = Create<Picture>(image, 700.0f);
    lit->highlight = 1.0f;
    pointed->tint = 1.0f;
    mirrored->placement = &flipped;
    for (const Handle<Picture>& p : {plain, lit, pointed, mirrored}) screen->AddObject(p);
    screen->Update(0.0f);

    QuadBatcher batcher;
    batcher.BeginFrame();
    game->RequestScreen(2000);
    game->fade = 0.225f;  // the overlay at half strength
    game->Draw(batcher);
    batcher.EndFrame();
    grEndFrame(nullptr, nullptr);
  }
  const std::vector<uint32_t> px = ReadBackBuffer();
  Save("screen_highlight_tint_mirror_fade", px, kWidth, kHeight);
  const auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * kWidth + x]; };
  // Every colour is halved by the overlay (alpha 127).
  ExpectNear(at(110, 130), 64, 64, 64, "plain grey");
  ExpectNear(at(150, 130), 0, 0, 96, "plain blue");
  ExpectNear(at(310, 130), 96, 96, 96, "highlighted: grey plus half of it again");
  ExpectNear(at(510, 130), 64, 0, 0, "pointed out: the red pass");
  ExpectNear(at(710, 130), 0, 0, 96, "flipped: blue on the left");
  ExpectNear(at(750, 130), 64, 64, 64, "flipped: grey on the right");
  ExpectNear(at(50, 50), 0, 0, 0, "the background");
  game = nullptr;
  Game::gGame = nullptr;
}

}  // namespace
