// The entry fields on the OpenGL device with the sample's pictures and font, read back: a list of
// names scrolled to its selected row and a focused text box with a selection. The frame is left
// in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/gui/list_view.h"
#include "game/gui/text_box.h"
#include "presentation/resource_caches.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using FieldPixels = game_test::SampleGlGame;

int Brightness(const std::vector<uint32_t>& px, int x, int y) {
  const FieldPixels::Pixel p = FieldPixels::PixelAt(px, static_cast<float>(x), static_cast<float>(y));
  return (p.r + p.g + p.b) / 3;
}

TEST_F(FieldPixels, AListScrolledToItsSelectedRowAndAFocusedTextBoxWithASelection) {
  if (IsSkipped()) return;
  game->defaultFont = GetFont("Data\\Fonts\\font.font");
  const Handle<Game::GameScreen> screen = Create<Game::GameScreen>();

  const Handle<Game::ListView> list = Game::ListView::Create();
  list->SetPosition({100, 100});
  for (const char16_t* name : {u"Ann", u"Bob", u"Cara", u"Dieter", u"Eve", u"Frida", u"Gunnar", u"Hal", u"Ines",
                               u"Jo", u"Kasimir_the_Long", u"Lu", u"Mo", u"Nils", u"Ole", u"Pia", u"Quentin", u"Rut",
                               u"Sven", u"Tove"}) {
    list->AddItem(name);
  }
  list->SelectItemByText(u"Ines", false);
  screen->AddObject(list);

  const Handle<Game::TextBox> box = Game::TextBox::Create();
  box->SetPosition({400, 120});
  box->width = 350;
  box->height = 40;
  box->SetText(u"Player One");
  box->Anchor = 7;
  box->Caret = 10;
  box->SelectionLength = 3;
  screen->AddObject(box);
  game->focusedObject = box;

  for (int i = 0; i < 120; ++i) screen->Update(0.017f);
  ASSERT_NEAR(list->ScrollOffset, -8.0f * static_cast<float>(game->defaultFont->maxGlyphHeight), 0.01f);
  const std::vector<uint32_t> px = Frame(screen, "list_view_and_text_box");

  // The selected row at the top of the list (20 below the area's top) lies under a dark bar, the
  // row below on the light field; the box's selection is dark, the rest of its field light.
  const int line = game->defaultFont->maxGlyphHeight;
  EXPECT_LT(Brightness(px, 100 + 20, 100 + 20 + line / 2), 150) << "the selected row's bar";
  EXPECT_GT(Brightness(px, 100 + 20, 100 + 20 + line + line / 2), 180) << "the next row's field";
  EXPECT_GT(Brightness(px, 400 + 20, 140), 180) << "the box's field";
  game->focusedObject = nullptr;
}

}  // namespace
