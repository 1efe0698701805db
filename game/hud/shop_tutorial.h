#pragma once
// The tips about the shop while it is open: Game::ShopTabTutorial points at one of the shop's tabs,
// Game::ShopItemTutorial at one of the item buttons of the shop's selected page. Both light their
// target inside the shop, darken the rest of the screen, bob an arrow pointing up at the target
// from below, and lay the balloon out against a thin strip under that arrow. Their balloon is made
// on their first shown update, and they show only while the shop is open: closing the shop fades
// them out, reopening it brings them back, as long as the tip was not closed.
//
// - ShopTabTutorial(tab): 1 the houses tab, 2 resources, 3 druid, anything else the houses tab
//   (the upgrades tab cannot be chosen). Passing a quarter of its visibility it selects its tab;
//   a press or release on that tab's header reaches the shop and closes the tip.
// - ShopItemTutorial(N): button N (from 1) of the selected page; a number outside the page's
//   buttons gets no item (Make is empty, with a log line) and the tip is passed over. A press on
//   the button reaches the shop; the release reaches it and closes the tip.
//
// Main thread only.

#include <cstdint>

#include "game/hud/tutorial_hud_tips.h"

namespace Game {

class ShopDialog;

// What the two share: the shop, the strip, the finish and the cycle of a shop tip.
class ShopTipBase : public TutorialHudTip {
 public:
  static constexpr float kStripHeight = 5.0f;
  static constexpr float kArrowGap = 10.0f;  // between the target and the bobbing arrow

  // While the shop is open.
  bool CanShow() override { return ShopShown(); }
  // The balloon stands above the shop (layer 510) and the tip's shade, as the HUD tips' does: on
  // the balloon's own layer it would lie under the shop and its text would never be seen.
  void BuildPopUp() override { BuildRaisedPopUp(); }
  void ShowPopUp(float step) override { ShowPopUpNear(step, strip, kPopUpOffsetY); }
  void Update(float step) override;
  void ReleaseReferences() override;

  Handle<GameObject> strip{};  // lays the balloon out, under the arrow

 protected:
  ShopTipBase();
  static ShopDialog* Shop();
  static bool ShopShown();
  // Whether the anchor is of the kind's target class.
  virtual bool AnchorFits() const = 0;
  // Visibility rises while this holds.
  virtual bool ShopReady() const = 0;
  // Called once, when visibility first passes a quarter.
  virtual void OnQuarterShown() {}
  // The upward arrow centred under the rectangle, `below` pixels plus the bob under its bottom.
  void DrawArrowUnder(QuadBatcher& batcher, const Rect& target) const;
  // The strip at (x, y) of the shop's frame, `w` wide.
  void MakeStrip(float x, float y, float w);
  // The anchor's rectangle on the screen (the shop's position added).
  Rect OnScreen(const GameObject& control) const;
};

class ShopTabTutorial final : public ShopTipBase {
 public:
  ShopTabTutorial(const TutorialTipData& data, int32_t tabIndex);
  static Handle<TutorialItem> Make(const TutorialTipData& data, int32_t tabIndex) {
    return ::Create<ShopTabTutorial>(data, tabIndex);
  }

  void Draw(QuadBatcher& batcher) override;
  void OnPress(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnDoubleClick(const Point&) override {}
  void ReleaseReferences() override;

  Handle<Animation> shadow{};  // "data\images\gui\tutorial\shop_tab_shadow"

 protected:
  bool AnchorFits() const override;
  bool ShopReady() const override;
  void OnQuarterShown() override;

 private:
  Rect ShadowRect() const;
  // The press or release is on the anchor's header.
  bool OnTab(const Point& p) const;
};

class ShopItemTutorial final : public ShopTipBase {
 public:
  ShopItemTutorial(const TutorialTipData& data, Handle<GameObject> button);
  // Empty, with a log line, when the selected page has no button N.
  static Handle<TutorialItem> Make(const TutorialTipData& data, int32_t buttonNumber);

  void Draw(QuadBatcher& batcher) override;
  void OnPress(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void ReleaseReferences() override;

  Handle<Animation> corner{};  // "data\images\gui\tutorial\shop_item_tutorial_corner"
  Handle<Animation> border{};  // "data\images\gui\tutorial\shop_item_tutorial_border"

 protected:
  bool AnchorFits() const override;
  bool ShopReady() const override;

 private:
  // The press or release is on the anchor.
  bool OnButton(const Point& p) const;
  Rect FrameRect() const;
};

}  // namespace Game
