#pragma once
// Game::Loki38: the halfling on the road (type id 118), a story character (npc.h) whom the player's
// worker talks to for the goal "speak with halfling goal info" (kind 113), and who then turns out
// to be Loki.
//
// In the order a player sees it:
// - Waiting: "data\images\loki\halfling_idle\sw" stands on the road with the quest marker; his
//   cells block the road (the template's first blocked-point list), but the route drawn for an
//   unreachable object passes through him as through any obstacle the workers can clear. A press
//   orders the talk, priced and timed by the row "warden"; the speech comic is "npc_loki38_speech_0".
// - The dialogue closes: the goal counts one from the main building (once, however often a window
//   closes), the marker goes, he takes no more clicks, his cells free the road (the second list)
//   and every walk is planned anew; he shows as Loki, "idle\sw" (0.2 s a frame), drawn shifted by
//   the "Loki38" record's "LokiOffset".
// - He stands 5 s, counted only while he idles and run on to the end of the idle cycle, then
//   teleports ("teleport\sw", held on its frame 16 while he fades out at 1 per second, the effect
//   "loki_escape.pyro" running); "grand_loki_teleport" plays where he stood, and he fades in at 1/3
//   per second at the record's "EscapePoint" (relative to his placement; none: in place, logged).
// - He stands 8 s the same way and teleports away silently, for good.
//
// Missing pictures throw GameError from the constructor (the loader leaves him out, with its line).
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/characters/npc.h"
#include "game/effects/particles_object.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Loki38 final : public NPC {
 public:
  static constexpr float kFirstStand = 5.0f;
  static constexpr float kSecondStand = 8.0f;
  static constexpr float kIdleFrameTime = 0.2f;
  static constexpr float kFadeInRate = 1.0f / 3.0f;  // per second
  static constexpr uint32_t kBlockingCells = 0;      // the template's blocked-point lists
  static constexpr uint32_t kFreeCells = 1;

  Loki38();
  ~Loki38() override = default;

  // The map object's step and the marker's (no fade, no picture step: the scene runs them).
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OnDialogueClosed() override;

  // Fields, in order.
  Handle<Animation> lokiIdle{};
  Handle<Animation> halflingIdle{};
  Handle<Animation> teleport{};
  Handle<ParticlesObject> escapeEffect{};
  Handle<Metadata::View<MetadataNative::Loki38>> settings{};
  float standTimer = kFirstStand;
  float offsetX{}, offsetY{};

 private:
  void UpdateIdle(float dt);
  void UpdateTeleport(float dt);
};

}  // namespace Game
