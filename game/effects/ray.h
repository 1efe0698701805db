#pragma once
// Game::Ray: a magic beam across a power-crystal level, drawn from its start point (the placement
// record's X and Y) and tilted about it, which grows, shrinks and pulses in stages while particle
// effects burn at both ends. Game::DruidRay is the druid's blue beam (template "Objects\DruidRay",
// tilted by -30 degrees), Game::LokiRay Loki's red one ("Objects\LokiRay", 150 degrees). The
// chapter-end druid starts both (Start); every crystal set into a column moves both one stage on
// (Extend: the druid's forward, Loki's back).
//
// With W the width of the beam picture's box, stage s aims at s x W / 6. The beam moves towards its
// target by growth x speed pixels a second (growth: the distance left at the last stage change);
// on reaching it the stage's script runs and speed rises by 0.2.
// - Druid: starts at stage 0 aiming at W / 2; reaching it: stage 1 (the beam shrinks), speed 0.5,
//   the end curve burns and a lightning strikes; reaching stage 1 opens the druid's speech comic;
//   Extend then gives stages 2 .. 5; reaching stage 5 moves on to 6 by itself; reaching 6 ends the
//   beam: a lightning, every RayEndListener of the level screen told (OnRayEnded), the loop sound
//   "magic_rays_loop" stopped.
// - Loki: starts at stage 6 aiming at W / 2; reaching it: stage 5, speed 0.5; Extend steps back;
//   reaching stage 1 moves on to 0 by itself; reaching 0 ends the beam (nobody is told).
// An ended beam is inactive and invisible (alpha 0) and its particles stop. Extend past the end
// stays at the end stage. A beam never started shows nothing and never changes stage.
//
// Each update while active: alpha rises 3 a second to 1; at alpha 1 the wobble phase runs (the
// drawn length is length + 10 (sin(phase) + 1), box-wide once the length passes the box). The
// scrolling layers draw at alpha^8 x k. The three particle objects (the begin sphere, the end
// curve and the end flash) are owned: the screen steps them (AttachToScreen), only the beam's draw
// shows them, and only while its alpha is not 0.
//
// On a night level the beams light the darkness about them (DrawLight draws them again there).
//
// Missing data never stops the level: a missing picture leaves that layer out, a missing effect
// or sound is not seen or heard (one log line each); without its offsets record the beam's ends
// sit at offset (0, 0).
//
// Main thread only.

#include <cstdint>
#include <span>

#include "data/metadata/metadata_views.h"
#include "game/app/game_object.h"
#include "game/app/sound_owner.h"
#include "game/effects/particles_object.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

class QuadBatcher;

namespace Game {

// A figure that reacts to the end of the druid's beam (the chapter-end scenes of the objects
// folder). This is an upward edge from the effects to the level objects: the beam finds its
// listeners among the level screen's objects by a checked cast and names no class above it.
class RayEndListener {
 public:
  virtual void OnRayEnded() = 0;

 protected:
  ~RayEndListener() = default;
};

// How the druid's beam opens its speech comic: the dialogue window sits above the effects and
// puts its opener here when the program starts. Without one the beam only logs.
using RaySpeechOpener = void (*)(const char* comicName);
void SetRaySpeechOpener(RaySpeechOpener opener);

// A value kept in [0, 1) by wrapping: v - trunc(v) for v >= 0, else 1 - |v - trunc(v)| (-0.25
// wraps to 0.75; -1.0 to 1.0, the one value outside the range).
class CycledFloat final : public BaseClass {
 public:
  explicit CycledFloat(float start) : value(Wrap(start)) {}
  ~CycledFloat() override = default;
  static Handle<CycledFloat> Create(float start) { return ::Create<CycledFloat>(start); }
  static Handle<CycledFloat> CreateDefault() { return Create(0.0f); }

  static float Wrap(float v);
  void Advance(float d) { value = Wrap(value + d); }

  float value{};
};

class Ray : public GameObject {
 public:
  static constexpr int32_t kLayer = 38;
  static constexpr int32_t kStages = 6;

  Ray();
  ~Ray() override = default;

  // The beam comes on (and its loop sound, when it has one, starts).
  void Start();
  // One stage on; the base only speeds the beam up.
  virtual void Extend() { speed += 0.2f; }

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // On a night level the beam glows through the darkness: it draws itself into the light too.
  void DrawLight(QuadBatcher& batcher) override { Draw(batcher); }
  void ApplyPlacement() override;
  void ReleaseReferences() override;
  // The screen steps the particle objects; leaving it stops the loop sound.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;

  // The length the beam is drawn with against a box of that width (the wobble).
  float DrawnLength(float boxWidth) const;
  // W, the width of the beam picture's box; 0 without the picture.
  float BoxWidth() const;
  // One scrolling layer: the texture of `layer`'s first piece shown shifted by `scroll` along the
  // beam, at alpha alpha^8 x k.
  void DrawScrollingSegment(QuadBatcher& batcher, Animation* layer, float k, float scroll);

  // Fields, in order.
  Handle<Animation> rayImage{};
  Handle<Animation> lightImage{};     // the stretched light
  Handle<Animation> lightCapImage{};  // the light's end caps
  float targetLength{};
  float pulse{};
  bool active{};
  float length{};
  float alpha{};
  int32_t stage{};
  float growth{};
  float speed = 3.0f;
  float phase{};
  Handle<ParticlesObject> endFlash{};
  Handle<ParticlesObject> endCurve{};
  Handle<Metadata::MagicRay> settings{};
  Handle<ParticlesObject> beginSphere{};
  ResourceRef<SoundEffect> loopSound{};
  ResourceRef<SoundInstance> loopInstance{};

 protected:
  // The stage's script, run when the beam reaches its target.
  virtual void OnTargetReached() {}
  // Moves to stage s: its target and the growth towards it.
  void AimAtStage(int32_t s);
  // Inactive, invisible, particles stopped.
  void End();
  // The end points, the particles' refresh, the base step: what both beams do first.
  void UpdateEnds(float tilt);
  // The three lights along the beam in that colour.
  void DrawGlow(QuadBatcher& batcher, Color colour);
  void DrawParticles(QuadBatcher& batcher);
  // The beam's own rotation about its start point in front of the batcher's transform.
  void ApplyTilt(QuadBatcher& batcher, float tilt) const;
  // The particle objects from their effect and placement record names.
  void MakeParticles(const char* flashEffect, const char* flashRecord, const char* curveEffect,
                     const char* curveRecord, const char* beginEffect, const char* beginRecord);
  void SetSettings(const MetadataNative::MagicRay& record);
  void StopLoop();
};

class DruidRay final : public Ray, public SoundOwner {
 public:
  static constexpr float kTilt = -0.5235988f;  // -pi / 6
  static constexpr const char* kSpeechComic = "npc_druid_speech_40.anm2";

  DruidRay();
  ~DruidRay() override = default;

  void Extend() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  std::span<const ResourceRef<SoundInstance>> LoopingSounds() const override { return {&loopInstance, 1}; }

  Handle<Animation> fuzzImage{};
  Handle<Animation> line0Image{};
  Handle<Animation> line1Image{};
  Handle<CycledFloat> fuzzScroll{};
  Handle<CycledFloat> lineScroll{};

 protected:
  void OnTargetReached() override;
};

class LokiRay final : public Ray {
 public:
  static constexpr float kTilt = 2.6179939f;  // 5 pi / 6
  static constexpr int32_t kLightnings = 3;

  LokiRay();
  ~LokiRay() override = default;

  void Extend() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void ReleaseReferences() override;

  Handle<Animation> fuzzImage{};
  Handle<Animation> currentLightning{};  // none between flashes
  Array<Handle<Animation>> lightnings{};
  float flicker = 1.0f;  // 0..1, the running flash
  Handle<CycledFloat> fuzzScroll{};
  Handle<Animation> wave0Image{};
  Handle<Animation> wave1Image{};
  Handle<CycledFloat> wave0Scroll{};
  Handle<CycledFloat> wave1Scroll{};
  Handle<CycledFloat> lightningScroll{};

 protected:
  void OnTargetReached() override;
};

}  // namespace Game
