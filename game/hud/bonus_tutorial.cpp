/*
 * Draws a ring around a bonus's button, shades the rest and passes pointer input on to that
 * button. CanShow holds the tip back until its moment, then Update either advances the base's fade
 * cycle or ends the tip and reports it through onClosed. The bonus is looked up again through the
 * anchor in each method, so a missing one is handled where it is used.
 */
#include "game/hud/bonus_tutorial.h"

#include "game/effects/particles_object.h"
#include "game/gui/load_button.h"
#include "game/hud/bonus.h"
#include "game/level/level.h"
#include "presentation/sprite_animation.h"

namespace Game {

namespace {

constexpr const char* kRing = "data\\images\\gui\\load_button\\tutor";

}  // namespace

BonusTutorial::BonusTutorial(const TutorialTipData& data, Handle<Bonus> bonus) {
  tip = data;
  anchor = std::move(bonus);
  ring = Animation::MakeFromCString(kRing);
}

void BonusTutorial::ReleaseReferences() {
  TutorialHudTip::ReleaseReferences();
  ring = nullptr;
}

Bonus* BonusTutorial::Target() const { return dynamic_cast<Bonus*>(anchor.Get()); }

GameObject* BonusTutorial::HoverTarget() const {
  const Bonus* bonus = Target();
  return bonus ? bonus->button.Get() : nullptr;
}

bool BonusTutorial::CanShow() {
  const Bonus* bonus = Target();
  if (!bonus || tip.trigger != TutorialTrigger::ObjectAvailable) return true;
  return bonus->ready;
}

void BonusTutorial::Update(float step) {
  Bonus* bonus = Target();
  if (!bonus) return;
  // Anything still visible carries on whatever the bonus does, so a tip fades out fully before it
  // ends. The other conditions count only at visibility 0, where they decide whether it may appear
  // at all.
  const bool carryOn =
      visibility != 0.0f || (open && !bonus->active && bonus->ready && (TipsOn() || tip.important));
  if (!carryOn) {
    open = 0;
    if (bonus->readyEffect) bonus->readyEffect->layer = kEffectLayer;
    if (onClosed.IsBound()) onClosed.Invoke(HandleView{selfIndex});
    return;
  }
  if (bonus->readyEffect) bonus->readyEffect->layer = kRaisedLayer;
  StepCycle(step);
}

Rect BonusTutorial::RingRect() const {
  const Bonus* bonus = Target();
  const GameObject* button = bonus ? bonus->button.Get() : nullptr;
  const SpriteAnimation* box = ring ? ring->spriteAnimation.Get() : nullptr;
  if (!button || !box) return {};
  // The box is centred and its own offset added. For a button at 500, 80 wide, and a box 100 wide
  // with boxLeft 12, x is 500 - 10 + 12 = 502; Draw takes the 12 off again.
  return {button->x + (button->width - box->boxWidth) * 0.5f + box->boxLeft,
          button->y + (button->height - box->boxHeight) * 0.5f + box->boxTop, box->boxWidth, box->boxHeight};
}

void BonusTutorial::Draw(QuadBatcher& batcher) {
  if (visibility == 0.0f || !Target()) return;
  const Rect around = RingRect();
  // The picture's pieces carry its box's offset.
  if (const SpriteAnimation* box = ring ? ring->spriteAnimation.Get() : nullptr) {
    ring->Draw(batcher, Point{around.x - box->boxLeft, around.y - box->boxTop}, Faded(1.0f));
  }
  ShadeAround(batcher, around);
}

// True only when HoverTarget found a button, so callers may use Target() and its button unchecked
// afterwards.
bool BonusTutorial::ButtonHovered() const {
  const Level* level = Level::Played();
  const GameObject* button = HoverTarget();
  return button && level && level->hoveredObject.Get() == button;
}

void BonusTutorial::OnPress(const Point& p, int32_t button) {
  if (tip.type == TutorialTipType::Info) {
    Close();
  } else if (ButtonHovered()) {
    // The tip stays open here, because the button has yet to get the release that completes the
    // click; OnRelease closes it.
    Target()->button->OnPress(p, button);
  }
}

void BonusTutorial::OnRelease(const Point& p, int32_t button) {
  if (!ButtonHovered()) return;
  Target()->button->OnRelease(p, button);
  Close();
}

void BonusTutorial::OnDoubleClick(const Point& p) {
  if (!ButtonHovered()) return;
  Target()->button->OnDoubleClick(p);
  Close();
}

}  // namespace Game
