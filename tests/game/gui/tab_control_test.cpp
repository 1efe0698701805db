// The tab strip: which header a point hits, a press that selects and reaches the page at once,
// how the selection follows the children, and how the headers, the page and its frame are drawn.

#include "game/gui/tab_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "tests/game/gui/control_pictures.h"

namespace {

using widget_test::PictureTest;
using widget_test::SeenQuad;

constexpr const char* kShop = "data\\images\\gui\\shop\\";
constexpr const char* kIcon = "data\\images\\gui\\shop\\houses";

// A control on a page that notes what reaches it, in its parent's frame.
class PageProbe final : public Game::Control {
 public:
  void OnPress(const Point& p, int32_t) override { Note("press", p); }
  void OnRelease(const Point& p, int32_t) override { Note("release", p); }
  void OnHover(const Point& p) override { Note("hover", p); }
  void OnMouseEnter() override { seen.emplace_back("enter"); }
  void Update(float) override { ++updates; }
  void Note(const char* what, const Point& p) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %g,%g", what, p.x, p.y);
    seen.emplace_back(line);
  }
  std::vector<std::string> seen;
  int updates = 0;
};

class TabTest : public PictureTest {
 protected:
  void SetUp() override {
    // Corners 24 x 24, edges 16 x 14, sides 24 x 300, headers 100 x 40, the icon 20 x 20.
    WritePieces("data\\images\\gui\\shop", {{"main_border_top", 16, 14},
                                            {"main_border_top_corner", 24, 24},
                                            {"main_border_side", 24, 300},
                                            {"main_border_bot", 16, 14},
                                            {"main_border_bot_corner", 24, 24},
                                            {"tab", 100, 40},
                                            {"tab_selected", 100, 40},
                                            {"houses", 20, 20},
                                            {"houses_selected", 20, 20}});
    PictureTest::SetUp();
  }
  // A tab control at (x, y), 400 x 300, on the screen.
  Handle<Game::TabControl> AddTabs(float x, float y) {
    Handle<Game::TabControl> tabs = Game::TabControl::Create();
    tabs->SetPosition({x, y});
    tabs->width = 400;
    tabs->height = 300;
    tabs->acceptsInput = 1;
    screen->AddObject(tabs);
    return tabs;
  }
  static Handle<Game::TabItem> AddTab(Game::TabControl& tabs, float headerX) {
    Handle<Game::TabItem> tab = tabs.Children.Add(Game::TabItem::Create());
    tab->headerX = headerX;
    return tab;
  }
  static std::string Picture(const char* name) { return std::string(kShop) + name; }
};

TEST_F(TabTest, AHeaderIsHitToItsRightEdgeAndAboveItsHeightAndTheFirstTabWinsWhereTheyOverlap) {
  const Handle<Game::TabControl> tabs = AddTabs(50, 20);
  const Handle<Game::TabItem> first = tabs->Children.Add(Game::TabItem::Create());
  EXPECT_EQ(first->headerX, 34.0f) << "the side's width + 10";
  EXPECT_EQ(first->headerY, 3.0f);
  EXPECT_EQ(first->headerWidth, 100.0f);
  EXPECT_EQ(first->headerHeight, 40.0f);
  const Handle<Game::TabItem> second = AddTab(*tabs, 100);  // overlaps the first from 100 to 134
  const struct Case {
    Point q;  // in the tab control's frame
    const Game::TabItem* hit;
  } cases[] = {
      {{134, 10}, first.Get()},      // the right edge is inside
      {{34, 39.9f}, first.Get()},    //
      {{60, 40}, nullptr},           // y = headerHeight is not
      {{60, -30}, first.Get()},      // nothing is tested above
      {{120, 10}, first.Get()},      // both: the one added first
      {{180, 10}, second.Get()},     //
      {{200, 10}, second.Get()},     //
      {{33.9f, 10}, nullptr},        //
      {{200.1f, 10}, nullptr},       //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tabs->TabAtPoint({c.q.x + 50, c.q.y + 20}).Get(), c.hit) << c.q.x << "," << c.q.y;
  }
  tabs->Children.Add(Create<Game::Control>());
  EXPECT_EQ(tabs->TabAtPoint({50 + 180, 30}).Get(), second.Get()) << "other children are passed over";
}

TEST_F(TabTest, APressOnAHeaderSelectsItAndReachesItsPageInTheSameCall) {
  const Handle<Game::TabControl> tabs = AddTabs(50, 20);
  const Handle<Game::TabItem> first = AddTab(*tabs, 34);
  const Handle<Game::TabItem> second = AddTab(*tabs, 144);
  // A control of the second page that lies under its header, one of the first page below it.
  const Handle<PageProbe> under = second->Children.Add(Create<PageProbe>());
  under->SetPosition({140, 0});
  under->width = 40;
  under->height = 30;
  const Handle<PageProbe> low = first->Children.Add(Create<PageProbe>());
  low->SetPosition({10, 100});
  low->width = low->height = 50;
  tabs->Update(0.017f);
  ASSERT_EQ(tabs->selectedTab.Get(), first.Get());

  Press({50 + 150, 20 + 10});
  EXPECT_EQ(tabs->selectedTab.Get(), second.Get());
  Release({50 + 300, 20 + 250});
  EXPECT_EQ(under->seen, (std::vector<std::string>{"press 150,10", "release 300,250"}));

  // A press outside every header keeps the selection and goes to the selected page.
  under->seen.clear();
  Press({50 + 20, 20 + 120});
  EXPECT_EQ(tabs->selectedTab.Get(), second.Get());
  EXPECT_TRUE(low->seen.empty()) << "the first page gets nothing while the second is shown";

  // The hover pass goes to the selected page; moves reach no tab.
  tabs->OnHover({50 + 150, 20 + 20});
  EXPECT_EQ(under->seen.back(), "hover 150,20");
  Press({50 + 150, 20 + 10});
  EXPECT_EQ(under->seen.back(), "press 150,10");
  const size_t before = under->seen.size();
  MoveHeld({50 + 160, 20 + 12});
  EXPECT_EQ(under->seen.size(), before);
  EXPECT_EQ(low->updates, under->updates) << "every page is updated, shown or not";
}

TEST_F(TabTest, TheSelectionFollowsTheChildrenFromTheFirstUpdateOn) {
  struct Case {
    const char* what;
    std::vector<char> children;  // 't' a tab, 'c' another control
    int selectFirst;             // select child i before removing it; -1 none
    int remove;                  // the child removed after the first update; -1 none
    int expected;                // the selected child's index after the next update; -1 none
  };
  const Case cases[] = {
      {"a new control selects its first tab", {'t', 't'}, -1, -1, 0},
      {"a first child that is not a tab", {'c', 't', 't'}, -1, -1, -1},
      {"the selected tab removed", {'t', 't', 't'}, 1, 1, 0},
      {"the selected tab removed behind another control", {'c', 't', 't'}, 1, 1, -1},
      {"an empty control", {}, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Handle<Game::TabControl> tabs = Game::TabControl::Create();
    tabs->width = 400;
    tabs->height = 300;
    for (const char kind : c.children) {
      const Handle<Game::Control> child = kind == 't' ? Handle<Game::Control>(Game::TabItem::Create()) : Create<Game::Control>();
      child->SetPosition({5, 7});
      tabs->Children.Add(child);
    }
    EXPECT_FALSE(tabs->selectedTab) << "nothing before the first update";
    if (c.selectFirst >= 0) tabs->selectedTab = Handle<Game::TabItem>::DynamicCast(tabs->Children.At(c.selectFirst));
    tabs->Update(0.017f);
    if (c.remove >= 0) {
      tabs->Children.Items.RemoveAt(c.remove);
      tabs->Update(0.017f);
    }
    if (c.expected < 0) {
      EXPECT_FALSE(tabs->selectedTab);
    } else {
      EXPECT_EQ(tabs->selectedTab.Get(), tabs->Children.At(c.expected).Get());
    }
    for (int32_t i = 0; i < tabs->Children.Count(); ++i) {
      const Handle<Game::TabItem> tab = Handle<Game::TabItem>::DynamicCast(tabs->Children.At(i));
      if (!tab) continue;
      EXPECT_EQ((std::vector<float>{tab->x, tab->y, tab->width, tab->height}), (std::vector<float>{0, 0, 400, 300}))
          << "laid over the control";
    }
  }
  // Without a selected tab the pointer goes nowhere.
  const Handle<Game::TabControl> empty = AddTabs(0, 0);
  Click({10, 100});
  empty->OnMouseEnter();
  EXPECT_FALSE(empty->selectedTab);
}

TEST_F(TabTest, HeadersBehindThenThePageInItsFrameThenTheSelectedHeader) {
  const Handle<Game::TabControl> tabs = AddTabs(0, 0);
  const Handle<Game::TabItem> first = AddTab(*tabs, 34);
  const Handle<Game::TabItem> second = AddTab(*tabs, 144.5f);
  second->SetIcon(String(kIcon));
  EXPECT_THROW(first->SetIcon(String("data\\images\\gui\\shop\\nothing")), GameError);
  tabs->Update(0.017f);
  ClearQuads();
  tabs->Draw(*batcher);

  const auto at = [&](const Image* image, size_t from = 0) {
    for (size_t i = from; i < Quads().size(); ++i) {
      if (Quads()[i].image == image) return i;
    }
    return Quads().size();
  };
  const auto rect = [&](size_t i) { return Quads().at(i).rect; };
  // The second tab's header behind, its icon centred: x n(40 + 144.5) = 184, y n(10 + 2) = 12.
  const size_t header = at(PageOf(Picture("tab")));
  EXPECT_EQ((Point{rect(header).x, rect(header).y}), (Point{144, 3})) << "n(144.5), a half going down";
  const size_t icon = at(PageOf(kIcon));
  EXPECT_EQ((Point{rect(icon).x, rect(icon).y}), (Point{184, 12}));

  // The page: its background, the frame.
  const size_t background = at(nullptr);
  ASSERT_LT(background, Quads().size());
  EXPECT_GT(background, icon);
  EXPECT_EQ(Quads()[background].colour, (Color{169, 182, 185, 230}));
  const QuadRect bg = rect(background);
  EXPECT_EQ((std::vector<float>{bg.x, bg.y, bg.width, bg.height}), (std::vector<float>{7, 42, 390, 250}));
  const size_t corner = at(PageOf(Picture("main_border_bot_corner")));
  const size_t edge = at(PageOf(Picture("main_border_bot")));
  ASSERT_LT(edge, Quads().size());
  EXPECT_EQ(rect(corner).y, 40.0f + 24.0f + 300.0f) << "below the top corner and the side, whatever the page's height";
  EXPECT_EQ(rect(edge).y, rect(corner).y + 3.0f) << "the bottom edge 3 below the bottom corners' top";
  EXPECT_EQ(rect(edge).x, 24.0f);
  EXPECT_EQ(rect(edge).width, 400.0f - 24.0f);
  const size_t left = at(PageOf(Picture("main_border_side")));
  const size_t right = at(PageOf(Picture("main_border_side")), left + 1);
  ASSERT_LT(right, Quads().size());
  EXPECT_EQ(std::min(rect(left).x, rect(left).x + rect(left).width), -5.0f) << "5 out on the left, mirrored";
  EXPECT_EQ(rect(right).x, 400.0f - 24.0f + 5.0f);

  // The selected header last, on top of its page.
  const size_t selected = at(PageOf(Picture("tab_selected")));
  EXPECT_GT(selected, edge);
  EXPECT_EQ((Point{rect(selected).x, rect(selected).y}), (Point{34, 3}));
  EXPECT_EQ(at(PageOf(Picture("tab")), header + 1), Quads().size()) << "one unselected header";
}

}  // namespace
