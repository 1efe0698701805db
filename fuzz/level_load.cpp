// A level as a whole: its layout file, its metadata file and its walk map from one input, loaded
// into a level of the sample tree through the game's own screen switch (fuzz/game_fuzz.h: the
// files are read as a run's first level reads them) and played a few hundred fixed steps. The input: one byte, the level's number (signed), then the sizes of the layout and
// of the metadata (32-bit little endian), then the three files one after the other (the walk map
// is the rest). A level that cannot be loaded is refused with a line naming the level and the
// reason (the game then asks for the world map); never a crash, a hang or memory kept from one
// input to the next.
#include <cstddef>
#include <cstdint>

#include "fuzz/game_fuzz.h"
#include "game/level/level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static game_fuzz::GameRun run;
  if (size > (1u << 22)) return 0;
  const std::optional<game_fuzz::Parts> parts = game_fuzz::SplitInput(data, size, 3);
  if (!parts) return 0;
  const int32_t number = static_cast<int8_t>(parts->selector);
  const Game::Level::Files files = Game::Level::FileNames(number);
  run.Put(files.level.View(), parts->part[0]);
  run.Put(files.metadata.View(), parts->part[1]);
  run.Put(files.walkMap.View(), parts->part[2]);
  if (run.Start() && run.SwitchTo(Game::ScreenId::LevelScreenBase + number, Game::ScreenKind::Level)) {
    run.Step(30);  // 300 fixed steps
  }
  run.LeaveScreen();
  run.PutBack();
  return 0;
}
