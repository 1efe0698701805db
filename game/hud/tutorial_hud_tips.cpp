/*
 * Draws and steps the tutorial tips that point at the goals panel, the time panel and the
 * demolition button. Each constructor copies the tip record and takes its anchor from the played
 * level's HUD. Every Update tests for the finish and then runs the inherited cycle, which advances
 * the visibility and shownTime that the drawing code reads for its alpha and the arrow's bob.
 * Pointer input ends a tip through Close, which only starts the fade, so a closed tip still needs
 * updates until visibility is back at 0.
 */
#include "game/hud/tutorial_hud_tips.h"

#include <algorithm>
#include <cmath>

#include "game/app/game.h"
#include "game/app/player.h"
#include "game/app/video_mode.h"
#include "game/hud/gui.h"
#include "game/hud/time_panel.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"

namespace Game {

namespace {

constexpr const char* kArrow = "data\\images\\gui\\tutorial\\arrow";
constexpr const char* kTimeBar = "data\\images\\gui\\tutorial\\time_bar";
constexpr const char* kRing = "data\\images\\gui\\load_button\\tutor";
constexpr float kHeight = static_cast<float>(kScreenHeight);
constexpr float kWideLeft = -static_cast<float>(kWideScreenWidth - kScreenWidth) / 2.0f;  // -171
constexpr float kWideWidth = static_cast<float>(kWideScreenWidth);                         // 1366
constexpr float kTimeArrowGap = 5.0f;
constexpr Point kRingOffset{7.0f, -3.0f};  // from the demolition button

// A missing picture or sprite measures 0 and a negative box is raised to 0, so the layout code
// needs no tests of its own.
float BoxWidth(const Handle<Animation>& animation) {
  const SpriteAnimation* sprite = animation ? animation->spriteAnimation.Get() : nullptr;
  return sprite ? std::max(sprite->boxWidth, 0.0f) : 0.0f;
}
float BoxHeight(const Handle<Animation>& animation) {
  const SpriteAnimation* sprite = animation ? animation->spriteAnimation.Get() : nullptr;
  return sprite ? std::max(sprite->boxHeight, 0.0f) : 0.0f;
}

Rect RectOf(const GameObject& object) { return {object.x, object.y, object.width, object.height}; }

bool Inside(const Rect& r, const Point& p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

}  // namespace

// ---- The shared part.

TutorialHudTip::TutorialHudTip() {
  arrow = Animation::MakeFromCString(kArrow);
  layer = kRaisedLayer;
}

void TutorialHudTip::ReleaseReferences() {
  TutorialItem::ReleaseReferences();
  arrow = nullptr;
}

void TutorialHudTip::Update(float step) {
  if (FinishIfDone()) return;
  StepCycle(step);
}

// The sine's -1..1 is shifted to 0..2 and halved, so the offset stays within 0..10 and the arrow
// swings to one side of its base position; a new tip starts at 5.
float TutorialHudTip::Bob() const { return (std::sin(shownTime * kBobSpeed) + 1.0f) * 0.5f * kBob; }

// The strips above and below the hole span the wide screen, while the side ones are only as high
// as the hole. They must not overlap, as a translucent shade drawn twice shows darker. A hole at x
// 400, 200 wide, gives a left strip of 571 from -171 and a right one of 595 from 600.
void TutorialHudTip::ShadeAround(QuadBatcher& batcher, const Rect& hole) const {
  const Color shade = Shade();
  const float bottom = hole.y + hole.height;
  const float right = hole.x + hole.width;
  batcher.DrawFullImage({}, {kWideLeft, 0.0f, kWideWidth, hole.y}, shade);
  batcher.DrawFullImage({}, {kWideLeft, bottom, kWideWidth, kHeight - bottom}, shade);
  batcher.DrawFullImage({}, {kWideLeft, hole.y, hole.x - kWideLeft, hole.height}, shade);
  batcher.DrawFullImage({}, {right, hole.y, kWideLeft + kWideWidth - right, hole.height}, shade);
}

void TutorialHudTip::DrawArrow(QuadBatcher& batcher, float ax, float ay, float fade) const {
  if (arrow) arrow->Draw(batcher, Point{ax, ay}, Faded(fade));
}

float TutorialHudTip::ArrowWidth() const { return BoxWidth(arrow); }
float TutorialHudTip::ArrowHeight() const { return BoxHeight(arrow); }

// ---- Goals.

TutorialItemGoals::TutorialItemGoals(const TutorialTipData& data) {
  tip = data;
  if (GUI* hud = TutorialHud()) anchor = hud->goalsPanel;
}

// Without a HUD or a goals panel the height counts as 0, so the band starts at 768 and the shade
// covers the full height.
float TutorialItemGoals::BandTop() {
  const GUI* hud = TutorialHud();
  const GoalsPanel* panel = hud ? hud->goalsPanel.Get() : nullptr;
  return kHeight - (panel ? BoxHeight(panel->panelImage) : 0.0f);
}

void TutorialItemGoals::ShowPopUp(float step) {
  // Laid out against the wide strip above the band, so that the balloon stands centred over it.
  const Handle<GameObject> strip = ::Create<GameObject>();
  strip->x = kWideLeft;
  strip->y = BandTop();
  strip->width = kWideWidth;
  strip->height = BandTop();
  // The strip serves for placing only: ShowPopUpNear still returns early when the tip's own anchor
  // is empty.
  ShowPopUpNear(step, strip, kPopUpOffsetY);
}

void TutorialItemGoals::Draw(QuadBatcher& batcher) {
  const float top = BandTop();
  batcher.DrawFullImage({}, {kWideLeft, 0.0f, kWideWidth, top}, Shade());
  DrawArrow(batcher, (static_cast<float>(kScreenWidth) - ArrowWidth()) * 0.5f, top - ArrowHeight() - Bob(), 1.0f);
}

void TutorialItemGoals::OnPress(const Point& p, int32_t /*button*/) {
  if (tip.type == TutorialTipType::Info || p.y > BandTop()) Close();
}

// ---- Time.

TutorialItemTime::TutorialItemTime(const TutorialTipData& data) {
  tip = data;
  if (GUI* hud = TutorialHud(); hud && hud->goalsPanel) anchor = hud->goalsPanel->timePanel;
  timeBar = Animation::MakeFromCString(kTimeBar);
}

void TutorialItemTime::ReleaseReferences() {
  TutorialHudTip::ReleaseReferences();
  timeBar = nullptr;
}

TimePanel* TutorialItemTime::Panel() const { return dynamic_cast<TimePanel*>(anchor.Get()); }

bool TutorialItemTime::ShouldEnd() const {
  const Player* player = gGame ? gGame->currentPlayer.Get() : nullptr;
  const bool relax = player && player->selectedMode == GameMode::Relax;
  return TutorialItem::ShouldEnd() || relax;
}

void TutorialItemTime::Update(float step) {
  TimePanel* panel = Panel();
  PopUpWindow* panelTip = panel ? panel->tip.Get() : nullptr;
  // This repeats FinishIfDone's own condition because the panel tip's layer has to be put back
  // before that call invokes onClosed.
  if (visibility == 0.0f && ShouldEnd()) {
    if (panelTip) panelTip->layer = kPanelTipLayer;
    FinishIfDone();
    return;
  }
  // Set again each step, since the panel can open a new tip of its own while this one is shown.
  if (panelTip) panelTip->layer = kRaisedLayer;
  const bool panelTipShown = panelTip && panelTip->Open;
  // With a step of 0.05 s the fade drops by 0.45 while the panel's tip is open and rises by 0.05
  // otherwise. Faded multiplies it by visibility, so the two fades combine.
  arrowFade = std::clamp(arrowFade + (panelTipShown ? -kArrowHideSpeed * step : step), 0.0f, 1.0f);
  StepCycle(step);
}

void TutorialItemTime::ShowPopUp(float step) { ShowPopUpNear(step, anchor, kPopUpOffsetY); }

void TutorialItemTime::Draw(QuadBatcher& batcher) {
  if (!anchor) return;
  const Rect panel = RectOf(*anchor);
  if (timeBar) timeBar->Draw(batcher, Point{panel.x, panel.y}, Faded(1.0f));
  ShadeAround(batcher, panel);
  DrawArrow(batcher, panel.x + (panel.width - ArrowWidth()) * 0.5f, panel.y - ArrowHeight() - kTimeArrowGap - Bob(),
            arrowFade);
}

void TutorialItemTime::OnPress(const Point& /*p*/, int32_t /*button*/) {
  const Level* level = Level::Played();
  const bool onPanel = level && anchor && level->hoveredObject.Get() == anchor.Get();
  if (tip.type == TutorialTipType::Info || onPanel) Close();
}

// ---- Demolition.

TutorialItemDemolition::TutorialItemDemolition(const TutorialTipData& data) {
  tip = data;
  if (GUI* hud = TutorialHud()) anchor = hud->demolitionButton;
  ring = Animation::MakeFromCString(kRing);
  arrow->flipY = 1;
}

void TutorialItemDemolition::ReleaseReferences() {
  TutorialHudTip::ReleaseReferences();
  ring = nullptr;
}

// The place comes from the button but the size from the ring's picture, and the shade leaves out
// exactly this box. A button at (100, 700) puts the ring at (107, 697).
Rect TutorialItemDemolition::RingRect() const {
  if (!anchor) return {};
  return {anchor->x + kRingOffset.x, anchor->y + kRingOffset.y, BoxWidth(ring), BoxHeight(ring)};
}

// Tests the button's own box and not the ring's, so a press on the ring but outside the button
// does nothing.
bool TutorialItemDemolition::OnButton(const Point& p) const { return anchor && Inside(RectOf(*anchor), p); }

void TutorialItemDemolition::Draw(QuadBatcher& batcher) {
  if (!anchor) return;
  const Rect around = RingRect();
  if (ring) ring->Draw(batcher, Point{around.x, around.y}, Faded(1.0f));
  ShadeAround(batcher, around);
  DrawArrow(batcher, around.x + (around.width - ArrowWidth()) * 0.5f, around.y + around.height + Bob(), 1.0f);
}

void TutorialItemDemolition::OnPress(const Point& p, int32_t button) {
  if (tip.type == TutorialTipType::Info) {
    Close();
  } else if (OnButton(p)) {
    // Closing waits for the release, so that the button receives both halves of the click.
    anchor->OnPress(p, button);
  }
}

void TutorialItemDemolition::OnRelease(const Point& p, int32_t button) {
  if (tip.type == TutorialTipType::Info) {
    Close();
  } else if (OnButton(p)) {
    // The tip is already marked closed when the button handles its release; the base class
    // forwards first and closes afterwards.
    Close();
    anchor->OnRelease(p, button);
  }
}

}  // namespace Game
