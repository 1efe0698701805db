#pragma once
// Game::ModeDialog: the main menu's choice of the current profile's difficulty mode. A modal
// 600 x 300 dialog at (212, 234) with three big check boxes that act as one radio group, "mode
// relax", "mode normal" and "mode hardcore" at x 50 and y 50, 100 and 150, each followed by its
// description in a black label ("<mode> <description ... mode>") centred on its box, and "button
// ok" (x 50) and "button cancel" (right edge at 550) 75 pixels below the last box. Last comes its
// title on the frame's top band, like the other dialogs of the menu: the text of "button mode" (the
// menu's name for this choice), white, centred, its top at 20.
//
//   Handle<Game::ModeDialog> modes = Game::ModeDialog::Create();   // made once by the main menu
//   screen->AddObject(modes);
//   modes->Show();          // checks the box of the profile's mode; takes the focus
//
// Radio group: a click on an unchecked box checks it alone (SelectMode); a click on the checked one
// checks it again (KeepChecked), so the choice never becomes empty. The relax description wraps at
// 400 pixels, the two others at the width the relax one took.
//
// OK (or Enter) writes the checked mode into the current profile (a mode outside 0..2 with no box
// checked stays as it was), calls OnModeChosen (the main menu rebuilds its comics for the mode)
// and saves the profiles; Cancel
// (or Escape) leaves the profile alone. Both hide the dialog and do nothing while their button is
// disabled. Without a current player the dialog checks nothing and OK only hides. A missing
// template or font throws GameError from the constructor.

#include <cstdint>

#include "game/gui/button.h"
#include "game/gui/check_box.h"
#include "game/gui/dialog.h"
#include "game/gui/label.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"

namespace Game {

class ModeDialog : public Dialog {
 public:
  ModeDialog();
  ~ModeDialog() override = default;

  static Handle<ModeDialog> Create() { return ::Create<ModeDialog>(); }

  void Show() override;
  void OnKeyDown(int32_t key, int32_t flags) override;

  // Checks only that box.
  void SelectMode(Handle<CheckBox> box);
  // Checks the box again when a click cleared it.
  void KeepChecked(Handle<CheckBox> box);
  void OnOk(Handle<Button> button);
  void OnCancel(Handle<Button> button);

  Handle<CheckBox> NormalBox{};
  Handle<CheckBox> RelaxBox{};
  Handle<CheckBox> HardcoreBox{};
  Handle<Label> NormalLabel{};
  Handle<Label> RelaxLabel{};
  Handle<Label> HardcoreLabel{};
  Handle<Button> OkButton{};
  Handle<Button> CancelButton{};
  MethodCallback OnModeChosen{};  // (Handle<ModeDialog>) after OK wrote the mode, before the save

 private:
  // Checks the box of the current profile's mode; none for a mode outside 0..2 or no profile.
  void SelectCurrentMode();
};

}  // namespace Game
