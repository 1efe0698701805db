#pragma once
// Game::Map: the world map, the screen of ScreenId::Map (2000), reached from the main menu's play
// button and after a level or a story comic. It leads the player to the next level.
//
// Over the wide background "data\images\map\background" (x -171, layer -1, drawn from its own
// page, never through the runtime atlas) it shows one level point per open level of the current
// player's mode (rating 0 or more; -1 is locked): a dialog button captioned with the level number,
// in a column per chapter (the tutorial levels -3..-1, the four chapters of ten levels, the bonus
// levels 41..44). A point's index is its level slot (player.h): -3, -2, -1 are slots 0, 1, 2 and
// level n > 0 is slot n + 2; a locked slot has an empty handle.
//
// Selection. Pressing a point selects it (the point stays down, the others come up) and enables
// the start button. The map opens with the level the player should play next selected
// (InitialMapSlot): the last open slot before the first locked one, or a bonus level that has just
// opened. Two large menu buttons meet at the centre of the bottom edge:
// - "return to main menu" (left of x 512) asks for the main menu (1000);
// - "map start" (right of x 512) stores the selected slot as the mode's lastSelectedSlot; for
//   level -3 asks for story comic 1 (3001) and marks comic 1 unlocked, for -2 comic 2 (3002) and
//   comic 2; for any other level asks for its briefing (screen id = the level number); then saves
//   the profiles.
// Where the player last chose is only written here: the map always opens on InitialMapSlot.
//
// Without a current player the map shows no point and the start button stays disabled. A missing
// picture or button template throws GameError from the constructor (the screen switch then goes
// to the main menu).

#include <cstdint>
#include <span>

#include "game/app/game_screen.h"
#include "game/app/player.h"
#include "game/gui/button.h"
#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

namespace Game {

inline constexpr const char* kMapBackground = "data\\images\\map\\background";

// The level number of a slot: slots 0..2 are -3..-1, slot s from 3 on is level s - 2.
constexpr int32_t LevelForMapSlot(int32_t slot) { return slot < 3 ? slot - 3 : slot - 2; }

// The slot the map selects when it opens, from the ratings of the kLevelSlotCount slots. With Y the
// slot before the first locked one: bonus level 41, 42 or 43 while it is open and not completed
// when Y is the newest open level of its chapter (slots 13, 23, 33), else Y; level 40 (slot 42)
// when Y is 42 or beyond and level 40 is still to be played; with nothing locked, bonus 44 (slot
// 46) while it waits to be played, else level 40.
int32_t InitialMapSlot(std::span<const int32_t> ratings);

// Where the point of a slot stands: a column per chapter from x 32, 162 apart; a row per level of
// the column from y 100, 54 apart.
Point MapPointPosition(int32_t slot);

class Map final : public GameScreen {
 public:
  static constexpr int32_t kPointLayer = 3;
  static constexpr int32_t kButtonLayer = 10;
  static constexpr float kBackgroundLeft = -171.0f;

  Map();
  ~Map() override = default;

  // A point's press: selects it and enables the start button.
  void SelectPoint(Handle<Button> point);
  // Button handlers (see the header comment).
  void OnStartButton(Handle<Button> button);
  void OnBackButton(Handle<Button> button);
  // The main menu asked for by a screen's button (the map's back button, the scores screen's).
  static void OnMainMenuButton(Handle<Button> button);

  Handle<Button> backButton{};
  Handle<Button> startButton{};
  Array<Handle<Button>> points{};  // by level slot; empty for a locked level
  int32_t selectedLevel{};         // the level of the selected point

 private:
  void AddBackground();
  void AddPoints(const PlayerStats& stats);
  Handle<Button> AddMenuButton(const char* captionKey, void (Map::*handler)(Handle<Button>), float left);
};

}  // namespace Game
