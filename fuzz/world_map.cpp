// The world map's layout: any bytes as "Data\settings\Levels\map.bin" (the layout's placements,
// the level points' records, attractions, decorations, particle effects), read as a run's first
// map reads it (fuzz/game_fuzz.h) when the map screen is built for a player who has won the
// tutorial and the first chapter, then drawn into the recording device. A file that cannot be
// read whole keeps what was read before the fault, with one log line; an object that cannot be
// made is left out with one. Never a crash, a hang or memory kept from one input to the next.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/game_fuzz.h"

namespace {

// Ann has won the tutorial and the first chapter: the map shows open and completed points, and
// the attractions of those levels coloured.
std::string Players() {
  std::string stats = "<normalstats lastselectedlevelindex=\"5\"";
  for (int slot = 0; slot <= 12; ++slot) {
    stats += " level_rating_" + std::to_string(slot) + "=\"" + std::to_string(slot % 3 + 1) + "\"";
  }
  return "<players currentplayer=\"Ann\"><player name=\"Ann\">" + stats + " level_rating_13=\"0\"/></player></players>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static game_fuzz::GameRun run;
  static const std::string players = Players();
  if (size > (1u << 22)) return 0;
  static const bool started = (game_fuzz::GameRun::PutUserFile("players.xml", players), run.Start());
  if (!started) return 0;
  run.Put("Data\\settings\\Levels\\map.bin", std::string_view(reinterpret_cast<const char*>(data), size));
  if (run.SwitchTo(Game::ScreenId::Map, Game::ScreenKind::Map)) run.Step(1);
  run.LeaveScreen();
  run.PutBack();
  return 0;
}
