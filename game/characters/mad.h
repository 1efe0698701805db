#pragma once
// Game::Mad: a story character who only speaks (type id 126), in comics over the level: once the
// level timer passes 0.5 s ("npc_mad_speech_0.anm2"), and once more when the level's goal "drive
// away spider goal info" (kind 102) is completed ("npc_mad_speech_1.anm2"), never before the first
// (in the same step when the goal is done by then). He takes no clicks and orders no talk. His
// picture is "data\images\NPCs\mad" (missing: GameError, the loader leaves him out).
//
// Main thread only.

#include "game/characters/npc.h"

namespace Game {

class Mad final : public NPC {
 public:
  static constexpr float kComicDelay = 0.5f;  // level seconds
  static constexpr const char* kFirstComic = "npc_mad_speech_0.anm2";
  static constexpr const char* kSecondComic = "npc_mad_speech_1.anm2";

  Mad();
  ~Mad() override = default;

  // The character's step, then the script (`speechNumber`: 0 before the first comic, 1 between
  // them, 2 after the second).
  void Update(float dt) override;
};

}  // namespace Game
