#pragma once
// "players.xml": every player profile, in the user's data folder.
//
// The file is one element tree, rewritten whole at every change of a profile and read once at
// start-up. The game writes the binary form (XmlBinWriter: "BIN", then the name table and the
// records, each value with its kind); the reader also takes the same tree as XML text with names
// in any letter case. The tree:
//
//   players              currentplayer (text; only when there is a current profile)
//     player             name (text), selectedmode (int), musicvolume, effectsvolume (float),
//                        showtips, fullscreen (bool)
//       relaxstats       expirience, lastselectedlevelindex (int), then per slot j 0..46
//       normalstats        level_rating_j, level_points_j (int), level_time_j (float),
//       hardcorestats      then comics_unlocked_i and comics_first_shown_i (bool) for i 0..5
//
// Reading merges: ratings and points only rise and times only fall from the start values, so two
// stats elements of one kind add up, and a slot-0 rating of -1 or a time above 99999 changes
// nothing. A profile's "LastSelectedLevelIndex" that names a locked slot moves to the slot before
// the first locked one. Without a "currentplayer" (or with an empty one) the first profile is
// current; a name that matches no profile leaves none current; of equal names the last matches.
//
// What it refuses, one log line each:
// - a document that cannot be read at all (a broken binary form, a text-parse error, a tree cut
//   short, a root other than "players"): no profile is taken from it, and Game::LoadPlayers keeps
//   a copy before anything can overwrite it, as "players.xml.bak" or, when that name is taken, as
//   the first free one of "players.xml.1.bak" .. "players.xml.999.bak" (an older copy is never
//   replaced), and tells the player where it is;
// - a value of the wrong kind or no number, a slot or flag index that is no decimal number or lies
//   outside 0..46 or 0..5: that attribute alone is skipped;
// - values out of range are clamped: "SelectedMode" 0..2 (else normal), ratings -1..3, volumes
//   0..1, "LastSelectedLevelIndex" 0..46; a float that is not a number is skipped;
// - a "player" element without a name adds no profile, and stats elements outside any "player"
//   belong to none;
// - at most kMaxProfiles profiles are read, the first ones in the file; the others are left out
//   with one line that counts and names them (a profile holds some 140 handles: a hand-made file of
//   hundreds would otherwise fill the handle table). The next save writes only the ones read.
// Unknown elements and attributes are ignored. Names count only as whole names or, for the slot
// and flag names, from their start ("xlevel_rating_1" is unknown).

#include <cstddef>
#include <cstdint>

#include "game/app/player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class XmlBinWriter;

namespace Game {

inline constexpr const char* kPlayersFileName = "players.xml";            // in the user's folder
inline constexpr const char* kPlayersBackupFileName = "players.xml.bak";  // an unreadable file kept

inline constexpr int32_t kMaxProfiles = 50;

// The profiles of one document, in file order, and the current one among them (or none).
struct PlayersDocument {
  Array<Handle<Player>> players{};
  Handle<Player> current{};
};

// Reads a document in either form from memory; `source` names it in log lines. False, with a log
// line, when it cannot be read at all; `out` is then empty.
bool ReadPlayersDocument(const void* data, size_t size, const String& source, PlayersDocument& out);

// Writes the tree of the profiles into a writer that holds nothing yet; `current` null writes no
// "currentplayer".
void WritePlayersDocument(XmlBinWriter& writer, const Array<Handle<Player>>& players, const Player* current);

}  // namespace Game
