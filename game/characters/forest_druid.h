#pragma once
// Game::ForestDruid: the druid of the forest (type id 33, row "druid", key "npc_druid"), who asks
// for flowers and opens the secret road to the cave. Pictures "data\images\Druid\stand\s",
// "...\cast\s" and the cast's glow "...\magika\s"; drawn at 85 % about its hot spot, the glow over
// the cast one step ahead of it.
//
// - Set up on the level: the quest flowers not picked yet take no clicks, and the level map's
//   link "road to cave" is switched off.
// - Speech 0, talked to: "talk druid" counts one, the flowers can be picked, speech 1.
// - Speech 1 waits for the level's "find flowers" goal; then speech 2 and the quest again, for
//   "talk druid complete".
// - Speech 2, talked to: that goal counts one; every felled tree of the level grows again (one map
//   refresh after); every hidden object of the level fades in over 6 s, sparks run along the
//   "road to cave" for the first, and the druid casts until that one is fully shown, when "find
//   secret path" counts one (once) and the druid stands again as its cast ends; the link is
//   switched on; speech 3. A level without hidden objects or without that link is said in one line;
//   the talk still counts and the stage closes.
//
// Main thread only.

#include "game/characters/npc.h"

namespace Game {

class ForestDruid final : public NPC {
 public:
  static constexpr const char* kCaveRoad = "road to cave";
  static constexpr float kRevealSeconds = 6.0f;
  static constexpr float kScale = 0.85f;

  // The usual set-up (see npc.h) with the values above; standing.
  ForestDruid();
  ~ForestDruid() override = default;

  void SetUpQuest() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OnDialogueClosed() override;

  // The first hidden object revealed has fully appeared.
  void OnSecretPathShown(Handle<GameObject> path);

  // Fields, in order.
  Handle<Animation> standAnimation{};
  Handle<Animation> castAnimation{};
  Handle<Animation> magicAnimation{};
  bool wantsToCast{};

 private:
  // The stage-2 talk's reveal: trees, hidden objects, the sparks, the link.
  void RevealSecretPath();
};

}  // namespace Game
