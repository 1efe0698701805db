/*
 * Runs one tip from fade-in to finish, with its balloon and its pointer input. A step makes the
 * finish test first and then StepCycle, which moves visibility, has ShowPopUp make the balloon at
 * full visibility and place it on later steps, and removes it when its own fade ends. Close clears
 * open and starts the balloon's fade; further steps bring visibility down until the finish test
 * passes and onClosed is invoked. Derived kinds alter the course through the virtual ShowPopUp,
 * BuildPopUp and ShouldEnd.
 */
#include "game/hud/tutorial_item.h"

#include <algorithm>
#include <cmath>

#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/gui/text_info.h"
#include "game/hud/gui.h"
#include "game/level/level.h"
#include "presentation/formatted_text.h"
#include "presentation/game_sound.h"
#include "presentation/resource_caches.h"

namespace Game {

namespace {

constexpr Color kTextColour{0, 0, 0, 255};
constexpr float kBuildStep = 0.001f;  // the new balloon's one update, seconds
constexpr float kShadeShare = 0.5f;

void PlaySound(const char* name) {
  if (const SecondRef<SoundEffect> effect = GetSound(name)) effect->Play(false);
}

}  // namespace

TutorialTipData TutorialTipData::Of(const MetadataNative::TutorialTip& record) {
  TutorialTipData data;
  data.text = record.Text;
  data.type = record.Type;
  data.zoneId = record.ZoneID;
  data.delay = record.Delay;
  data.trigger = record.Trigger;
  data.triggerValue = record.TriggerValue;
  data.waitObject = record.WaitObject;
  data.waitClickable = record.WaitClickable;
  data.important = record.IsImportant;
  data.mouseOver = record.IsMouseOver;
  return data;
}

GUI* TutorialHud() {
  Level* level = Level::Played();
  return level ? dynamic_cast<GUI*>(level->gui.Get()) : nullptr;
}

// No game or no current player counts as tips off, which lets tips that are not important finish
// unseen.
bool TutorialItem::TipsOn() {
  const Player* player = gGame ? gGame->currentPlayer.Get() : nullptr;
  return player && player->showTips;
}

// Treats the text as an area of (h + 100) x 200 and solves for the width of a 3 : 2 block of that
// area. For h = 50 that is 30000: 30000 / 1.5 = 20000, its root is 141.4, and 1.5 times that
// truncates to 212.
int32_t TutorialItem::WrapWidth(int32_t measuredHeight) {
  const double h = measuredHeight;
  return static_cast<int32_t>(1.5 * std::sqrt((h + 100.0) * kMeasureWidth / 1.5));
}

void TutorialItem::ReleaseReferences() {
  anchor = nullptr;
  popUp = nullptr;
}

// ---- Closing.

void TutorialItem::Close() {
  if (!open) return;
  open = 0;
  if (popUp) popUp->Open = 0;
  PlaySound("dialogue_close");
}

void TutorialItem::OnCloseClicked(Handle<Button> /*button*/) { Close(); }

void TutorialItem::OnTipsToggled(Handle<CheckBox> box) {
  if (!gGame || !gGame->currentPlayer || !box) return;
  // Ticking the box does not close the tip on show: ShouldEnd is consulted only at visibility 0,
  // so the tip stays until it is closed.
  gGame->currentPlayer->showTips = !box->Checked;
  gGame->SavePlayers();
}

// ---- The balloon.

void TutorialItem::BuildPopUp() {
  popUp->Rows.Clear();
  popUp->Buttons.Clear();
  popUp->Rows.Append(PanelRow());
  const ResourceRef<BitmapFont> font = DefaultFont();
  const Handle<TextInfo> line = TextInfo::CreateWithFont(std::u16string_view(), font, Point{}, kTextColour);
  popUp->Rows[0].Append(line);
  const WString text = gGame ? gGame->stringsInfo.GetText(tip.text.View()) : WString();
  const Handle<FormattedText> measured = FormattedText::CreateWrapped(text.View(), font, kMeasureWidth, true);
  line->Layout = FormattedText::CreateWrapped(text.View(), font, WrapWidth(measured->Height), true);
  if (TipsOn()) {
    const Handle<CheckBox> box = CheckBox::MakeSmall();
    box->SetText(gGame->stringsInfo.GetText("disable tips"));
    box->OnToggled = MethodCallback::Bind(selfIndex, &TutorialItem::OnTipsToggled);
    popUp->Buttons.Append(box);
  }
}

void TutorialItem::BuildRaisedPopUp() {
  // The qualified name matters: TutorialHudTip overrides BuildPopUp to call this method, so a
  // virtual call here would recurse without end.
  TutorialItem::BuildPopUp();
  popUp->layer = kRaisedPopUpLayer;
}

void TutorialItem::ShowPopUp(float step) { ShowPopUpNear(step, anchor, kPopUpOffsetY); }

void TutorialItem::ShowPopUpNear(float step, const Handle<GameObject>& against, float dy) {
  if (!anchor) return;
  if (step == kCreate) {
    Level* level = Level::Played();
    if (!level) return;
    popUp = PopUpWindow::CreateWithCloseButton();
    popUp->CloseButton->OnClick = MethodCallback::Bind(selfIndex, &TutorialItem::OnCloseClicked);
    level->AddObject(popUp);
    BuildPopUp();
    popUp->Open = 1;
  }
  if (!popUp) return;
  popUp->PlaceNear(against, 0.0f, dy);
  // Only the creating step is negative. Start is set to target and progress to 1 so that the new
  // balloon stands in place at once instead of gliding there; the brief update follows before the
  // row is centred.
  if (step < 0.0f) {
    for (AnimatedValue* v : {&popUp->AnimX, &popUp->AnimY, &popUp->AnimWidth, &popUp->AnimHeight}) {
      v->start = v->target;
      v->progress = 1.0f;
    }
    popUp->Update(kBuildStep);
  }
  if (!popUp->Rows.IsEmpty()) CenterControlsHorizontally(popUp->Rows[0], *popUp);
}

void TutorialItem::RemovePopUp() {
  if (Level* level = Level::Played()) level->RemoveObject(popUp);
  popUp = nullptr;
}

// ---- The cycle.

bool TutorialItem::ShouldEnd() const { return !open || (!TipsOn() && !tip.important); }

bool TutorialItem::FinishIfDone() {
  // The exact comparison works because StepCycle clamps visibility to 0. Nothing records that
  // onClosed was invoked, so another Update after this returned true would invoke it again.
  if (visibility != 0.0f || !ShouldEnd()) return false;
  open = 0;
  if (onClosed.IsBound()) onClosed.Invoke(HandleView{selfIndex});
  return true;
}

void TutorialItem::FinishNow() {
  open = 0;
  if (popUp) {
    popUp->Open = 0;
    RemovePopUp();
  }
  if (onClosed.IsBound()) onClosed.Invoke(HandleView{selfIndex});
}

void TutorialItem::StepCycle(float step) {
  // Tested before visibility moves, so the sound comes one step after the threshold is passed:
  // with steps of 0.1 s visibility reaches 0.3 in the first and the sound plays in the second.
  if (visibility > kOpenSoundAt && !openSoundPlayed) {
    openSoundPlayed = 1;
    if (const SecondRef<SoundEffect> effect = GetSound("dialogue_open")) {
      effect->PlayAt(anchor ? Point{anchor->x, anchor->y} : Point{}, false);
    }
  }
  visibility = std::clamp(visibility + (open ? kFadeSpeed : -kFadeSpeed) * step, 0.0f, 1.0f);
  if (popUp) {
    ShowPopUp(step);
    if (popUp) popUp->Open = open;
  } else if (visibility == 1.0f) {
    // If no balloon could be made, popUp stays empty and the next step at full visibility tries
    // again.
    ShowPopUp(kCreate);
    if (popUp) popUp->Open = 1;
  }
  shownTime += step;
  if (popUp && !popUp->Open && popUp->Appear == 0.0f) RemovePopUp();
}

// ---- Input.

bool TutorialItem::AnchorHovered() const {
  const Level* level = Level::Played();
  return anchor && level && level->hoveredObject.Get() == anchor.Get();
}

void TutorialItem::OnPress(const Point& p, int32_t button) {
  if (tip.type == TutorialTipType::Info) {
    Close();
  } else if (AnchorHovered()) {
    anchor->OnPress(p, button);
  }
}

void TutorialItem::OnRelease(const Point& p, int32_t button) {
  if (!AnchorHovered()) return;
  anchor->OnRelease(p, button);
  Close();
}

void TutorialItem::OnDoubleClick(const Point& p) {
  if (!AnchorHovered()) return;
  anchor->OnDoubleClick(p);
  Close();
}

// ---- Drawing helpers.

Color TutorialItem::Faded(float factor) const {
  // The fraction is cut off, so half visibility gives alpha 127.
  return Color{255, 255, 255, static_cast<uint8_t>(std::clamp(factor * visibility, 0.0f, 1.0f) * 255.0f)};
}

Color TutorialItem::Shade() const {
  return Color{0, 0, 0, static_cast<uint8_t>(std::clamp(visibility * kShadeShare, 0.0f, 1.0f) * 255.0f)};
}

}  // namespace Game
