/*
 * Turns a settings sheet into a table of points per action key, then credits those points as
 * actions happen. Crediting and lookup only read the table, so nothing is earned before a load.
 */
#include "game/app/expirience_manager.h"

#include "game/app/game.h"
#include "game/app/player.h"
#include "runtime/geometry.h"

namespace Game {

void ExpirienceManager::LoadSheet(const SettingsWorkbook& settings) {
  // Rows whose key is already in the table are passed over, so without this a second load would
  // keep the old points.
  points.Clear();
  if (const OdsSheet* sheet = settings.FindSheet("expirience", "no action earns experience")) {
    ReadSheet(SheetReader(*sheet, settings.path, "expirience"));
  }
}

void ExpirienceManager::ReadSheet(const SheetReader& sheet) {
  constexpr int32_t kPointsCell = 0;
  sheet.LogRepeatedRows("the first row's points stay");
  for (int32_t row = 0; row < sheet.RowCount(); ++row) {
    const String key = sheet.Sheet().GetKey(row).Trim();
    if (key.IsEmpty()) continue;
    // Cells count from the one right of the name, so a count of 0 means no points cell.
    if (sheet.CellCount(row) <= kPointsCell) {
      sheet.LogFault(row, kMissingColumn, "the action has no points cell; it earns nothing");
      continue;
    }
    if (points.Find(key)) continue;  // told above
    int32_t value = 0;
    if (!sheet.TryIntCell(row, kPointsCell, 0, value)) {
      sheet.LogFault(row, kPointsCell, sheet.NotAnInteger(row, kPointsCell) + "; the action earns nothing");
      continue;
    }
    points.Insert(key, value);
  }
}

void ExpirienceManager::AddExperience(std::string_view key) {
  const int32_t* value = points.Find(key);
  if (!value) return;
  if (gGame && gGame->currentPlayer) {
    int32_t& experience = gGame->currentPlayer->GetCurrentStats()->experiencePoints;
    // Near the top the sum sticks: 2147483640 plus 10 gives 2147483647.
    experience = AddClamped(experience, *value);
  }
  total = AddClamped(total, *value);
  levelTotal = AddClamped(levelTotal, *value);
}

int32_t ExpirienceManager::PointsOf(std::string_view key) const {
  const int32_t* value = points.Find(key);
  return value ? *value : 0;
}

}  // namespace Game
