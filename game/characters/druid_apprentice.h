#pragma once
// Game::DruidApprentice: the druid's apprentice in the forest (type id 71, row "druid apprentice",
// key "npc_druid_apprentice"), who stands and now and then tries a spell. Pictures
// "data\images\NPCs\Other\druid_apprentice\stand" and "...\magic"; placed and sized by the standing
// one, whichever plays.
//
// Each time the playing picture ends, a value 0..5 is drawn from the game's random generator:
// above 3, while the magic is not the one that just played and the speech is below 3, the magic
// plays once; otherwise the standing one. Both start from their first frame.
// The apprentice is part of the scenery: every step it clears its touch, hover light and
// interactive flags, so it never takes a click, no one is sent to it and its marker never shows
// (its goal "speak with druid apprentice" can therefore not be reached by talking).
//
// Main thread only.

#include <cstdint>

#include "game/characters/npc.h"

namespace Game {

class DruidApprentice final : public NPC {
 public:
  static constexpr int32_t kMagicAbove = 3;   // of a draw 0..5
  static constexpr int32_t kMagicSpeeches = 3;  // no magic from this speech on

  // The usual set-up (see npc.h) with the values above; a druid's job, locked.
  DruidApprentice();
  ~DruidApprentice() override = default;

  // As any character's, by the standing picture.
  void ApplyPlacement() override;
  void Update(float dt) override;

  // Fields, in order.
  Handle<Animation> magicAnimation{};
  Handle<Animation> standAnimation{};
};

}  // namespace Game
