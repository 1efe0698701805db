// The player profiles file: any bytes as "players.xml", binary or text. A document is read into
// profiles or refused whole, never a crash or a leak; what was read saves and reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/xml_bin_writer.h"
#include "fuzz/quiet_log.h"
#include "game/app/players_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  Game::PlayersDocument document;
  if (!Game::ReadPlayersDocument(data, size, "fuzz", document)) {
    if (!document.players.IsEmpty() || document.current) std::abort();  // refused whole
    return 0;
  }
  XmlBinWriter writer(Game::kPlayersFileName);
  Game::WritePlayersDocument(writer, document.players, document.current.Get());
  const std::vector<uint8_t> bytes = writer.ToBytes();
  Game::PlayersDocument again;
  if (!Game::ReadPlayersDocument(bytes.data(), bytes.size(), "fuzz (saved)", again)) std::abort();
  return 0;
}
