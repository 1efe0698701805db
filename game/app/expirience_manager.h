#pragma once
// Game::ExpirienceManager: experience points for what the player does on a level: building,
// upgrading and demolishing buildings, collecting and gathering resources, repairing crossings,
// removing obstacles, completing goals and levels. The game object makes the one manager; the
// settings load fills its table of points per action key ("action_build_house1",
// "event_goal_completed", ...) from the sheet "expirience" of "data\settings\settings.ods".
//
// The sheet: each row is one action. Its name, blanks around it dropped, is the key (a row whose
// name is blank is skipped); the first cell right of it holds the points, an integer cell (empty
// gives 0). The sheet never stops the start-up: a row whose key came before is skipped, with one
// error line for each such key naming its rows (the first row of a key keeps its points); a row
// without a points cell (a header that names no column) or with a cell that is no integer
// ("12a") is skipped with one error line naming the row. Without the sheet the table stays empty
// and no action earns anything.
//
// AddExperience(key) looks the key up exactly (case counts; an unknown key earns nothing) and adds
// its points to the experience of the current profile in its selected mode (saved in
// "players.xml"), to `total` and to `levelTotal`; the level-completed dialog shows the totals.
// Sums stop at the ends of the 32-bit range.

#include <cstdint>
#include <string_view>

#include "game/app/settings_sheet.h"
#include "runtime/containers.h"
#include "runtime/handle_table.h"

namespace Game {

class ExpirienceManager : public BaseClass {
 public:
  // Empties the table, then reads the sheet "expirience" of the settings workbook.
  void LoadSheet(const SettingsWorkbook& settings);
  // Reads the rows of an "expirience" sheet into the table.
  void ReadSheet(const SheetReader& sheet);
  // Credits the points of an action key, as the header says. Without a current profile only the
  // totals grow.
  void AddExperience(std::string_view key);
  // The points of an action key; 0 for a key that the sheet lacks.
  int32_t PointsOf(std::string_view key) const;

  int32_t total{};       // points credited since the game started
  int32_t levelTotal{};  // points credited since the current level was loaded (the level loader clears it)
  StringMap<int32_t> points;  // action key -> points, no key twice
};

}  // namespace Game
