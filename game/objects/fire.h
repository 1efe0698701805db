#pragma once
// Game::Fire: a fire place on a level (type id 19). Unlit it shows an empty fire place; a click
// sends workers to light it ("action", the row's time and cost). At 60 % of the lighting it catches
// ("fire_start" once): the flames show, it takes no clicks, and once the work ends it blocks its
// cells (the template's list 1), counts for the goal "light fire goal" (kind 10) the first time
// only and gives "action_light_my_fire" every time. It burns for the "fire" row's `time_update`
// counted from the start of the lighting (the level record's "FireTimingDisabled" keeps it
// burning), then goes out: its cells free, clickable again, the burnt fire picture staying. It
// never goes out while its lighting runs: a burn time shorter than the lighting runs out, and the
// fire burns on through the step after the lighting's end, then goes out once.
//
// While it burns its brightness rises 0.5 a second (and falls as fast once out); above 0.75 it is a
// light source (lightSource): on a night level the pointer reaches what lies within 0.6 x its
// placement's "range", and the blizzard does not freeze the buildings it warms. Its light (DrawLight,
// into the level's darkness or blizzard overlay) flickers: a square of side 2 x range + 100 x
// flicker x (0.2 + 0.8 x ease(brightness)) of the light picture, in (32, 32, 0), centred on the
// flames. On a snowy placement the snow at its foot (two overlays at the placement plus
// "FireSettings"'s "SnowOffset", neither taking the pointer) melts over 4 s while it burns and
// comes back over 4 s once it is out.
//
// Variants (the template's): 0 the camp fire; 101 the big fire (its own pictures and row "big fire"
// for cost, workers and time; the "fire" row's burn time); 1 burns from the start, blocking and
// lit, never counting; 10 an unlit decoration; 11 a decoration that fades in burning and never
// goes out; any other is shown as a camp fire that never takes a click. Only 0 and 101 take clicks.
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/animation_object.h"
#include "game/templates/editor_classes.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class ParticlesObject;

class Fire final : public MapObject {
 public:
  static constexpr int32_t kCampFire = 0;
  static constexpr int32_t kLitFire = 1;
  static constexpr int32_t kUnlitDecoration = 10;
  static constexpr int32_t kLitDecoration = 11;
  static constexpr int32_t kBigFire = 101;
  static constexpr uint32_t kBurningCells = 1;  // the template's blocked-point list while burning
  static constexpr float kCatchAt = 0.6f;        // the lighting's fraction at which it catches
  static constexpr float kLightAbove = 0.75f;    // the brightness above which it is a light source
  static constexpr float kBrightnessRate = 0.5f;
  static constexpr float kSnowRate = 0.25f;
  static constexpr const char* kExperience = "action_light_my_fire";

  // GameError for a missing picture, effect row or "fire" row (the loader leaves it out).
  explicit Fire(FireEditor* fireTemplate);
  ~Fire() override = default;

  // The map object's, then the flames and the two snow overlays join (leave) the same screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  // At the placement's X and Y plus the empty picture's box; the snow overlays at the placement
  // plus "SnowOffset".
  void ApplyPlacement() override;
  // The empty or the fire picture; the flames too, except in a pass with a material of its own.
  void Draw(QuadBatcher& batcher) override;
  void DrawLight(QuadBatcher& batcher) override;
  // The lighting, unless it burns or is not one the player lights.
  void OrderWork() override;

  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // Lit at full brightness, or out and dark, at once (a script's or a test's fire); the cells and
  // the burn timer stay as they are.
  void SetBurning(bool on);
  // Whether the player can light it: the camp fire and the big fire.
  bool Lightable() const { return kind == kCampFire || kind == kBigFire; }

  // Fields, in order.
  GameObjectEditor snowPlacement{};       // the snow overlay's record; takes no press
  GameObjectEditor snowPlacePlacement{};  // the snow place's
  Handle<Animation> emptyPicture{}, firePicture{}, lightPicture{};
  Handle<ParticlesObject> flames{};  // "fire.pyro", placed by "Objects\Fire\Particles"
  Handle<AnimationObject> snowCover{};  // layer -6
  Handle<AnimationObject> snowPlace{};  // layer -7
  Handle<Metadata::FireSettings> settings{};
  const ObjectInfo* fireRow{};  // the "fire" row: the burn time, also for the big fire
  float brightness{};
  float flickerPhase{};
  float burnTimer = -1.0f;  // seconds left; -1 not running
  float snowOpacity = 1.0f;
  int32_t kind{};           // the template's variant
  uint8_t empty = 1;        // the empty picture shows
  uint8_t burning{};
  uint8_t justLit{};        // the lighting ended since its last update
};

}  // namespace Game
