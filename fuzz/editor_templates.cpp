// Template and layout files through the editor registry: any bytes, read as the binary form when
// they start with "BIN", else as XML text. Bad input ends in GameError with the records read before
// it kept, never in a crash or a leak. What was read is written back, read again and written once
// more: the two documents must be the same (a record the writer refuses, for a zero byte in a
// text, is the one failure allowed). Then every name read is asked for again as another class,
// which replaces (and retires) the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/xml_bin_writer.h"
#include "fuzz/quiet_log.h"
#include "game/templates/editor_registry.h"
#include "game/templates/editors_xml_writer.h"
#include "game/templates/level_editor.h"
#include "runtime/error.h"

namespace {

std::vector<uint8_t> Saved(const Game::EditorRegistry& registry) {
  std::vector<Game::NamedRecord> records;
  for (const auto& entry : registry.nameMap) records.push_back({entry.key, entry.value.get()});
  XmlBinWriter writer("fuzz.bin");
  Game::WriteEditorsDocument(writer, records);
  return writer.ToBytes();
}

void ExpectTheSameWhenWrittenTwice(const Game::EditorRegistry& registry) {
  std::vector<uint8_t> saved;
  try {
    saved = Saved(registry);
  } catch (const GameError&) {
    return;
  }
  Game::EditorRegistry again;
  Game::EditorsXmlReader reader;
  reader.LoadMemory(saved.data(), saved.size(), "saved");
  again.ReadRecords(reader);  // a throw here is a fault: it ends the run
  if (again.nameMap.Count() != registry.nameMap.Count() || Saved(again) != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  Game::EditorRegistry registry;
  try {
    Game::EditorsXmlReader reader;
    reader.LoadMemory(data, size, "fuzz");
    registry.ReadRecords(reader);
  } catch (const GameError&) {
  }
  ExpectTheSameWhenWrittenTwice(registry);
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
