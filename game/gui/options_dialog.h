#pragma once
// Game::OptionsDialog: the current player's settings. A modal 515 x 400 dialog at (254, 184): the
// title "button options" in "Data\Fonts\georgia.font", white, centred at y 30; below it, 20 pixels
// apart, the effects and the music volume sliders (right edge 45 pixels inside, each with its black
// label "options effects" / "options music" at x 45, centred on it), the check boxes "options
// fullscreen" and "options tips" at x 45, and 40 pixels lower "button ok" (x 90) and "button
// cancel" (right edge 90 pixels inside). Rounding: floor, ceil above a half.
//
//   Handle<Game::OptionsDialog> options = Game::OptionsDialog::Create();  // made once by its menu
//   options->layer = 761;                      // the pause menu's: above the menu
//   screen->AddObject(options);
//   options->Show();                           // loads the controls from the current player
//
// Live changes: a slider sets its sound group's volume and the sound manager's stored volume at
// every step; the full-screen box switches the display mode (SetFullScreen) at every toggle. The
// tips box changes nothing before OK.
//
// OK (or Enter) applies the slider volumes and stores the four settings in the current player, then
// saves the profiles (a failed save keeps them in memory for the next one) and hides; when the
// stored full-screen flag changes the dialog vanishes at once (Appear 0) instead of fading while the
// mode changes. Cancel (or Escape) puts the player's volumes back and, when the display mode is no
// longer the one it was when the dialog was shown, switches it back (vanishing at once too), then
// hides. Show loads only volumes within 0..1 (other sliders keep their values). Disabled buttons do
// nothing. Without a current player Show loads nothing and OK and Cancel only hide.

#include <cstdint>

#include "game/gui/button.h"
#include "game/gui/check_box.h"
#include "game/gui/dialog.h"
#include "game/gui/slider.h"
#include "runtime/handle_table.h"

namespace Game {

class OptionsDialog : public Dialog {
 public:
  OptionsDialog();
  ~OptionsDialog() override = default;

  static Handle<OptionsDialog> Create() { return ::Create<OptionsDialog>(); }

  void Show() override;
  void OnKeyDown(int32_t key, int32_t flags) override;

  void OnOk(Handle<Button> button);
  void OnCancel(Handle<Button> button);
  void OnEffectsVolumeChanged(Handle<Slider> slider);
  void OnMusicVolumeChanged(Handle<Slider> slider);
  void OnFullScreenToggled(Handle<CheckBox> box);

  Handle<CheckBox> FullScreenBox{};
  Handle<CheckBox> TipsBox{};
  Handle<Slider> EffectsSlider{};
  Handle<Slider> MusicSlider{};
  Handle<Button> OkButton{};
  Handle<Button> CancelButton{};

 private:
  // The display mode the current player had when the dialog was shown: what Cancel goes back to
  // (the game stores every applied mode change in the profile at once, before OK).
  bool fullScreenAtShow_ = false;
};

}  // namespace Game
