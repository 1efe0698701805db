#pragma once
// Game::ScoresDialog: the high-score table of the main menu. It ranks the player profiles by the
// experience each has gained in one game mode and shows the ten best as rows of name and
// experience; two arrows step through the modes relax, normal and hardcore. It reads no file of
// its own: the rows come from the game's profiles (players.xml).
//
//   565 x 485 at (229, 141), modal
//     header "scores header", georgia, white, centred, y 20
//     the mode's title, in the menu captions' font and colour, centred, y 85, between the arrows:
//       the left one at (75, 80), the right one (its pictures mirrored) 75 from the right side
//     the list field (50, 135, 475 x 275): ten rows from 15 below its top, each the taller of its
//       two labels high; names 15 inside its left side, experience 15 inside its right side
//     OK, y 430
// Centred means Round((565 - width) / 2), halves down (a 301 wide header stands at 132, and so
// does a 300 wide one); OK alone stands at Round(565 - width) / 2.
//
// Modes. The dialog opens on the current profile's selected mode; without a current profile, or
// with a mode outside 0..2, on normal. Left is disabled on relax, right on hardcore. A mode change
// shows its title at once (the others hidden at once) and fills the rows again: the profiles
// sorted by that mode's experience, most first (equal ones in no defined order), a row per
// profile for the first ten, "-" in both columns for the rows left over. The ten row labels are
// made once; a fill only sets their texts and places.
//
// The main menu makes the dialog at the first press of its scores button and shows it again, as it
// was left, at every later one: its mode stays, and its rows are not filled again on showing, even
// when the profiles changed meanwhile. OK, Enter or Escape hide it (keys only while OK is
// enabled); it stays on the menu screen until the menu goes.
//
// A missing picture, font or button template throws GameError from the constructor.

#include <cstdint>

#include "game/app/player.h"
#include "game/gui/button.h"
#include "game/gui/dialog.h"
#include "game/gui/label.h"
#include "game/gui/list_view.h"
#include "presentation/quad_batcher.h"
#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

namespace Game {

inline constexpr const char* kSideButtonFolder = "data\\images\\gui\\side_button";

class ScoresDialog final : public Dialog {
 public:
  static constexpr QuadRect kRect{229.0f, 141.0f, 565.0f, 485.0f};
  static constexpr QuadRect kListRect{50.0f, 135.0f, 475.0f, 275.0f};
  static constexpr int32_t kRowCount = 10;

  ScoresDialog();
  ~ScoresDialog() override = default;

  static Handle<ScoresDialog> Create() { return ::Create<ScoresDialog>(); }
  // An arrow from "data\images\gui\side_button"; with flipX its pictures are mirrored.
  static Handle<Button> MakeSideButton(uint8_t toggle, uint8_t flipX);

  // Where a child of that width stands to be centred in the dialog: Round((565 - width) / 2).
  static float CentredLeft(float width);

  // Enter (13) and Escape (27) hide the dialog while OK is enabled.
  void OnKeyDown(int32_t key, int32_t flags) override;
  // The list field under the rows.
  void DrawUnderChildren(QuadBatcher& batcher) override;

  // Shows mode m (0..2: title, arrows, rows); any other value changes nothing but fills the rows
  // again.
  void SetMode(int32_t m);
  // The ten rows for `mode`.
  void FillList();

  void OnNextMode(Handle<Button> button);
  void OnPreviousMode(Handle<Button> button);
  void OnOkButton(Handle<Button> button);

  FieldFrame field{};  // the three pieces of the list field (text_field_corner, _border, _background)
  FixedArray<Handle<Label>> nameLabels{};   // kRowCount
  FixedArray<Handle<Label>> scoreLabels{};  // kRowCount
  Handle<Button> nextButton{};              // the right arrow
  Handle<Button> previousButton{};          // the left arrow
  Handle<Label> headerLabel{};
  Handle<Label> modeLabels[kGameModeCount]{};  // relax, normal, hardcore
  QuadRect listRect{};                         // relative to the dialog
  int32_t mode{};                              // the GameMode on show
  Handle<Button> okButton{};

 private:
  // Row i's two labels at their places in the list, from the running offset, which moves below
  // the taller of them.
  void PlaceRow(int32_t i, float& offset);
};

}  // namespace Game
