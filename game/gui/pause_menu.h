#pragma once
// Game::PauseMenu: the menu that interrupts a level. Over the dimmed level, under the game's crest
// "data\images\gui\logo\main_menu_logo" (centred, 50 pixels lower than its box's top), a dialog
// window drawn in (337, 250, 350 x 400) holds four large animated buttons, "pause continue",
// "pause restart", "pause options" and "pause map", centred from y 330 down 15 pixels apart, their
// captions in "Data\Fonts\myriadpro24regular05.font" in (90, 27, 4).
//
//   Handle<Game::PauseMenu> menu = Game::PauseMenu::Create();   // once per level, by its display
//   levelScreen->AddObject(menu);
//   menu->Show();        // pauses the level and its sounds; the buttons pop in one after another
//
// The menu covers the whole logical screen (0, 0, 1024 x 768) at layer 760 and is modal, so the
// screen hands it every press. Show pauses the game's level screen (only what updates while paused,
// such as the menu's buttons, still moves), pauses the ambient loop and holds the level objects'
// looping sounds; Hide undoes all three. The buttons pop in (and out) with delays 0, 0.1, 0.2 and
// 0.4. Show on a shown menu and Hide on a hidden one change nothing.
//
// Continue and Escape hide the menu. Restart and map ask first, in a message box at layer 800
// ("message accept restart", "message exit to map"): a confirmed restart asks for the level's own
// screen (100 + its number) with the menu still shown; a confirmed map hides the menu and asks for
// the world map (2000); both restart the held sounds. Options opens the options dialog (made at
// the first use, layer 761). While a box or the options are open IsSubDialogOpen holds, so that the
// game's Escape goes to them. A missing picture or font throws GameError from the constructor.

#include <cstdint>

#include "game/gui/animated_button.h"
#include "game/gui/dialog.h"
#include "game/gui/options_dialog.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

namespace Game {

class PauseMenu : public Dialog {
 public:
  static constexpr int32_t kLayer = 760;
  static constexpr int32_t kSubDialogLayer = 800;  // the confirmations

  PauseMenu();
  ~PauseMenu() override = default;

  static Handle<PauseMenu> Create() { return ::Create<PauseMenu>(); }

  void Show() override;
  void Hide() override;
  void OnKeyDown(int32_t key, int32_t flags) override;
  void Draw(QuadBatcher& batcher) override;

  // Whether the focused object is a message box or the options dialog is open.
  bool IsSubDialogOpen() const;

  void OnContinue(Handle<Button> button);
  void OnRestart(Handle<Button> button);
  void OnOptions(Handle<Button> button);
  void OnMap(Handle<Button> button);
  // The confirmations' yes (called with the box's yes button).
  void OnRestartConfirmed(Handle<Button> button);
  void OnMapConfirmed(Handle<Button> button);

  Handle<AnimatedButton> ContinueButton{};
  Handle<AnimatedButton> RestartButton{};
  Handle<AnimatedButton> OptionsButton{};
  Handle<AnimatedButton> MapButton{};
  Handle<OptionsDialog> Options{};  // made at the first press of options
  Handle<Animation> Logo{};

 private:
  // Each button appears (or vanishes) after its delay.
  void SetButtonsAppearing(uint8_t appearing);
  // A yes/no box with that text over the menu, its yes bound to `confirmed`.
  void Ask(const char* textKey, void (PauseMenu::*confirmed)(Handle<Button>));
};

}  // namespace Game
