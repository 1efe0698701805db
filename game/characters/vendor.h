#pragma once
// Game::Vendor: the vendor in the caves (type id 92, row "vendor", key "npc_vendor", picture
// "data\images\NPCs\Vendor"), who has lost his ring.
//
// - His first talk: "talk vendor" counts one (from the main building) and the vendor takes no more
//   clicks. At speech 0 his speech stays 0.
// - Speech 0 waits for the level's "collect quest ring" goal; once it is completed, speech 1 and
//   his dialogue opens by itself, without a talk, over the paused level. Without a comic for it no
//   window opens and the level is not paused. That window is no talk: a ring found before his
//   first talk leaves him waiting for it, with his marker, and the talk then plays speech 1.
// - Speech 1, a window closed: the level runs again, with its ambient loop.
// - On level 26 he starts at speech 10 and never waits for the ring: talked to, "talk vendor"
//   counts one (from the main building), speech 11.
//
// Main thread only.

#include <cstdint>

#include "game/characters/npc.h"

namespace Game {

class Vendor final : public NPC {
 public:
  static constexpr int32_t kRingLessLevel = 26;
  static constexpr int32_t kRingLessSpeech = 10;

  // The usual set-up (see npc.h) with the values above.
  Vendor();
  ~Vendor() override = default;

  void Update(float dt) override;
  void OnDialogueClosed() override;

  bool talkedTo = false;        // his one talk that credits the goal has been held
  bool ringWindowOpen = false;  // the window open now is the ring's, opened without a talk
};

}  // namespace Game
