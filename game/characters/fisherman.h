#pragma once
// Game::Fisherman: the fisherman of the coast (type id 31, row "fisherman", key "npc_fisherman",
// picture "data\images\NPCs\Fisherman" mirrored), whose nets lie behind broken fences.
//
// - Set up on the level: every fence (a crossing with the info key "fence info") whose repair has
//   not begun is locked; a fence already being repaired is left alone.
// - Speech 0, talked to: "talk fisherman" counts one, those fences open for repair, speech 1.
// - Speech 1 waits for the level's "repair fences" goal to be completed (the goal decides, not
//   the fences: fences repaired before the talk do not end the wait by themselves); then speech 2
//   and the quest again, for "talk fisherman complete".
// - Speech 2, talked to: that goal counts one, speech 3.
//
// Main thread only.

#include "game/characters/npc.h"

namespace Game {

class Fisherman final : public NPC {
 public:
  // The usual set-up (see npc.h) with the values above.
  Fisherman();
  ~Fisherman() override = default;

  void SetUpQuest() override;
  void Update(float dt) override;
  void OnDialogueClosed() override;

 private:
  // Locks (or unlocks) every fence whose repair has not begun.
  static void LockUnstartedFences(bool locked);
};

}  // namespace Game
