#pragma once
// Game::LokiEnd (type id 116) and Game::DruidEnd (117): the two figures of a chapter's last
// confrontation, placed on a power-crystal level. They take no clicks and have no quest; the
// druid's beam ends the scene (RayEndListener, game/effects/ray.h).
//
// Loki casts ("data\images\loki\cast\sw" once, then "cast_loop\sw" for ever). Each crystal's pick
// arms his quake timer (2 to 5 s; an arming before the timer ran out replaces it, so one wave comes
// of both). When it runs out, one quake wave: the level shakes for 3 to 5 s, every stone fall whose
// placement "order" is the wave's number (0 for the first wave, 1 for the next, ...) and that is
// neither armed nor falling drops after 0.5 to 2 s, and the Loki sign (the level's magic sign of
// variant 1, looked for until one is found) flashes for pi seconds. Stones of an order no wave
// reaches never fall through him. The beam's end makes him escape: at once the teleport
// ("teleport\sw", resting on its last frame), the escape particles ("loki_escape.pyro",
// "Objects\Loki\escape") at his centre, and he fades out in 1 s; he stays on the screen, invisible.
//
// The druid ("data\images\druid\cast\nw", "epic_cast_end", "cast_loop", "stand\nw", all mirrored)
// casts, then ends his epic cast, both at twice their frame rate; then he starts the level's two
// beams (looked for each step until both are found; none found starts none) and loops his cast
// (0.125 s a frame) until the beam's end makes him stand down.
//
// Both stand at the placement record's X and Y plus their first picture's frame offset. A missing
// picture leaves that pose undrawn (one log line), the figure still plays its part.
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/effects/particles_object.h"
#include "game/effects/ray.h"
#include "game/objects/magic_sign.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class LokiEnd final : public GameObject, public RayEndListener {
 public:
  static constexpr float kNoWave = -999.0f;
  static constexpr float kArmMin = 2.0f, kArmMax = 5.0f;
  static constexpr float kShakeMin = 3.0f, kShakeMax = 5.0f;
  static constexpr float kDropMin = 0.5f, kDropMax = 2.0f;
  static constexpr float kSignSeconds = 3.1415927f;

  LokiEnd();
  ~LokiEnd() override = default;

  // The teleport away, with the escape particles.
  void Escape();
  // The quake timer, set by a crystal's pick.
  void ArmQuake(float seconds) { quakeTimer = seconds; }
  void OnRayEnded() override { Escape(); }

  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void ReleaseReferences() override;

  // Fields, in order.
  Handle<Animation> castAnimation{};
  Handle<Animation> castLoopAnimation{};
  Handle<Animation> current{};
  Handle<Animation> teleportAnimation{};
  Handle<ParticlesObject> escapeParticles{};
  Handle<MagicSign> lokiSign{};
  int32_t waveIndex{};   // the quake waves run so far
  float fade = 1.0f;     // Loki's opacity
  float quakeTimer = kNoWave;  // seconds to the next wave; below -100 none is armed

 private:
  void RunWave();
};

class DruidEnd final : public GameObject, public RayEndListener {
 public:
  static constexpr float kLoopFrameTime = 0.125f;

  DruidEnd();
  ~DruidEnd() override = default;

  void StandDown();
  void OnRayEnded() override { StandDown(); }

  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void ReleaseReferences() override;

  // Fields, in order.
  Handle<Animation> castAnimation{};
  Handle<Animation> castLoopAnimation{};
  Handle<Animation> epicCastEndAnimation{};
  Handle<Animation> standAnimation{};
  Handle<Animation> current{};
  Handle<DruidRay> druidRay{};
  Handle<LokiRay> lokiRay{};
  bool beamsStarted{};  // once: an ended beam is not started again
};

}  // namespace Game
