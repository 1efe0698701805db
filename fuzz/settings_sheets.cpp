// The settings load over an arbitrary "content.xml" given to both workbooks (the texts' and the
// settings'): the objects, levels, texts and experience tables it fills must hold together, and bad
// input ends in GameError only; the experience sheet never ends it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/quiet_log.h"
#include "game/app/game.h"
#include "runtime/error.h"
#include "runtime/goal_kind_names.h"

namespace {

Game::Game& TheGame() {
  static Handle<Game::Game> game = [] {
    Game::FillGoalKindNames();
    return Create<Game::Game>();
  }();
  Game::gGame = game.Get();
  return *game;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  Game::Game& game = TheGame();
  Game::SettingsWorkbook translation("data\\translation.ods");
  Game::SettingsWorkbook settings("data\\settings\\settings.ods");
  bool opened = false;
  bool finished = false;
  try {
    translation.OpenContent(data, size);
    settings.OpenContent(data, size);
    opened = true;
    game.ReadSettings(translation, settings);
    finished = true;
  } catch (const GameError&) {
    // A refused cell ends the load; the tables keep what was read before it.
  }
  if (!opened) return 0;
  // The experience sheet, read alone (the load may have ended before it), never throws: every key
  // it keeps is trimmed and not blank.
  game.experience->LoadSheet(settings);
  for (const auto& entry : game.experience->points) {
    Check(!entry.key.IsEmpty() && entry.key.Trim() == entry.key.View());
  }
  if (!finished) return 0;
  // A finished load: one record per row, every goal of it with prerequisites that are goal kinds.
  const OdsSheet* levels = settings.reader.FindSheet("levels");
  Check(game.levelsInfo.Count() == (levels ? levels->RowCount() : 0));
  for (const Game::LevelInfo& level : game.levelsInfo.levels) {
    Check(level.goals.Count() == Game::kGoalKindCount && !level.stale);
    for (const Game::GoalInfo& goal : level.goals) {
      Check(goal.target >= 0);
      for (const int32_t kind : goal.prerequisites) Check(kind >= 0 && kind < Game::kGoalKindCount);
    }
  }
  for (const auto& entry : game.stringsInfo.texts) {
    Check(!entry.key.IsEmpty() && !entry.value.stale);
    Check(game.stringsInfo.GetText(entry.key) == entry.value.text.View());
  }
  return 0;
}
