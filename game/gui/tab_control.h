#pragma once
// Game::TabControl and Game::TabItem: a tab strip. The tab control holds tab items as its
// children; each is a header (a tab picture with an icon) and a page of child controls inside a
// drawn frame. One tab is selected: all headers are drawn side by side along the top, only the
// selected tab's page is drawn and gets the pointer, and a press on a header selects that tab. The
// shop dialog is its user:
//
//   Handle<Game::TabControl> tabs = Children.Add(Game::TabControl::Create());
//   tabs->width = width;  tabs->height = height;          // at (0, 0) of its parent, its size
//   Handle<Game::TabItem> houses = tabs->Children.Add(Game::TabItem::Create());
//   houses->SetIcon(String("data\\images\\gui\\shop\\houses"));
//   Handle<Game::TabItem> resources = tabs->Children.Add(Game::TabItem::Create());
//   resources->headerX = houses->headerX + houses->headerWidth + 10;
//   resources->Children.Add(card);                         // the page's controls
//
// The tab control neither moves the drawing transform nor places the tabs by its own position:
// each step it lays every tab item over its own area at (0, 0) and draws them in its parent's
// frame, so it belongs at (0, 0) of its parent with the parent's size.
//
// Selection. A press on a header selects that tab (the first tab added wins where headers
// overlap), then goes on to the selected tab's page in the tab control's frame, so one press both
// selects and reaches the page; a press outside every header goes to the selected page. A header
// is hit from headerX to headerX + headerWidth (both ends) and above headerHeight. Each update
// steps every child, then, when the selected tab is no longer among the children, selects the
// first child if that is a tab (so a new control selects its first tab on its first update), and
// otherwise selects nothing. Releases, the hover pass, pointer enter and leave go to the selected
// tab; moves and the wheel reach no tab (the tab control never captures or hovers a child).
// Children that are not tabs are only updated.
//
// The page: a flat (169, 182, 185, 230) rectangle from (7, 42), the page picture over it at alpha
// 230, a frame of the "data\images\gui\shop\main_border_*" pictures (corners, top and bottom
// edges, sides mirrored on the left; the frame's height follows the side picture), then the page's
// controls. A missing picture throws GameError while the tab is made.

#include <cstdint>

#include "game/gui/control.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

class TabItem final : public Control {
 public:
  static constexpr Color kPageColour{169, 182, 185, 230};
  static constexpr float kHeaderTop = 3.0f;

  TabItem();
  ~TabItem() override = default;

  static Handle<TabItem> Create() { return ::Create<TabItem>(); }

  // The header's icon: the animation of that name, and name + "_selected" on the selected tab.
  void SetIcon(const String& name);

  // The page: background, page picture, frame, the page's controls.
  void Draw(QuadBatcher& batcher) override;
  // The header as it stands unselected and selected.
  void DrawHeader(QuadBatcher& batcher);
  void DrawSelectedHeader(QuadBatcher& batcher);

  Handle<Animation> topBorder{};
  Handle<Animation> topCorner{};
  Handle<Animation> sideBorder{};
  Handle<Animation> bottomBorder{};
  Handle<Animation> bottomCorner{};
  Handle<Animation> tabImage{};          // the header when not selected
  Handle<Animation> icon{};              // empty until SetIcon
  Handle<Animation> tabSelectedImage{};  // the header when selected
  Handle<Animation> iconSelected{};      // empty until SetIcon
  Handle<Animation> pagePicture{};       // the user's page background; empty by default
  WString caption{};                     // kept, never shown
  float headerX{};       // the side picture's width + 10 until the user places the header
  float headerY{};       // 3; the header is drawn at y 3 and hit from the top of the control
  float headerWidth{};   // the tab picture's width
  float headerHeight{};  // the tab picture's height

 private:
  void Init();
  void DrawHeaderWith(QuadBatcher& batcher, const Handle<Animation>& tab, const Handle<Animation>& headerIcon);
  void DrawFrame(QuadBatcher& batcher);
};

class TabControl final : public Control {
 public:
  TabControl() = default;
  ~TabControl() override = default;

  // Without a selected tab.
  static Handle<TabControl> Create() { return ::Create<TabControl>(); }

  // The tab whose header holds p (a point in the tab control's parent frame), or empty.
  Handle<TabItem> TabAtPoint(const Point& p) const;

  void OnPress(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnHover(const Point& p) override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  Handle<TabItem> selectedTab{};
};

}  // namespace Game
