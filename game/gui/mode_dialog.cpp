/*
 * Lets the player pick one of three modes, with the pending choice held only in the check boxes'
 * Checked flags. The constructor builds the rows from one table and wires the boxes to SelectMode
 * and KeepChecked, which keep them exclusive. Show reads the profile's mode back into the boxes,
 * so a choice abandoned by Cancel is gone at the next opening. OnOk is the one place that copies
 * the flags to the player.
 */
#include "game/gui/mode_dialog.h"

#include "engine/platform/sys_keys.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr QuadRect kRect{212.0f, 234.0f, 600.0f, 300.0f};
constexpr float kBoxLeft = 50.0f;
constexpr float kBoxTop = 50.0f;
constexpr float kBoxSpacing = 50.0f;
constexpr int32_t kRelaxWrap = 400;
constexpr float kLabelGap = 100.0f;      // the labels start this far right of the relax box's width
constexpr float kButtonsBelow = 75.0f;   // below the hardcore box's top
constexpr float kButtonsInset = 50.0f;
constexpr float kTitleTop = 20.0f;  // on the frame's top band, as the menu's other dialogs' titles

}  // namespace

ModeDialog::ModeDialog() {
  x = kRect.x;
  y = kRect.y;
  width = kRect.width;
  height = kRect.height;

  // Each entry points at the members to fill, so one loop creates a row and stores its handles.
  // Relax must stay first: its label's width becomes the wrap width of the rows after it.
  struct Mode {
    Handle<CheckBox>* box;
    Handle<Label>* label;
    const char* name;
    const char* description;
  };
  const Mode modes[] = {{&RelaxBox, &RelaxLabel, "mode relax", "description relax mode"},
                        {&NormalBox, &NormalLabel, "mode normal", "description normal mode"},
                        {&HardcoreBox, &HardcoreLabel, "mode hardcore", "description hardcore mode"}};
  float top = kBoxTop;
  int32_t wrap = kRelaxWrap;
  for (const Mode& mode : modes) {
    const Handle<CheckBox> box = Children.Add(::Create<CheckBox>(String(kBigCheckBoxFolder)));
    box->SetText(DialogText(mode.name));
    box->SetPosition({kBoxLeft, top});
    box->OnChecked = MethodCallback::Bind(selfIndex, &ModeDialog::SelectMode);
    box->OnToggled = MethodCallback::Bind(selfIndex, &ModeDialog::KeepChecked);
    *mode.box = box;

    const Handle<Label> label = Children.Add(Label::Create(WString(), Label::kBlack));
    label->SetText(DialogText(mode.name) + u" " + DialogText(mode.description), wrap);
    if (mode.box == &RelaxBox) wrap = static_cast<int32_t>(label->width);
    *mode.label = label;
    top += kBoxSpacing;
  }
  // A second pass, because every label's x depends on RelaxBox's width and its y on both final
  // heights. A box 40 high at y 100 with a label 24 high gives (40 - 24) * 0.5 + 100 = 108.
  for (const Mode& mode : modes) {
    const CheckBox& box = **mode.box;
    Label& label = **mode.label;
    label.SetPosition({RelaxBox->width + kLabelGap, (box.height - label.height) * 0.5f + box.y});
  }

  const float buttonsTop = HardcoreBox->y + kButtonsBelow;
  OkButton = Children.Add(CreateDialogButton());
  OkButton->Caption = DialogText("button ok");
  OkButton->OnClick = MethodCallback::Bind(selfIndex, &ModeDialog::OnOk);
  OkButton->SetPosition({kButtonsInset, buttonsTop});
  CancelButton = Children.Add(CreateDialogButton());
  CancelButton->Caption = DialogText("button cancel");
  CancelButton->OnClick = MethodCallback::Bind(selfIndex, &ModeDialog::OnCancel);
  CancelButton->SetPosition({width - kButtonsInset - CancelButton->width, buttonsTop});
  AddDialogTitle(*this, DialogText("button mode"), kTitleTop);
  isModal = 1;
  // Must follow the loops above, since SelectMode dereferences all three box handles without
  // testing them.
  SelectCurrentMode();
}

// Without a player, or with a mode that matches no case, the boxes keep the state they had.
void ModeDialog::SelectCurrentMode() {
  const Handle<Player> player = gGame ? gGame->currentPlayer : Handle<Player>{};
  if (!player) return;
  switch (player->selectedMode) {
    case GameMode::Relax: SelectMode(RelaxBox); break;
    case GameMode::Normal: SelectMode(NormalBox); break;
    case GameMode::Hardcore: SelectMode(HardcoreBox); break;
  }
}

void ModeDialog::Show() {
  Dialog::Show();
  SelectCurrentMode();
}

// Clearing all three before setting one keeps at most one box checked; a null handle leaves none
// checked.
void ModeDialog::SelectMode(Handle<CheckBox> box) {
  RelaxBox->Checked = NormalBox->Checked = HardcoreBox->Checked = 0;
  if (box) box->Checked = 1;
}

void ModeDialog::KeepChecked(Handle<CheckBox> box) {
  if (box && !box->Checked) box->Checked = 1;
}

void ModeDialog::OnOk(Handle<Button> button) {
  if (!button || !button->Enabled) return;
  if (const Handle<Player> player = gGame ? gGame->currentPlayer : Handle<Player>{}) {
    if (RelaxBox->Checked) {
      player->selectedMode = GameMode::Relax;
    } else if (NormalBox->Checked) {
      player->selectedMode = GameMode::Normal;
    } else if (HardcoreBox->Checked) {
      player->selectedMode = GameMode::Hardcore;
    }
    // Runs before the save and after the mode is written, so the callback already sees the new
    // mode in the profile.
    OnModeChosen.Invoke(HandleView(selfIndex));
    gGame->SavePlayers();
  }
  Hide();
}

void ModeDialog::OnCancel(Handle<Button> button) {
  if (button && button->Enabled) Hide();
}

void ModeDialog::OnKeyDown(int32_t key, int32_t) {
  if (key == vk::kReturn) OnOk(OkButton);
  if (key == vk::kEscape) OnCancel(CancelButton);
}

}  // namespace Game
