#pragma once
// Game::Fatmen: the fat men at their table on the dam (type id 32, row "fatmen", key
// "npc_fatmen"), who want to be fed. Pictures in "data\images\NPCs\Fatmans\": "Table" (the
// character's own picture), then "Fat1", "Fat2", "Fat3", "Fish_in_barrel" and "table_stuff" drawn
// over it in that order at the placement point, plain white; the selection ring is the big one.
//
// - Speech 0, talked to: "talk fatmen" counts one, speech 1; the next talk costs the row
//   "hungry_fatmen" (the food they ask for) and counts toward "talk fatmen complete".
// - Speech 1: the marker shows only while the stock holds at least 45 food (kHungerFood); the talk
//   can be ordered without it. Talked to: that goal counts one, speech 2.
//
// Main thread only.

#include <cstdint>

#include "game/characters/npc.h"

namespace Game {

class Fatmen final : public NPC {
 public:
  static constexpr int32_t kHungerFood = 45;

  // The usual set-up (see npc.h) with the values above.
  Fatmen();
  ~Fatmen() override = default;

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OnDialogueClosed() override;

  // Fields, in order (the table is `picture`).
  Handle<Animation> fat1{};
  Handle<Animation> fat2{};
  Handle<Animation> fat3{};
  Handle<Animation> fishBarrel{};
  Handle<Animation> tableStuff{};
};

}  // namespace Game
