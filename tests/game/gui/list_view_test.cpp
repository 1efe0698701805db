// The list view: selection by press and arrows with the callbacks, selection by text, removal,
// the scroll toward a selected row and its stops at the ends, the empty list, and what is drawn:
// the nine-piece frame, the rows centred and clipped, the clip on the screen.

#include "game/gui/list_view.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "presentation/quad_batcher_testing.h"
#include "runtime/geometry.h"
#include "tests/game/gui/widget_fixture.h"

namespace {

using widget_test::WidgetTest;
using Ints = std::vector<int32_t>;

// The quads drawn while it lives, each with the batcher's clip rectangle at the time.
class QuadsSeen final : public QuadObserver {
 public:
  // The clip is copied with the quad because the batcher has a single clip rectangle, which the
  // list changes and puts back during a draw.
  struct Seen {
    DrawnQuad quad;
    // As x, y, width and height: {100, 50, 200, 200} ends at 300 and 250.
    std::array<int32_t, 4> clip;
  };
  // Registers itself and keeps the observer it replaced. quads is declared ahead of previous_, so
  // it already exists when the registration takes place.
  QuadsSeen() : previous_(SetQuadObserver(this)) {}
  // Puts the earlier observer back, so nested observers must end in the reverse order of their
  // creation, as locals do.
  ~QuadsSeen() override { SetQuadObserver(previous_); }
  // The clip is read from the global batcher, so it belongs to the quad when the widget is drawn
  // with that same batcher.
  void OnQuad(const DrawnQuad& quad) override {
    const int32_t* c = g_quadBatcher->clipRect;
    quads.push_back({quad, {c[0], c[1], c[2], c[3]}});
  }
  // In drawing order, which the tests index into. Quads that lie outside the clip are kept too.
  std::vector<Seen> quads;

 private:
  QuadObserver* previous_;
};

// A test starts with the rows ann, bob and cy in a list at (100, 50), whose callbacks note into
// owner. The first row begins at y 70 and rows are 20 high. The list is not on the screen until a
// test adds it.
class ListViewTest : public WidgetTest {
 protected:
  void SetUp() override {
    // The base goes first, because the callbacks below are bound to its owner.
    WidgetTest::SetUp();
    list = Game::ListView::Create();
    // Bound before the rows are added, so a callback caused by adding would be noted. The first
    // test's selections begin with its first key, which shows that there is none.
    list->SelectionCallback = MethodCallback::Bind(owner->selfIndex, &widget_test::Owner::OnSelect);
    list->KeyCallback = KeyCallback::Bind(owner->selfIndex, &widget_test::Owner::OnKey);
    list->SetPosition({100, 50});
    for (const char16_t* name : {u"ann", u"bob", u"cy"}) list->AddItem(name);
  }
  void TearDown() override {
    // The list is let go while what the base set up still stands.
    list = nullptr;
    WidgetTest::TearDown();
  }
  // Appends plain rows until the list holds n (rows of 20 in the 200-pixel area).
  void FillTo(int32_t n) {
    while (list->ItemCount() < n) list->AddItem(u"x");
  }
  // An update of 0.1 s takes 0.6 of the pending scroll and leaves 0.4, so after 40 of them
  // practically nothing is left.
  void Settle() {
    for (int i = 0; i < 40; ++i) list->Update(0.1f);
  }
  Handle<Game::ListView> list;
};

TEST_F(ListViewTest, ArrowsAndPressesMoveTheSelectionAndTellTheOwner) {
  EXPECT_EQ(list->SelectedIndex, 0);
  EXPECT_EQ(list->acceptsInput, 1);
  EXPECT_EQ(list->takesFocus, 1);
  // 40 is down and 38 is up: from row 0 the selection goes to 1, to 2, stays at 2 and returns to
  // 1. 13 reaches the owner but moves nothing.
  for (int32_t key : {40, 40, 40, 38, 13}) list->OnKeyDown(key, 0);
  EXPECT_EQ(owner->selections, (Ints{1, 2, 1})) << "down at the last item moves nothing, tells nothing";
  EXPECT_EQ(owner->keys, (Ints{40, 40, 40, 38, 13})) << "every key, after the list's own";
  EXPECT_EQ(list->GetSelectedText(), u"bob");

  // Row 0 starts 20 below the list's top; rows are 20 high in the default font.
  screen->AddObject(list);
  // y 75 is 25 below the list's top and so 5 into row 0; 69 is 19 below it, still in the gap above
  // the rows.
  Click({150, 75});
  EXPECT_EQ(list->SelectedIndex, 0);
  Click({150, 75});
  EXPECT_EQ(owner->selections, (Ints{1, 2, 1, 0, 0})) << "a press on the selected row tells again";
  Click({150, 69});
  EXPECT_EQ(list->SelectedIndex, 0) << "above the first row: no row";

  // -1 clears the selection, unlike an index past the rows, which is ignored.
  list->SetSelectedIndex(-1, false);
  list->OnKeyDown(38, 0);
  EXPECT_EQ(list->SelectedIndex, -1) << "up with nothing selected selects nothing";
  list->OnKeyDown(40, 0);
  EXPECT_EQ(list->SelectedIndex, 0) << "down with nothing selected takes the first";
}

TEST_F(ListViewTest, SelectingByTextScrollsToTheRowAndRemovalKeepsTheIndex) {
  // Becomes row 3, so that the search for this text has two matches to choose from.
  list->AddItem(u"bob");
  EXPECT_TRUE(list->SelectItemByText(u"cy", false));
  EXPECT_EQ(list->SelectedIndex, 2);
  EXPECT_TRUE(owner->selections.empty()) << "a silent selection";
  EXPECT_EQ(list->PendingScroll, -40.0f) << "the row's top toward the list's top";
  EXPECT_FALSE(list->SelectItemByText(u"Cy", true));
  EXPECT_EQ(list->SelectedIndex, 2) << "no such item: nothing changes";
  EXPECT_EQ(list->PendingScroll, -40.0f);
  // The request replaces the one still pending: row 1 gives -20, not -60.
  EXPECT_TRUE(list->SelectItemByText(u"bob", true));
  EXPECT_EQ(list->SelectedIndex, 1) << "the first of two";
  EXPECT_EQ(list->PendingScroll, -20.0f);
  EXPECT_EQ(owner->selections, Ints{1});

  list->Update(0.017f);
  EXPECT_EQ(list->ScrollOffset, 0.0f) << "four rows fit in 200 pixels: no scroll";
  EXPECT_EQ(list->PendingScroll, 0.0f);

  // The rows are ann, bob, cy, bob here. Removing row 1 leaves the index on cy; removing row 2
  // while it is selected leaves the index one past the two rows that remain, where the text is
  // empty.
  list->RemoveItem(1);
  EXPECT_EQ(list->SelectedIndex, 1);
  EXPECT_EQ(list->GetSelectedText(), u"cy") << "the item that moved up";
  list->SetSelectedIndex(2, false);
  list->RemoveItem(2);
  EXPECT_EQ(list->SelectedIndex, 2);
  EXPECT_EQ(list->GetSelectedText(), u"") << "past the end";
  list->RemoveItem(5);
  list->SetSelectedIndex(7, true);
  EXPECT_EQ(list->ItemCount(), 2);
  EXPECT_EQ(list->SelectedIndex, 2) << "indices outside the list are ignored";
}

// PendingScroll is positive toward the first row and negative toward the last. What is still
// pending at an end is dropped, so that a later key does not first have to work off old requests.
TEST_F(ListViewTest, ALongListScrollsSixTimesTheStepOfWhatIsPendingAndStopsAtItsEnds) {
  FillTo(20);  // 400 in a 200 area
  list->OnKeyDown(38, 0);
  EXPECT_EQ(list->PendingScroll, 20.0f) << "up on the first item still asks for a line";
  list->Update(0.017f);
  EXPECT_EQ(list->ScrollOffset, 0.0f) << "absorbed at the top";
  EXPECT_EQ(list->PendingScroll, 0.0f);

  // cy is row 2, so -40 is pending; 6 x 0.1 of it moves the list by -24 and leaves -16.
  list->SelectItemByText(u"cy", false);
  list->Update(0.1f);
  EXPECT_FLOAT_EQ(list->ScrollOffset, -24.0f) << "0.6 of the 40 pending";
  EXPECT_FLOAT_EQ(list->PendingScroll, -16.0f);
  list->OnWheel(3);
  Settle();
  EXPECT_EQ(list->ScrollOffset, 0.0f) << "stopped at the first row";
  // 17 of the presses take the selection from row 2 to row 19, and the other 13 just ask to
  // scroll. The stop is at 200 - 20 x 20 = -200.
  for (int i = 0; i < 30; ++i) list->OnKeyDown(40, 0);
  Settle();
  EXPECT_EQ(list->ScrollOffset, -200.0f) << "stopped with the last row at the bottom";
  EXPECT_EQ(list->PendingScroll, 0.0f);
  list->OnKeyDown(40, 0);
  EXPECT_EQ(list->SelectedIndex, 19);
  EXPECT_EQ(list->PendingScroll, -20.0f) << "down on the last item still asks for a line";
  list->Update(0.017f);
  EXPECT_EQ(list->ScrollOffset, -200.0f) << "absorbed at the end";
  EXPECT_EQ(list->PendingScroll, 0.0f);

  // The end clamp leaves out the 20-pixel gap: the last row lies just below the area.
  QuadsSeen seen;
  // The last row's top is 50 + 20 + 19 x 20 - 200 = 250. A row "x" is one glyph and a selected row
  // has its bar drawn first, so from the end come glyph, bar and the glyph of row 18.
  list->Draw(*batcher);
  const size_t n = seen.quads.size();
  EXPECT_EQ(seen.quads[n - 1].quad.rect.y, 250.0f) << "the last row, selected: its glyph";
  EXPECT_EQ(seen.quads[n - 2].quad.rect.y, 250.0f) << "and its bar";
  EXPECT_EQ(seen.quads[n - 1].clip, (std::array<int32_t, 4>{100, 50, 200, 200})) << "whose bottom is 250";
  EXPECT_EQ(seen.quads[n - 3].quad.rect.y, 230.0f) << "the row before ends at the area's bottom";
}

// Keys and wheel on a list without rows must neither select nor call the owner, and the next
// update clears any scroll they asked for.
TEST_F(ListViewTest, AnEmptyListDrawsOnlyItsFrameAndNeverScrolls) {
  const Handle<Game::ListView> empty = Game::ListView::Create();
  empty->SelectionCallback = MethodCallback::Bind(owner->selfIndex, &widget_test::Owner::OnSelect);
  empty->SetPosition({100.5f, 50.7f});
  empty->OnWheel(-3);
  empty->OnKeyDown(40, 0);
  empty->OnKeyDown(38, 0);
  EXPECT_EQ(empty->GetSelectedText(), u"");
  EXPECT_TRUE(owner->selections.empty());
  empty->Update(0.1f);
  EXPECT_EQ(empty->ScrollOffset, 0.0f);
  EXPECT_EQ(empty->PendingScroll, 0.0f) << "whatever the wheel and the arrows asked";

  // The corner is 14 x 12 and the border 10 high; edges at whole pixels, halves down.
  QuadsSeen seen;
  empty->Draw(*batcher);
  struct Piece {
    QuadRect rect;
    float angle;
  };
  constexpr float kQuarter = kPi / 2.0f;
  // The edges 100.5 and 300.5 become 100 and 300, and 50.7 and 250.7 become 51 and 251. So the
  // right corners start at 300 - 14 = 286, the bottom ones at 251 - 12 = 239, and the top border
  // is 286 - 114 = 172 long. The side borders are turned, so their width is the length down the
  // side, 239 - 63 = 176. Corners come first, then borders, both clockwise from the top left, and
  // the background last.
  const Piece pieces[] = {
      {{100, 51, 14, 12}, 0.0f},       {{286, 51, 14, 12}, kQuarter},   {{286, 239, 14, 12}, kPi},
      {{100, 239, 14, 12}, -kQuarter}, {{114, 51, 172, 10}, 0.0f},      {{300, 63, 176, 10}, kQuarter},
      {{114, 239, 172, 10}, kPi},      {{100, 239, 176, 10}, -kQuarter}, {{114, 63, 172, 176}, 0.0f},
  };
  ASSERT_EQ(seen.quads.size(), std::size(pieces)) << "the frame only";
  for (size_t i = 0; i < std::size(pieces); ++i) {
    const DrawnQuad& q = seen.quads[i].quad;
    EXPECT_EQ((std::array<float, 4>{q.rect.x, q.rect.y, q.rect.width, q.rect.height}),
              (std::array<float, 4>{pieces[i].rect.x, pieces[i].rect.y, pieces[i].rect.width, pieces[i].rect.height}))
        << "piece " << i;
    EXPECT_FLOAT_EQ(q.angle, pieces[i].angle) << "piece " << i;
    EXPECT_EQ(q.colour, (Color{255, 255, 255, 255})) << "piece " << i;
  }
  // Quads 0 and 3 are corners and quad 4 is a border.
  EXPECT_EQ(seen.quads[0].quad.image, seen.quads[3].quad.image) << "one corner picture";
  EXPECT_NE(seen.quads[0].quad.image, seen.quads[4].quad.image);
}

TEST_F(ListViewTest, RowsAreCentredClippedToTheAreaOnTheScreenAndTheSelectedOneIsWhiteOnADarkBar) {
  const Handle<Game::Control> panel = Create<Game::Control>(), inner = Create<Game::Control>();
  panel->SetPosition({300.7f, 200.2f});
  inner->SetPosition({10.9f, 5.5f});
  panel->Children.Add(inner);
  inner->Children.Add(list);
  // The glyphs are 10 wide and start at 100 + (200 - 260) / 2 = 70. Those at 70, 80 and 90 are
  // still queued and left to the clip, while at the right the row stops after the one at 290,
  // which makes 23.
  list->AddItem(u"abcdefghijklmnopqrstuvwxyz");  // 260 wide in a 200-pixel area
  list->SetSelectedIndex(1, false);
  // A copy of the four values, since the draw changes the array itself.
  const std::vector<int32_t> clip(batcher->clipRect, batcher->clipRect + 4);
  QuadsSeen seen;
  // Drawn directly and not through panel, so the quads keep the list's own coordinates while the
  // clip includes the ancestors' places.
  list->Draw(*batcher);
  EXPECT_EQ((std::vector<int32_t>(batcher->clipRect, batcher->clipRect + 4)), clip) << "the clip is put back";
  // The frame; "ann" centred at 100 + (200 - 30) / 2; the selected row's bar and "bob" in white;
  // "cy"; the long row from x 70 on, its glyphs stopping at the right edge 300.
  ASSERT_EQ(seen.quads.size(), 9u + 3 + 1 + 3 + 2 + 23);
  for (const QuadsSeen::Seen& s : seen.quads) {
    // The fractions are cut before adding: 300 + 10 + 100 = 410, where 300.7 + 10.9 + 100 would
    // have given 411.
    EXPECT_EQ(s.clip, (std::array<int32_t, 4>{100 + 10 + 300, 50 + 5 + 200, 200, 200}))
        << "the text area, the ancestors' places added as whole pixels";
  }
  // By index: 0 to 8 the frame, 9 to 11 "ann", 12 the bar, 13 to 15 "bob", 16 and 17 "cy", 18 to
  // 40 the long row.
  const auto quad = [&](size_t i) { return seen.quads[i].quad; };
  EXPECT_EQ(quad(9).rect.x, 185.0f);
  EXPECT_EQ(quad(9).rect.y, 70.0f);
  EXPECT_EQ(quad(9).colour, (Color{0, 0, 0, 255}));
  EXPECT_EQ(quad(12).rect.y, 90.0f) << "the bar";
  EXPECT_EQ(quad(12).image, nullptr);
  EXPECT_EQ(quad(12).colour, (Color{0, 0, 0, 127}));
  EXPECT_EQ(quad(13).colour, (Color{255, 255, 255, 255}));
  EXPECT_EQ(quad(18).rect.x, 70.0f) << "centred by its full width";
  EXPECT_EQ(seen.quads.back().quad.rect.x, 290.0f) << "the last glyph that ends within the area";
}

}  // namespace
