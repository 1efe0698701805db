#pragma once
// The profile dialogs of the main menu: Game::PlayerDialog, which lists the player profiles and
// lets the player confirm one as the current profile, delete one or make a new one, and
// Game::NewPlayerDialog, which asks for the name of a new profile. Both are modal dialogs over the
// main menu; their texts come from the strings sheet by key, their headers in
// "Data\Fonts\georgia.font", white.
//
//   PlayerDialog (305 x 515 at (359, 126))     NewPlayerDialog (500 x 240 at (262, 264))
//     header "profile header", y 20              header "new profile header", y 20
//     list of names, 200 x 200 at (52, 80)       name box, 350 x 40 at (75, 90)
//     "button new player"   centred, y 300       OK at x 40, Cancel right-aligned at 460,
//     "button delete"       each the previous      both with their bottoms at 220; a first
//     "button ok"           one's height + 10      profile's dialog has OK centred and
//     "button cancel"       lower                  no Cancel
//
// Profiles dialog. Its list is filled once when it is made (the current profile's name selected)
// and kept in step by its own handlers. OK (or Enter) makes the profile of the selected name
// current, saves, applies its volumes and its window mode (a different mode makes the dialog
// vanish at once and switches at the next frame), greets it and hides. Delete asks "message delete
// user" NAME "?" in a message box; yes removes the profile from the list and from the game and
// saves. Deleting the current profile makes the next one current (the previous one when it was the
// last); deleting the only one leaves a blank current profile that is in no list, and then only a
// new profile leads out. Cancel (or Escape) saves and hides: creations and deletions stay, and when
// a deletion changed the current profile, that profile's volumes and window mode take effect now.
// "New player" opens a new-profile dialog above it, while fewer than 8 names are listed.
//
// New-profile dialog. The name box takes up to 16 letters, digits, '_' and blanks, untrimmed (a
// name of blanks is a name). OK (or Enter) is refused for an empty name and for a name a profile
// has already (case counts: "ann" and "Ann" are two names); it adds the profile, makes it current
// with the window mode in force, saves, applies its volumes, greets it and hides. Made by the menu
// on a first run (firstProfile), it has no Cancel, Escape does nothing, and OK then opens the
// menu's mode dialog; made from the profiles dialog, the new name is appended to that dialog's list
// and selected. While it is shown every typed character goes to its name box.
//
// Both are hidden, never destroyed, when they close: they stay on the menu screen until it goes.

#include <cstdint>

#include "game/gui/button.h"
#include "game/gui/dialog.h"
#include "game/gui/list_view.h"
#include "game/gui/text_box.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

inline constexpr const char* kProfileDialogFont = "Data\\Fonts\\georgia.font";

class PlayerDialog final : public Dialog {
 public:
  static constexpr int32_t kMaximumProfiles = 8;  // "new player" stays disabled from this many names on

  PlayerDialog();
  ~PlayerDialog() override = default;

  static Handle<PlayerDialog> Create() { return ::Create<PlayerDialog>(); }

  void OnKeyDown(int32_t key, int32_t flags) override;
  void Update(float dt) override;

  // Enter confirms, Escape cancels; also the list's key callback.
  void HandleKey(int32_t key, int32_t flags);
  void OnNewPlayerButton(Handle<Button> button);
  void OnDeleteButton(Handle<Button> button);
  void OnOkButton(Handle<Button> button);
  void OnCancelButton(Handle<Button> button);
  void OnListSelection(Handle<ListView> list);
  void OnDeleteConfirmed(Handle<Button> button);
  void OnDeleteRefused(Handle<Button> button);

  Handle<ListView> list{};
  Handle<Button> newPlayerButton{};
  Handle<Button> okButton{};
  Handle<Button> cancelButton{};
  Handle<Button> deleteButton{};
  WString selectedName{};  // the name selected in the list; empty when none is

 private:
  // The current profile's volumes and window mode take effect.
  void ApplyCurrentProfile();

  bool currentChangedUnapplied_ = false;  // a deletion changed the current profile since the last OK
};

class NewPlayerDialog final : public Dialog {
 public:
  explicit NewPlayerDialog(bool firstProfile);
  ~NewPlayerDialog() override = default;

  static Handle<NewPlayerDialog> Create(bool firstProfile) { return ::Create<NewPlayerDialog>(firstProfile); }

  // Enter is OK, Escape Cancel (when there is one); also the name box's key callback.
  void OnKeyDown(int32_t key, int32_t flags) override;
  void Update(float dt) override;

  void OnOkButton(Handle<Button> button);
  void OnCancelButton(Handle<Button> button);

  Handle<Button> okButton{};
  Handle<Button> cancelButton{};  // empty in a first profile's dialog
  Handle<TextBox> nameBox{};

 private:
  // OK is enabled for a name that is not empty and no profile has.
  void EnableOk();
};

}  // namespace Game
