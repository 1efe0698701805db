// The main menu's comic pictures and the quit screen on the OpenGL device, read back from the
// sample: each unlocked keepsake stands on the menu picture where its template says, a locked one
// shows its pale phantom under the pointer, and the quit screen's footer reads white on the dark
// hills. The frames are left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/goal_kind.h"
#include "game/app/player.h"
#include "game/frontend/main_menu.h"
#include "game/gui/menu_comics_object.h"
#include "game/gui/quit_screen.h"
#include "game/templates/editor_registry.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class ComicsPixels : public game_test::SampleGlGame {
 protected:
  void SetUp() override {
    SampleGlGame::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    game->defaultFont = GetFont("Data\\Fonts\\font.font");
    Game::FillGoalKindNames();  // the levels sheet reads one goal per kind
    game->LoadSettings();
    Game::gEditorRegistry = &registry;
    registry.LoadFile("Data\\settings\\objects.bin");
  }
  void TearDown() override {
    SampleGlGame::TearDown();
    Game::gEditorRegistry = nullptr;
  }

  static int Brightness(Pixel c) { return c.r + c.g + c.b; }
  static Point Middle(const Game::GameObject& o) { return {o.x + o.width / 2, o.y + o.height / 2}; }

  Game::EditorRegistry registry;
};

TEST_F(ComicsPixels, TheMenuShowsItsUnlockedKeepsakesAndALockedOnesPhantom) {
  if (IsSkipped()) return;
  const Handle<Game::Player> player = Game::Player::Create();
  const Handle<Game::PlayerStats> stats = player->GetCurrentStats();
  for (int32_t slot = 0; slot < Game::kComicCount; ++slot) {
    stats->comicsUnlocked.At(slot) = slot != 5;  // the trickster still locked
    stats->comicsFirstShown.At(slot) = 1;
  }
  game->currentPlayer = player;
  const Handle<Game::MainMenu> menu = Create<Game::MainMenu>();
  menu->Update(0.017f);  // every object updated once (only then is it drawn)
  std::vector<Handle<Game::MenuComicsObject>> comics;
  for (const Handle<Game::GameObject>& object : menu->objects) {
    if (auto comic = Handle<Game::MenuComicsObject>::DynamicCast(object)) comics.push_back(comic);
  }
  ASSERT_EQ(comics.size(), 6u);
  const Handle<Game::MenuComicsObject> statue = comics[2], trickster = comics[5];
  trickster->phantomGlow = 1.0f;  // the pointer over it
  statue->lightGlow = 1.0f;
  const std::vector<uint32_t> lit = Frame(menu, "main_menu_comics");

  statue->imageAlpha = statue->lightGlow = 0.0f;
  trickster->phantomGlow = 0.0f;
  const std::vector<uint32_t> bare = Frame(menu, "main_menu_comics_hidden");
  game->currentPlayer = nullptr;

  const Point s = Middle(*statue);
  const Pixel stone = PixelAt(lit, s.x, s.y), behind = PixelAt(bare, s.x, s.y);
  EXPECT_NE(Brightness(stone), Brightness(behind)) << "the statue stands on the menu picture";
  EXPECT_LT(std::abs(stone.r - stone.b), 40) << "in grey stone";
  const Point t = Middle(*trickster);
  EXPECT_GT(Brightness(PixelAt(lit, t.x, t.y)), Brightness(PixelAt(bare, t.x, t.y)) + 60) << "the pale phantom";
  EXPECT_GE(statue->x, -171.0f);
  EXPECT_LE(trickster->x + trickster->width, 1195.0f);
}

TEST_F(ComicsPixels, TheQuitScreensFooterReadsWhiteOnTheDarkHills) {
  if (IsSkipped()) return;
  const Handle<Game::QuitScreen> quit = Create<Game::QuitScreen>();
  const std::vector<uint32_t> px = Frame(quit, "quit_screen");
  int white = 0;
  for (float x = 300; x < 724; ++x) {
    for (float y = 726; y < 748; ++y) {
      const Pixel c = PixelAt(px, x, y);
      if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
    }
  }
  EXPECT_GT(white, 100) << "the footer's letters";
  EXPECT_LT(Brightness(PixelAt(px, 20, 760)), 150) << "on the dark hills";
  const Pixel sky = PixelAt(px, -160, 5);
  EXPECT_GT(sky.b, sky.r) << "the evening sky across the wide view";
}

}  // namespace
