#include "game/gui/tab_control.h"

#include "game/gui/frame_pieces.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kPagePictureColour{255, 255, 255, 230};
constexpr Point kPageOrigin{7.0f, 42.0f};
constexpr float kPageInset = 10.0f;     // the background is this much narrower and lower than the page
constexpr float kSideOverhang = 5.0f;   // the sides stand this far out of the frame
constexpr float kBottomDrop = 3.0f;     // the bottom edge lies this far below the bottom corners' top
constexpr float kHeaderGap = 10.0f;     // the first header's distance from the side picture
constexpr float kIconTop = 2.0f;

const SpriteAnimation* SpriteOf(const Handle<Animation>& picture) {
  return picture ? picture->spriteAnimation.Get() : nullptr;
}

// A frame piece at its own size at a point, at whole pixels.
void DrawAt(QuadBatcher& batcher, Animation& piece, float x, float y, bool mirrored) {
  DrawPieceAt(batcher, piece, {Px(x), Px(y)}, mirrored, kWhite);
}

// A frame piece stretched into a rectangle, at whole pixels, not mirrored.
void DrawInto(QuadBatcher& batcher, Animation& piece, float x, float y, float w, float h) {
  DrawPieceIn(batcher, piece, {Px(x), Px(y), Px(w), Px(h)}, false, kWhite);
}

}  // namespace

// ---- TabItem.

TabItem::TabItem() { Init(); }

void TabItem::Init() {
  topBorder = Animation::MakeFromCString("data\\images\\gui\\shop\\main_border_top");
  topCorner = Animation::MakeFromCString("data\\images\\gui\\shop\\main_border_top_corner");
  sideBorder = Animation::MakeFromCString("data\\images\\gui\\shop\\main_border_side");
  bottomBorder = Animation::MakeFromCString("data\\images\\gui\\shop\\main_border_bot");
  bottomCorner = Animation::MakeFromCString("data\\images\\gui\\shop\\main_border_bot_corner");
  tabImage = Animation::MakeFromCString("data\\images\\gui\\shop\\tab");
  tabSelectedImage = Animation::MakeFromCString("data\\images\\gui\\shop\\tab_selected");
  const SpriteAnimation& side = *sideBorder->spriteAnimation;
  const SpriteAnimation& tab = *tabImage->spriteAnimation;
  headerX = side.boxWidth + kHeaderGap;
  headerY = kHeaderTop;
  headerWidth = tab.boxWidth;
  headerHeight = tab.boxHeight;
}

void TabItem::SetIcon(const String& name) {
  icon = Animation::Make(name);
  iconSelected = Animation::Make(name + "_selected");
}

void TabItem::DrawHeader(QuadBatcher& batcher) { DrawHeaderWith(batcher, tabImage, icon); }

void TabItem::DrawSelectedHeader(QuadBatcher& batcher) { DrawHeaderWith(batcher, tabSelectedImage, iconSelected); }

// The tab picture at (headerX, 3), the icon centred across the header and on the tab picture.
void TabItem::DrawHeaderWith(QuadBatcher& batcher, const Handle<Animation>& tab, const Handle<Animation>& headerIcon) {
  const SpriteAnimation* tabSprite = SpriteOf(tab);
  if (tabSprite) tab->Draw(batcher, {Px(headerX), kHeaderTop}, kWhite);
  const SpriteAnimation* iconSprite = SpriteOf(headerIcon);
  if (!iconSprite) return;
  const float tabHeight = tabSprite ? tabSprite->boxHeight : 0.0f;
  headerIcon->Draw(batcher,
                   {Px((headerWidth - iconSprite->boxWidth) * 0.5f + headerX),
                    Px((tabHeight - iconSprite->boxHeight) * 0.5f + kIconTop)},
                   kWhite);
}

void TabItem::Draw(QuadBatcher& batcher) {
  batcher.DrawFullImage({}, {kPageOrigin.x, kPageOrigin.y, Px(width - kPageInset),
                             Px(height - headerHeight - kPageInset)},
                        kPageColour);
  if (pagePicture) pagePicture->Draw(batcher, kPageOrigin, kPagePictureColour);
  DrawFrame(batcher);
  // The page's controls, moved by the tab's position at whole pixels.
  const Point at{x, y};
  SetPosition({Px(x), Px(y)});
  Control::Draw(batcher);
  SetPosition(at);
}

// The frame below the headers: corners, top edge, sides, bottom corners, bottom edge. Corner sizes
// are the top corner's; the frame is as high as the side picture, whatever the page's height.
void TabItem::DrawFrame(QuadBatcher& batcher) {
  const SpriteAnimation* corner = SpriteOf(topCorner);
  const SpriteAnimation* top = SpriteOf(topBorder);
  const SpriteAnimation* side = SpriteOf(sideBorder);
  const SpriteAnimation* bottom = SpriteOf(bottomBorder);
  const SpriteAnimation* bottomCornerSprite = SpriteOf(bottomCorner);
  if (!corner || !top || !side || !bottom || !bottomCornerSprite) return;
  const float w = width, hh = headerHeight;
  const float cw = corner->boxWidth, ch = corner->boxHeight;
  const float sw = side->boxWidth, sh = side->boxHeight;
  const float bottomY = hh + ch + sh;

  DrawInto(batcher, *topCorner, 0.0f, hh, cw, ch);
  DrawAt(batcher, *topCorner, w - cw, hh, true);
  DrawInto(batcher, *topBorder, cw, hh, w - sw, top->boxHeight);
  DrawAt(batcher, *sideBorder, -kSideOverhang, hh + ch, true);
  DrawAt(batcher, *sideBorder, w - sw + kSideOverhang, hh + ch, false);
  DrawInto(batcher, *bottomCorner, 0.0f, bottomY, bottomCornerSprite->boxWidth, bottomCornerSprite->boxHeight);
  DrawAt(batcher, *bottomCorner, w - cw, bottomY, true);
  DrawInto(batcher, *bottomBorder, bottomCornerSprite->boxWidth, bottomY + kBottomDrop, w - sw, bottom->boxHeight);
}

// ---- TabControl.

Handle<TabItem> TabControl::TabAtPoint(const Point& p) const {
  const Point q = LocalPoint(p);
  for (int32_t i = 0; i < Children.Count(); ++i) {
    const Handle<TabItem> tab = Handle<TabItem>::DynamicCast(Children.Items[i]);
    if (!tab) continue;
    if (tab->headerX <= q.x && q.x <= tab->headerX + tab->headerWidth && q.y < tab->headerHeight) return tab;
  }
  return {};
}

void TabControl::OnPress(const Point& p, int32_t button) {
  if (Handle<TabItem> hit = TabAtPoint(p)) selectedTab = std::move(hit);
  if (const Handle<TabItem> tab = selectedTab) tab->OnPress(LocalPoint(p), button);
}

void TabControl::OnRelease(const Point& p, int32_t button) {
  if (const Handle<TabItem> tab = selectedTab) tab->OnRelease(LocalPoint(p), button);
}

void TabControl::OnHover(const Point& p) {
  if (const Handle<TabItem> tab = selectedTab) tab->OnHover(LocalPoint(p));
}

void TabControl::OnMouseEnter() {
  if (const Handle<TabItem> tab = selectedTab) tab->OnMouseEnter();
}

void TabControl::OnMouseLeave() {
  if (const Handle<TabItem> tab = selectedTab) tab->OnMouseLeave();
}

void TabControl::Update(float dt) {
  Control::Update(dt);
  bool selectedFound = false;
  for (int32_t i = 0; i < Children.Count(); ++i) {
    const Handle<TabItem> tab = Handle<TabItem>::DynamicCast(Children.Items[i]);
    if (!tab) continue;
    tab->SetPosition({0.0f, 0.0f});
    tab->width = width;
    tab->height = height;
    if (tab == selectedTab) selectedFound = true;
  }
  // A tab that has left the collection is let go: the first tab takes its place when the first
  // child is one, else nothing is selected.
  if (!selectedFound) selectedTab = Children.Count() > 0 ? Handle<TabItem>::DynamicCast(Children.Items[0]) : nullptr;
}

void TabControl::Draw(QuadBatcher& batcher) {
  for (int32_t i = 0; i < Children.Count(); ++i) {
    const Handle<TabItem> tab = Handle<TabItem>::DynamicCast(Children.Items[i]);
    if (tab && tab != selectedTab) tab->DrawHeader(batcher);
  }
  if (const Handle<TabItem> tab = selectedTab) {
    tab->Draw(batcher);
    tab->DrawSelectedHeader(batcher);
  }
}

}  // namespace Game
