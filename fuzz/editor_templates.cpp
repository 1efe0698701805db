// Template and layout files through the editor registry: any bytes, read as the binary form when
// they start with "BIN", else as XML text. Bad input ends in GameError with the records read before
// it kept, never in a crash or a leak; then every name read is asked for again as another class,
// which replaces (and retires) the record.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/quiet_log.h"
#include "game/templates/editor_registry.h"
#include "game/templates/level_editor.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  Game::EditorRegistry registry;
  try {
    Game::EditorsXmlReader reader;
    reader.LoadMemory(data, size, "fuzz");
    registry.ReadRecords(reader);
  } catch (const GameError&) {
  }
  std::vector<String> names;
  for (const auto& entry : registry.nameMap) names.push_back(entry.key);
  for (const String& name : names) {
    if (Game::LevelEditor* layout = registry.GetOrCreate<Game::LevelEditor>(name)) {
      for (const auto& placement : layout->placements) {
        if (placement->objectTemplate) (void)placement->objectTemplate->blockedPoints.Count();
      }
    }
    (void)registry.GetOrCreate<Game::TreeEditor>(name);
  }
  return 0;
}
