#include "game/app/expirience_manager.h"

namespace Game {

void ExpirienceManager::LoadSheet(const SettingsWorkbook& settings) {
  points.Clear();
  const OdsSheet* sheet = settings.FindSheet("expirience", "no action earns experience");
  if (!sheet) return;
  const SheetReader reader(*sheet, settings.path, "expirience");
  for (int32_t row = 0; row < reader.RowCount(); ++row) {
    const String key = sheet->GetKey(row).Trim();
    if (key.IsEmpty()) continue;
    const int32_t value = reader.IntCell(row, 0, 0);
    if (points.Find(key)) reader.Fail(row, kMissingColumn, "the action is named twice");
    points.Insert(key, value);
  }
}

int32_t ExpirienceManager::PointsOf(std::string_view key) const {
  const int32_t* value = points.Find(key);
  return value ? *value : 0;
}

}  // namespace Game
