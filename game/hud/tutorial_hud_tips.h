#pragma once
// The tips that point at the level's HUD rather than at the map: the goals panel, the time panel and
// the demolition button. Each darkens the rest of the screen with black at up to half alpha, bobs
// an arrow towards its part of the HUD (10 pixels at 3 radians per second) and shows its balloon
// above the shade (layer 517, the tips' own 515). The level's HUD gives the anchor; a level without
// one gives an empty anchor, and such a tip never shows its balloon.
//
// - TutorialItemGoals: the shade covers everything above the goals panel's band (768 - H, H the
//   height of "panel_jobs"), the arrow points down at it from the middle, the balloon stands centred
//   above the band. A press below the band's top edge (y > 768 - H) closes the tip; the press is
//   not passed on.
// - TutorialItemTime: "data\images\gui\tutorial\time_bar" over the time panel, the shade around the
//   panel, the arrow above it, the balloon 90 pixels up. A press while the time panel is hovered
//   closes the tip. In relax mode the tip finishes at once, even when important. While the panel's
//   own tip is open the arrow fades out within 1/9 s (and comes back over 1 s); that tip stands
//   above the shade (layer 515) until the tutorial tip ends, then goes back to 105.
// - TutorialItemDemolition: the ring "data\images\gui\load_button\tutor" over the button (7 right,
//   3 up), the shade around the ring, the arrow upside down below it. A press on the button reaches
//   it and leaves the tip open; a release on it closes the tip first and then reaches the button,
//   whose click switches the demolition mode.
// An Info tip of any of the three closes on any press.
//
// Main thread only.

#include "game/hud/tutorial_item.h"
#include "presentation/animation_player.h"

namespace Game {

class TimePanel;

// The HUD tips' shared drawing.
class TutorialHudTip : public TutorialItem {
 public:
  static constexpr float kBob = 10.0f;       // pixels
  static constexpr float kBobSpeed = 3.0f;   // radians per second

  TutorialHudTip();

  void BuildPopUp() override { BuildRaisedPopUp(); }
  // The plain cycle: the finish test, then StepCycle.
  void Update(float step) override;
  void ReleaseReferences() override;

  Handle<Animation> arrow{};  // "data\images\gui\tutorial\arrow"

 protected:
  // How far the arrow bobs now, 0..10 pixels.
  float Bob() const;
  // Shades the wide screen but for the rectangle.
  void ShadeAround(QuadBatcher& batcher, const Rect& hole) const;
  // The arrow at (x, y), upside down when flipped.
  void DrawArrow(QuadBatcher& batcher, float x, float y, float fade) const;
  float ArrowWidth() const;
  float ArrowHeight() const;
};

class TutorialItemGoals final : public TutorialHudTip {
 public:
  explicit TutorialItemGoals(const TutorialTipData& data);
  static Handle<TutorialItem> Make(const TutorialTipData& data) { return ::Create<TutorialItemGoals>(data); }

  // The top of the goals panel's band: 768 - H.
  static float BandTop();

  void ShowPopUp(float step) override;
  void Draw(QuadBatcher& batcher) override;
  void OnPress(const Point& p, int32_t button) override;
};

class TutorialItemTime final : public TutorialHudTip {
 public:
  static constexpr float kPopUpOffsetY = -90.0f;
  static constexpr int32_t kPanelTipLayer = 105;  // the time panel's tip once the tutorial tip ends
  static constexpr float kArrowHideSpeed = 9.0f;  // per second

  explicit TutorialItemTime(const TutorialTipData& data);
  static Handle<TutorialItem> Make(const TutorialTipData& data) { return ::Create<TutorialItemTime>(data); }

  void ShowPopUp(float step) override;
  void Update(float step) override;
  void Draw(QuadBatcher& batcher) override;
  void OnPress(const Point& p, int32_t button) override;
  void ReleaseReferences() override;

  Handle<Animation> timeBar{};  // "data\images\gui\tutorial\time_bar"
  float arrowFade = 1.0f;

 protected:
  bool ShouldEnd() const override;

 private:
  TimePanel* Panel() const;
};

class TutorialItemDemolition final : public TutorialHudTip {
 public:
  explicit TutorialItemDemolition(const TutorialTipData& data);
  static Handle<TutorialItem> Make(const TutorialTipData& data) { return ::Create<TutorialItemDemolition>(data); }

  void Draw(QuadBatcher& batcher) override;
  void OnPress(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void ReleaseReferences() override;

  Handle<Animation> ring{};  // "data\images\gui\load_button\tutor"

 private:
  // The ring's rectangle over the button.
  Rect RingRect() const;
  bool OnButton(const Point& p) const;
};

}  // namespace Game
