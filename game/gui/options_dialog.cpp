/*
 * Edits the current player's volumes, display mode and tips setting. The sliders and the
 * full-screen box act at once through their handlers, while the player's stored volumes stay
 * untouched until OnOk and so serve OnCancel as the values to restore. Show must run before the
 * dialog is used, because it loads the controls and records the display mode that OnCancel
 * compares with. The tips box is only read in OnOk.
 */
#include "game/gui/options_dialog.h"

#include <algorithm>

#include "engine/platform/sys_keys.h"
#include "engine/sound/sound_lib.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/app/video_mode.h"
#include "game/gui/label.h"
#include "presentation/game_sound.h"
#include "presentation/resource_caches.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr float kLeft = 254.5f;  // centred on the view: (1024 - 515) / 2
constexpr float kTop = 184.0f;
constexpr float kWidth = 515.0f;
constexpr float kHeight = 400.0f;
constexpr float kTitleTop = 30.0f;
constexpr float kRowGap = 20.0f;
constexpr float kSideInset = 45.0f;
constexpr float kButtonsGap = 40.0f;
constexpr float kButtonsInset = 90.0f;
constexpr int kEffectsGroup = 0;  // the sound library's groups
constexpr int kMusicGroup = 1;

float Nearest(float v) { return static_cast<float>(NearestPixel(v)); }

// Gives a null handle when there is no game, so callers need only test the handle; a valid one
// also proves that gGame is set.
Handle<Player> CurrentPlayer() { return gGame ? gGame->currentPlayer : Handle<Player>{}; }

// A NaN fails both comparisons and counts as out of range.
bool InUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }

// A sound group's volume and the sound manager's stored one together.
void SetEffectsVolume(float volume) {
  // With no manager there is no stored volume to keep in step, so the library's group is set
  // directly.
  if (gSoundManager) {
    gSoundManager->SetEffectsVolume(volume);
  } else {
    sndSetGroupVolume(volume, kEffectsGroup);
  }
}
void SetMusicVolume(float volume) {
  if (gSoundManager) {
    gSoundManager->SetMusicVolume(volume);
  } else {
    sndSetGroupVolume(volume, kMusicGroup);
  }
}

}  // namespace

OptionsDialog::OptionsDialog() {
  x = Nearest(kLeft);
  y = Nearest(kTop);
  width = kWidth;
  height = kHeight;
  const float W = width;
  const Handle<Player> player = CurrentPlayer();
  // The player's own volume wins, then the sound manager's, then a fixed default.
  const float effects = player ? player->effectsVolume : (gSoundManager ? gSoundManager->effectsVolume : 1.0f);
  const float music = player ? player->musicVolume : (gSoundManager ? gSoundManager->musicVolume : 0.5f);

  const Handle<Label> title = AddDialogTitle(*this, DialogText("button options"), kTitleTop);
  // A is the running top of the next row. A title 30 high gives 30 + 20 + 30 = 80.
  float A = title->height + kRowGap + kTitleTop;

  // A volume slider at the right and its label at the left, centred on it.
  const auto addVolume = [&](float value, const char* labelKey, void (OptionsDialog::*changed)(Handle<Slider>)) {
    // A is captured by reference, so each call moves it down by the taller of the two controls
    // plus the gap, and the order of the calls is the order of the rows. With A at 80, a slider 30
    // high and a label 24 high, the label lands at 83 and the next row at 130.
    const Handle<Slider> slider = Children.Add(Slider::Create(value));
    slider->SetPosition({Nearest(W - slider->width - kSideInset), Nearest(A)});
    slider->OnChange = MethodCallback::Bind(selfIndex, changed);
    const Handle<Label> label = Children.Add(Label::Create(DialogText(labelKey), Label::kBlack));
    label->SetPosition({kSideInset, Nearest((slider->height - label->height) * 0.5f + A)});
    A += std::max(label->height, slider->height) + kRowGap;
    return slider;
  };
  EffectsSlider = addVolume(effects, "options effects", &OptionsDialog::OnEffectsVolumeChanged);
  MusicSlider = addVolume(music, "options music", &OptionsDialog::OnMusicVolumeChanged);

  // Starts unchecked whatever the real mode is; Show sets it from the player.
  FullScreenBox = Children.Add(CheckBox::Create(0, DialogText("options fullscreen")));
  FullScreenBox->SetPosition({kSideInset, Nearest(A)});
  FullScreenBox->OnToggled = MethodCallback::Bind(selfIndex, &OptionsDialog::OnFullScreenToggled);
  A += FullScreenBox->height + kRowGap;

  TipsBox = Children.Add(CheckBox::Create(player && player->showTips ? 1 : 0, DialogText("options tips")));
  TipsBox->SetPosition({kSideInset, Nearest(A)});  // no callback: the setting waits for OK
  const float B = TipsBox->height + kButtonsGap + A;

  OkButton = Children.Add(CreateDialogButton());
  OkButton->Caption = DialogText("button ok");
  OkButton->SetPosition({kButtonsInset, Nearest(B)});
  OkButton->OnClick = MethodCallback::Bind(selfIndex, &OptionsDialog::OnOk);
  CancelButton = Children.Add(CreateDialogButton());
  CancelButton->Caption = DialogText("button cancel");
  CancelButton->SetPosition({W - CancelButton->width - kButtonsInset, Nearest(B)});
  CancelButton->OnClick = MethodCallback::Bind(selfIndex, &OptionsDialog::OnCancel);
  isModal = 1;
}

// Writes the controls' fields directly and calls none of the volume or display setters, so opening
// the dialog does not itself apply anything.
void OptionsDialog::Show() {
  Dialog::Show();
  const Handle<Player> player = CurrentPlayer();
  if (!player) return;
  if (InUnitRange(player->musicVolume)) MusicSlider->Value = player->musicVolume;
  if (InUnitRange(player->effectsVolume)) EffectsSlider->Value = player->effectsVolume;
  TipsBox->Checked = player->showTips ? 1 : 0;
  FullScreenBox->Checked = player->fullScreen ? 1 : 0;
  fullScreenAtShow_ = player->fullScreen;
}

void OptionsDialog::OnEffectsVolumeChanged(Handle<Slider> slider) {
  if (slider) SetEffectsVolume(slider->Value);
}

void OptionsDialog::OnMusicVolumeChanged(Handle<Slider> slider) {
  if (slider) SetMusicVolume(slider->Value);
}

void OptionsDialog::OnFullScreenToggled(Handle<CheckBox> box) {
  if (box) SetFullScreen(box->Checked != 0);
}

void OptionsDialog::OnOk(Handle<Button> button) {
  if (!button || !button->Enabled) return;
  if (const Handle<Player> player = CurrentPlayer()) {
    // Applied again although the sliders act live, because a value loaded by Show has not passed
    // through a change handler.
    SetMusicVolume(MusicSlider->Value);
    SetEffectsVolume(EffectsSlider->Value);
    const bool fullScreen = FullScreenBox->Checked != 0;
    // Compared with the profile's flag, not with fullScreenAtShow_: a toggle that the profile
    // already holds counts as no change, and the dialog then fades out normally.
    if (fullScreen != player->fullScreen) {
      Appear = 0.0f;  // vanish at once while the display mode changes
      player->fullScreen = fullScreen;
    }
    player->musicVolume = MusicSlider->Value;
    player->effectsVolume = EffectsSlider->Value;
    player->showTips = TipsBox->Checked != 0;
    gGame->SavePlayers();  // a failure is logged; the settings stay in memory for the next save
  }
  Hide();
}

void OptionsDialog::OnCancel(Handle<Button> button) {
  if (!button || !button->Enabled) return;
  if (const Handle<Player> player = CurrentPlayer()) {
    SetMusicVolume(player->musicVolume);
    SetEffectsVolume(player->effectsVolume);
    // Tests the mode actually in force. Shown windowed and toggled once, it differs and is
    // switched back; toggled twice, it matches and the display is left alone.
    if (gAppState->fullScreen != fullScreenAtShow_) {
      Appear = 0.0f;
      SetFullScreen(fullScreenAtShow_);
    }
  }
  Hide();
}

void OptionsDialog::OnKeyDown(int32_t key, int32_t) {
  if (key == vk::kReturn) OnOk(OkButton);
  if (key == vk::kEscape) OnCancel(CancelButton);
}

}  // namespace Game
