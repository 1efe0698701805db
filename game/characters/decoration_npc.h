#pragma once
// Game::DecorationNPC: a figure that stands on a level as scenery (type id 50), drawn as a story
// character is drawn (NPC: its picture at the placement point, at the character's fade) but never
// hovered, never clicked, and no worker is ever sent to it. It has no name, no speech and no
// quest, so its quest marker stays hidden.
//
// Its template's variant index picks the figure:
//   0   "data\images\NPCs\other\man_w_axe"
//   10  "data\images\NPCs\other\druid_gardener_nw"
//   11  "data\images\NPCs\other\druid_gardener_sw"
// Figures of one picture are out of step: the clock starts somewhere in the first cycle (one draw
// of the shared generator).
//
// Refused (GameError, which the level's loader turns into a skipped placement and one log line):
// any other index, and a figure picture missing from the data. Main thread only.

#include "game/characters/npc.h"
#include "game/templates/editor_classes.h"

namespace Game {

class DecorationNPC final : public NPC {
 public:
  explicit DecorationNPC(DecorationNPCEditor* objectTemplate);
  ~DecorationNPC() override = default;

  // The picture of a variant index; null for an index that names no figure.
  static const char* PictureOf(int32_t variantIndex);
};

}  // namespace Game
