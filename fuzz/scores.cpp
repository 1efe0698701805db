// The scores file: any bytes as "scores.xml", binary or text. A document is read into its two
// tables or refused whole, never a crash or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/quiet_log.h"
#include "game/frontend/scores_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  Game::ScoresTables tables;
  if (!Game::ReadScoresDocument(data, size, "fuzz", tables)) {
    if (!tables.normal.IsEmpty() || !tables.relax.IsEmpty()) std::abort();  // refused whole
  }
  return 0;
}
