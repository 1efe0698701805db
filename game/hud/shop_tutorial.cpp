/*
 * Runs the tutorial tips that point at a tab or an item button of the open shop. A tip takes its
 * anchor and strip when it is made; after that Update fades it in and out, fires the one-time
 * quarter event and manages the balloon. Draw works out the lit rectangle afresh from the shop's
 * current position, then shades around it and hangs the arrow below. Presses and releases go on to
 * the shop only when they land on the anchor. An anchor of the wrong class stops both Update and
 * Draw at their first check.
 */
#include "game/hud/shop_tutorial.h"

#include <algorithm>
#include <cmath>

#include "runtime/log.h"
#include "game/hud/gui.h"
#include "game/gui/frame_pieces.h"
#include "game/shop/shop_button.h"
#include "game/shop/shop_dialog.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"

namespace Game {

namespace {

constexpr const char* kShadow = "data\\images\\gui\\tutorial\\shop_tab_shadow";
constexpr const char* kCorner = "data\\images\\gui\\tutorial\\shop_item_tutorial_corner";
constexpr const char* kBorder = "data\\images\\gui\\tutorial\\shop_item_tutorial_border";

// To the nearer whole pixel, a half rounding down.
float Pixel(float v) { return v - std::floor(v) > 0.5f ? std::ceil(v) : std::floor(v); }

// Rounds the edges, not the size, so that the far edge also lands on a whole pixel: x 10.4 with
// width 5.3 gives left 10, right 16 and width 6, where rounding the width alone would end at 15.
Rect Rounded(const Rect& r) {
  const float left = Pixel(r.x), top = Pixel(r.y);
  return {left, top, Pixel(r.x + r.width) - left, Pixel(r.y + r.height) - top};
}

struct Box {
  float left{}, top{}, width{}, height{};
};
// An empty handle or a picture without a sprite gives a zero box, so callers can do their sums
// without a test of their own.
Box BoxOf(const Handle<Animation>& animation) {
  const SpriteAnimation* sprite = animation ? animation->spriteAnimation.Get() : nullptr;
  if (!sprite) return {};
  return {sprite->boxLeft, sprite->boxTop, std::max(sprite->boxWidth, 0.0f), std::max(sprite->boxHeight, 0.0f)};
}

void PlayOpenSound(const Rect& at) {
  if (const SecondRef<SoundEffect> effect = GetSound("dialogue_open")) effect->PlayAt(Point{at.x, at.y}, false);
}

}  // namespace

// ---- The shared part.

ShopTipBase::ShopTipBase() { arrow->flipY = 1; }

void ShopTipBase::ReleaseReferences() {
  TutorialHudTip::ReleaseReferences();
  strip = nullptr;
}

// Looked up on every call and not kept, so the result may be null at any time the HUD or its shop
// is gone.
ShopDialog* ShopTipBase::Shop() {
  GUI* hud = TutorialHud();
  return hud ? hud->shop.Get() : nullptr;
}

bool ShopTipBase::ShopShown() {
  const ShopDialog* shop = Shop();
  return shop && shop->Opened;
}

// Adds the shop's position once, at creation; the strip does not follow a shop that moves later,
// unlike OnScreen, which adds it on every call.
void ShopTipBase::MakeStrip(float sx, float sy, float w) {
  const ShopDialog* shop = Shop();
  strip = ::Create<GameObject>();
  strip->x = (shop ? shop->x : 0.0f) + sx;
  strip->y = (shop ? shop->y : 0.0f) + sy;
  strip->width = w;
  strip->height = kStripHeight;
}

Rect ShopTipBase::OnScreen(const GameObject& control) const {
  const ShopDialog* shop = Shop();
  return {(shop ? shop->x : 0.0f) + control.x, (shop ? shop->y : 0.0f) + control.y, control.width, control.height};
}

void ShopTipBase::Update(float step) {
  if (!AnchorFits()) return;
  // The end is taken only at zero visibility, so a tip that is showing fades out first.
  if (visibility == 0.0f && ShouldEnd()) {
    FinishNow();
    return;
  }
  // Tests the visibility left by the previous update. The flag is not cleared here, so reopening
  // the shop does not repeat the event.
  if (visibility > kOpenSoundAt && !openSoundPlayed) {
    openSoundPlayed = 1;
    OnQuarterShown();
  }
  const bool rising = open && ShopReady();
  // The clamp makes the fade stop at exactly 0, which the equality tests above and in both Draw
  // methods depend on.
  visibility = std::clamp(visibility + (rising ? kFadeSpeed : -kFadeSpeed) * step, 0.0f, 1.0f);
  // The balloon is made once the tip shows, and not again while the shop is away.
  if (popUp) {
    ShowPopUp(step);
  } else if (rising) {
    ShowPopUp(kCreate);
  }
  if (popUp) popUp->Open = rising;
  shownTime += step;
  // The balloon goes once it has fully closed; if the tip rises again, the branch above builds a
  // new one.
  if (popUp && !popUp->Open && popUp->Appear == 0.0f) RemovePopUp();
}

// Centres the arrow on the target: a target at x 100, 60 wide, puts a 20 wide arrow at 120. The
// sine moves it by up to kBob either side of the gap.
void ShopTipBase::DrawArrowUnder(QuadBatcher& batcher, const Rect& target) const {
  const float bob = std::sin(shownTime * kBobSpeed) * kBob;
  DrawArrow(batcher, target.x + (target.width - ArrowWidth()) * 0.5f, target.y + target.height + kArrowGap + bob, 1.0f);
}

// ---- The tab.

ShopTabTutorial::ShopTabTutorial(const TutorialTipData& data, int32_t tabIndex) {
  tip = data;
  shadow = Animation::MakeFromCString(kShadow);
  ShopDialog* shop = Shop();
  // Without a shop the anchor stays empty, so AnchorFits fails and the tip neither updates nor
  // draws.
  if (!shop) return;
  anchor = tabIndex == 2 ? shop->resourcesTab : tabIndex == 3 ? shop->druidTab : shop->housesTab;
  if (const TabItem* tab = dynamic_cast<const TabItem*>(anchor.Get())) {
    MakeStrip(tab->headerX, tab->headerY + tab->headerHeight + ArrowHeight() + 20.0f, tab->headerWidth);
  }
}

void ShopTabTutorial::ReleaseReferences() {
  ShopTipBase::ReleaseReferences();
  shadow = nullptr;
}

bool ShopTabTutorial::AnchorFits() const { return dynamic_cast<const TabItem*>(anchor.Get()) != nullptr; }

// Waits until the shop has fully appeared, where the item tip needs it only to be open.
bool ShopTabTutorial::ShopReady() const {
  const ShopDialog* shop = Shop();
  return shop && shop->Opened && shop->Appear >= 1.0f;
}

void ShopTabTutorial::OnQuarterShown() {
  ShopDialog* shop = Shop();
  if (shop && shop->tabControl) shop->tabControl->selectedTab = Handle<TabItem>::DynamicCast(anchor);
  PlayOpenSound(ShadowRect());
}

// Centres the shadow's box on the tab header, then shifts it by the box's own offset: a 120 wide
// box with left 4 over a 100 wide header starts 6 pixels left of it.
Rect ShopTabTutorial::ShadowRect() const {
  const auto* tab = dynamic_cast<const TabItem*>(anchor.Get());
  const ShopDialog* shop = Shop();
  if (!tab || !shop) return {};
  const Box box = BoxOf(shadow);
  const float hx = shop->x + tab->headerX, hy = shop->y + tab->headerY;
  return {hx + (tab->headerWidth - box.width) * 0.5f + box.left, hy + (tab->headerHeight - box.height) * 0.5f + box.top,
          box.width, box.height};
}

void ShopTabTutorial::Draw(QuadBatcher& batcher) {
  if (visibility == 0.0f || !AnchorFits()) return;
  const Rect around = ShadowRect();
  const Box box = BoxOf(shadow);
  // Takes the box offset off again, because the picture is drawn from its origin and not from its
  // box.
  if (shadow) shadow->Draw(batcher, Point{around.x - box.left, around.y - box.top}, Faded(1.0f));
  ShadeAround(batcher, around);
  DrawArrowUnder(batcher, around);
}

// The shop is asked in screen coordinates, the tab control in the shop's own. The first test also
// rejects points where another child of the shop is found instead.
bool ShopTabTutorial::OnTab(const Point& p) const {
  ShopDialog* shop = Shop();
  if (!shop || !shop->tabControl || shop->ChildAtPoint(p).Get() != shop->tabControl.Get()) return false;
  const Handle<TabItem> tab = shop->tabControl->TabAtPoint(Point{p.x - shop->x, p.y - shop->y});
  return tab && tab.Get() == anchor.Get();
}

void ShopTabTutorial::OnPress(const Point& p, int32_t button) {
  if (!OnTab(p)) return;
  // OnTab has just proved that Shop() is not null.
  Shop()->OnPress(p, button);
  Close();
}

void ShopTabTutorial::OnRelease(const Point& p, int32_t button) {
  if (!OnTab(p)) return;
  Shop()->OnRelease(p, button);
  Close();
}

// ---- The item.

Handle<TutorialItem> ShopItemTutorial::Make(const TutorialTipData& data, int32_t buttonNumber) {
  ShopDialog* shop = Shop();
  const TabItem* page = shop && shop->tabControl ? shop->tabControl->selectedTab.Get() : nullptr;
  const int32_t count = page ? page->Children.Count() : 0;
  // With no selected page the count is 0 and every number is refused, so page is not null past
  // this point.
  if (buttonNumber < 1 || buttonNumber > count) {
    kqLog("tutorial", "shop item tip \"%s\" names button %d of a page with %d: the tip is passed over",
          data.text.CStr(), buttonNumber, count);
    return {};
  }
  return ::Create<ShopItemTutorial>(data, page->Children.At(buttonNumber - 1));
}

ShopItemTutorial::ShopItemTutorial(const TutorialTipData& data, Handle<GameObject> button) {
  tip = data;
  anchor = std::move(button);
  corner = Animation::MakeFromCString(kCorner);
  border = Animation::MakeFromCString(kBorder);
  // The strip lies one button height below the button's bottom: a button at y 100, 40 high, puts
  // it at 180 in the shop's frame.
  if (anchor) MakeStrip(anchor->x, anchor->y + 2.0f * anchor->height, anchor->width);
}

void ShopItemTutorial::ReleaseReferences() {
  ShopTipBase::ReleaseReferences();
  corner = nullptr;
  border = nullptr;
}

bool ShopItemTutorial::AnchorFits() const { return dynamic_cast<const ShopButton*>(anchor.Get()) != nullptr; }

bool ShopItemTutorial::ShopReady() const { return ShopShown(); }

// Grows the button by one corner on every side: an 80 by 40 button with 8 by 8 corners gives a
// frame of 96 by 56.
Rect ShopItemTutorial::FrameRect() const {
  if (!anchor) return {};
  const Box c = BoxOf(corner);
  const Rect button = OnScreen(*anchor);
  return Rounded({button.x - c.width, button.y - c.height, button.width + 2.0f * c.width, button.height + 2.0f * c.height});
}

void ShopItemTutorial::Draw(QuadBatcher& batcher) {
  if (visibility == 0.0f || !AnchorFits()) return;
  const Rect f = FrameRect();
  if (corner && border) DrawTurnedFrame(batcher, *corner, *border, {f.x, f.y, f.width, f.height}, Faded(1.0f));
  ShadeAround(batcher, f);
  DrawArrowUnder(batcher, f);
}

// Looks on the page selected now, so after a change of page the point no longer finds the anchor.
bool ShopItemTutorial::OnButton(const Point& p) const {
  ShopDialog* shop = Shop();
  if (!shop || !shop->tabControl || shop->ChildAtPoint(p).Get() != shop->tabControl.Get()) return false;
  const TabItem* page = shop->tabControl->selectedTab.Get();
  return page && page->ChildAtPoint(Point{p.x - shop->x, p.y - shop->y}).Get() == anchor.Get();
}

// The tip stays open after the press, so that the release still comes through it and completes the
// click.
void ShopItemTutorial::OnPress(const Point& p, int32_t button) {
  if (OnButton(p)) Shop()->OnPress(p, button);
}

void ShopItemTutorial::OnRelease(const Point& p, int32_t button) {
  if (!OnButton(p)) return;
  Shop()->OnRelease(p, button);
  Close();
}

}  // namespace Game
