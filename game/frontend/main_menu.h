#pragma once
// Game::MainMenu: the screen of ScreenId::MainMenu (1000), shown after the start screen, from the
// world map's back button and after a comic replayed from the menu.
//
// It shows the wide background "data\images\mainmenu\main_menu" from x -171 (so a 1366-pixel
// picture fills a wide screen), the crest "data\images\gui\logo\main_menu_logo" centred at the
// top, the framed window of the dialogs (dialog_window.h) about (337, 200, 350 x 540) with its
// light and nothing dimmed behind, on it a column of six large menu buttons centred from y 280
// down, each the previous one's height + 10 lower (play, profiles, mode, options, scores, exit),
// and at y 708 the greeting: the text of "hello player", a space and the current player's name,
// centred; a single space without a player.
//
// Play is enabled exactly while the game has a current player; it asks for the world map (2000)
// and empties the game's mainMenu. Profiles opens the profiles dialog (player_dialog.h), made at
// the first press and shown again, as it was left, at every later one; so do Mode (the difficulty
// of the current profile, mode_dialog.h), Options (options_dialog.h) and Scores, with the
// high-score table of the profiles (scores_dialog.h). Exit asks first: a yes/no box with the text
// of "message accept exit" on layer 800, whose yes asks for the quit screen (9999) and whose no
// leaves the menu as it was. While the menu is built the game's mainMenu names it, so that the
// profile dialogs reach its greeting and its comics.
//
// First run: while the game has no current player, the menu's first update opens a new-profile
// dialog that has no Cancel, once per menu, and the typing goes to its name box.
//
// Comics: RebuildComicsObjects puts one picture per comic of the current player's mode on the
// menu (menu_comics_object.h), in place of those it showed before: locked for a comic not reached,
// revealed for one reached since the menu last showed it (which it marks as shown), unlocked
// otherwise; with its flag set it saves the profiles (the menu does so when it is built).
//
// A missing picture, font or button template throws GameError from the constructor (the screen
// switch then goes elsewhere).

#include <cstdint>

#include "game/app/game_screen.h"
#include "game/frontend/player_dialog.h"
#include "game/frontend/scores_dialog.h"
#include "game/gui/button.h"
#include "game/gui/dialog_window.h"
#include "game/gui/label.h"
#include "game/gui/mode_dialog.h"
#include "game/gui/options_dialog.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

namespace Game {

class MainMenu : public GameScreen {
 public:
  static constexpr float kButtonTop = 280.0f;
  static constexpr float kButtonSpacing = 10.0f;
  static constexpr float kGreetingTop = 708.0f;
  static constexpr float kBackgroundLeft = -171.0f;
  static constexpr QuadRect kFrame{337.0f, 200.0f, 350.0f, 540.0f};  // the window about the buttons
  static constexpr int32_t kExitBoxLayer = 800;

  MainMenu();
  ~MainMenu() override = default;

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // See the header comment; nothing without a current player.
  void RebuildComicsObjects(bool save);
  // The greeting for the current profile (a single space without one), centred at y 708.
  void UpdateGreeting();
  // The difficulty-mode dialog (made at the first call), focused and shown; its OK rebuilds the
  // comics for the chosen mode.
  void ShowModeDialog();
  void ShowModeDialog(Handle<Button>) { ShowModeDialog(); }  // the mode button's
  void OnModeChosen(Handle<ModeDialog> dialog);

  // Button handlers.
  void OnPlayButton(Handle<Button> button);
  void OnProfilesButton(Handle<Button> button);
  void OnOptionsButton(Handle<Button> button);
  void OnScoresButton(Handle<Button> button);
  void OnExitButton(Handle<Button> button);
  // The exit box's yes: the quit screen.
  void OnExitConfirmed(Handle<Button> button);

  Handle<Label> greeting{};
  Handle<Animation> background{};
  Handle<Button> playButton{};
  Handle<PlayerDialog> profilesDialog{};      // made at the first press of the profiles button
  Handle<ScoresDialog> scoresDialog{};        // made at the first press of the scores button
  Handle<NewPlayerDialog> newPlayerDialog{};  // a first run's, made at most once per menu
  Handle<ModeDialog> modeDialog{};            // made at the first ShowModeDialog
  Handle<OptionsDialog> optionsDialog{};      // made at the first press of the options button
  WindowPieces frame{};                       // the window about the buttons

 private:
  // A large menu button with that caption and handler, centred at the running top, on the screen;
  // the running top moves below it.
  Handle<Button> AddMenuButton(const char* captionKey, void (MainMenu::*handler)(Handle<Button>), float& top);
  // Makes the dialog of that field at its first call and puts it on the screen; then, every time,
  // gives it the focus and shows it.
  template <class D>
  void ShowMenuDialog(Handle<D>& dialog);
};

}  // namespace Game
