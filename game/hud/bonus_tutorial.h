#pragma once
// Game::BonusTutorial: the Info and Click tips about a timed bonus of the bonus bar. It rings the
// bonus's button, darkens the rest of the screen and lifts the bonus's ready effect above the shade
// while it shows; there is no arrow. The balloon stands above the shade.
//
//   - With the trigger ObjectAvailable the tip waits until the bonus is ready; any other trigger
//     shows at once.
//   - A Click tip closes when the player clicks the ringed button (the click starts the bonus); an
//     Info tip closes on any press.
//   - Faded out, the tip ends once it is closed, the bonus is no longer ready or is running, or the
//     player's tips are off for a tip that is not important; the ready effect goes back to its own
//     layer then. A tip over a bonus already used therefore ends at its first update, unseen.
//
// Main thread only.

#include "game/hud/tutorial_hud_tips.h"

namespace Game {

class Bonus;

class BonusTutorial final : public TutorialHudTip {
 public:
  static constexpr int32_t kEffectLayer = 105;  // the ready effect's own layer

  BonusTutorial(const TutorialTipData& data, Handle<Bonus> bonus);
  static Handle<TutorialItem> Make(const TutorialTipData& data, Handle<Bonus> bonus) {
    return ::Create<BonusTutorial>(data, std::move(bonus));
  }

  bool CanShow() override;
  void Update(float step) override;
  void Draw(QuadBatcher& batcher) override;
  void OnPress(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnDoubleClick(const Point& p) override;
  void ReleaseReferences() override;
  // The level lets the pointer highlight the bonus's button.
  GameObject* HoverTarget() const override;

  Handle<Animation> ring{};  // "data\images\gui\load_button\tutor"

 private:
  Bonus* Target() const;
  bool ButtonHovered() const;
  // The ring's rectangle, centred on the button.
  Rect RingRect() const;
};

}  // namespace Game
