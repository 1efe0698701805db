// The list view: selection by press and arrows with the callbacks, selection by text, removal,
// the scroll toward a selected row and its stops at the ends, and the rows as drawn.

#include "game/gui/list_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "presentation/quad_batcher_testing.h"
#include "tests/game/gui/widget_fixture.h"

namespace {

using widget_test::WidgetTest;
using Ints = std::vector<int32_t>;

class ListViewTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    list = Game::ListView::Create();
    list->SelectionCallback = MethodCallback::Bind(owner->selfIndex, &widget_test::Owner::OnSelect);
    list->KeyCallback = KeyCallback::Bind(owner->selfIndex, &widget_test::Owner::OnKey);
    list->SetPosition({100, 50});
    for (const char16_t* name : {u"ann", u"bob", u"cy"}) list->AddItem(name);
  }
  void TearDown() override {
    list = nullptr;
    WidgetTest::TearDown();
  }
  Handle<Game::ListView> list;
};

TEST_F(ListViewTest, ArrowsAndPressesMoveTheSelectionAndTellTheOwner) {
  EXPECT_EQ(list->SelectedIndex, 0);
  EXPECT_EQ(list->acceptsInput, 1);
  EXPECT_EQ(list->takesFocus, 1);
  for (int32_t key : {40, 40, 40, 38, 13}) list->OnKeyDown(key, 0);
  EXPECT_EQ(owner->selections, (Ints{1, 2, 1})) << "down at the last item moves nothing, tells nothing";
  EXPECT_EQ(owner->keys, (Ints{40, 40, 40, 38, 13})) << "every key, after the list's own";
  EXPECT_EQ(list->GetSelectedText(), u"bob");

  // Row 0 starts 20 below the list's top; rows are 20 high in the default font.
  screen->AddObject(list);
  Click({150, 75});
  EXPECT_EQ(list->SelectedIndex, 0);
  Click({150, 75});
  EXPECT_EQ(owner->selections, (Ints{1, 2, 1, 0, 0})) << "a press on the selected row tells again";
  Click({150, 69});
  EXPECT_EQ(list->SelectedIndex, 0) << "above the first row: no row";

  list->SetSelectedIndex(-1, false);
  list->OnKeyDown(38, 0);
  EXPECT_EQ(list->SelectedIndex, -1) << "up with nothing selected selects nothing";
  list->OnKeyDown(40, 0);
  EXPECT_EQ(list->SelectedIndex, 0) << "down with nothing selected takes the first";
}

TEST_F(ListViewTest, SelectingByTextScrollsToTheRowAndRemovalKeepsTheIndex) {
  EXPECT_TRUE(list->SelectItemByText(u"cy", false));
  EXPECT_EQ(list->SelectedIndex, 2);
  EXPECT_TRUE(owner->selections.empty()) << "a silent selection";
  EXPECT_EQ(list->PendingScroll, -40.0f) << "the row's top toward the list's top";
  EXPECT_FALSE(list->SelectItemByText(u"Cy", true));
  EXPECT_EQ(list->SelectedIndex, 2) << "no such item: nothing changes";
  EXPECT_EQ(list->PendingScroll, -40.0f);
  EXPECT_TRUE(list->SelectItemByText(u"ann", true));
  EXPECT_EQ(owner->selections, Ints{0});
  list->AddItem(u"ann");
  EXPECT_TRUE(list->SelectItemByText(u"ann", false));
  EXPECT_EQ(list->SelectedIndex, 0) << "the first of two";

  list->Update(0.017f);
  EXPECT_EQ(list->ScrollOffset, 0.0f) << "four rows fit in 200 pixels: no scroll";
  EXPECT_EQ(list->PendingScroll, 0.0f);

  list->RemoveItem(0);
  EXPECT_EQ(list->SelectedIndex, 0);
  EXPECT_EQ(list->GetSelectedText(), u"bob") << "the item that moved up";
  list->SetSelectedIndex(2, false);
  list->RemoveItem(2);
  EXPECT_EQ(list->SelectedIndex, 2);
  EXPECT_EQ(list->GetSelectedText(), u"") << "past the end";
  list->RemoveItem(5);
  EXPECT_EQ(list->ItemCount(), 2);
}

TEST_F(ListViewTest, ALongListScrollsSixTimesTheStepOfWhatIsPendingAndStopsAtItsEnds) {
  for (int i = 0; i < 17; ++i) list->AddItem(u"x");  // 20 rows of 20: 400 in a 200 area
  list->SelectItemByText(u"cy", false);
  list->Update(0.1f);
  EXPECT_FLOAT_EQ(list->ScrollOffset, -24.0f) << "0.6 of the 40 pending";
  EXPECT_FLOAT_EQ(list->PendingScroll, -16.0f);
  list->OnWheel(3);
  for (int i = 0; i < 10; ++i) list->Update(0.1f);
  EXPECT_EQ(list->ScrollOffset, 0.0f) << "stopped at the first row";
  for (int i = 0; i < 30; ++i) list->OnKeyDown(40, 0);
  for (int i = 0; i < 10; ++i) list->Update(0.1f);
  EXPECT_EQ(list->ScrollOffset, -200.0f) << "stopped with the last row at the bottom";
}

// The quads drawn while it lives.
class QuadsSeen final : public QuadObserver {
 public:
  QuadsSeen() : previous_(SetQuadObserver(this)) {}
  ~QuadsSeen() override { SetQuadObserver(previous_); }
  void OnQuad(const DrawnQuad& quad) override { quads.push_back(quad); }
  std::vector<DrawnQuad> quads;

 private:
  QuadObserver* previous_;
};

TEST_F(ListViewTest, RowsAreCentredClippedAndTheSelectedOneIsWhiteOnADarkBar) {
  const Handle<Game::Control> panel = Create<Game::Control>();
  panel->SetPosition({300, 200});
  panel->Children.Add(list);
  list->AddItem(u"abcdefghijklmnopqrstuvwxyz");  // 260 wide in a 200-pixel area
  list->SetSelectedIndex(1, false);
  const std::vector<int32_t> clip(batcher->clipRect, batcher->clipRect + 4);
  QuadsSeen seen;
  list->Draw(*batcher);
  EXPECT_EQ((std::vector<int32_t>(batcher->clipRect, batcher->clipRect + 4)), clip) << "the clip is put back";
  // The field and its four edges; "ann" centred at 100 + (200 - 30) / 2; the selected row's bar
  // and "bob" in white; "cy"; the long row from x 70 on, its glyphs stopping at the right edge 300.
  ASSERT_EQ(seen.quads.size(), 5u + 3 + 1 + 3 + 2 + 23);
  EXPECT_EQ(seen.quads[5].rect.x, 185.0f);
  EXPECT_EQ(seen.quads[5].rect.y, 70.0f);
  EXPECT_EQ(seen.quads[5].colour, (Color{0, 0, 0, 255}));
  EXPECT_EQ(seen.quads[8].rect.y, 90.0f) << "the bar";
  EXPECT_EQ(seen.quads[8].image, nullptr);
  EXPECT_EQ(seen.quads[8].colour, (Color{0, 0, 0, 127}));
  EXPECT_EQ(seen.quads[9].colour, (Color{255, 255, 255, 255}));
  EXPECT_EQ(seen.quads[14].rect.x, 70.0f) << "centred by its full width";
  EXPECT_EQ(seen.quads.back().rect.x, 290.0f) << "the last glyph that ends within the area";
}

}  // namespace
