#pragma once
// Game::Rain and Game::SnowFall: the level's two full-screen precipitation effects. The level's
// load makes one of each for every level, puts them on its screen (layer 20, over the level's
// objects) and sets them from its weather's "Rain" and "Snow" entries ("Enabled", "Power"):
//
//   rain->SetUp(weather->GetRain()->record->Enabled, weather->GetRain()->record->Power);
//
// The intensity rule: the power clamped to 0..100 is the intensity (not a number counts as 0); the
// effect is active while it is not 0; the pool holds 8 particles per whole point of intensity (800
// at most); a particle falls for `fallTime` = 6 - intensity / 20 seconds (rain) or 25 - intensity
// / 20 (snow). An entry that is off gives intensity 0, an inactive effect, no pool, and a fall time
// of 6 or 25.
//
// The pool (StepParticlePool): each step budgets pool size x dt / fall time particles (the
// fraction carried to the next step). A particle that has lived its fall time or fallen below the
// view (y > 768) is made new in place while budget is left; one without budget falls on. Then
// every particle moves along its direction, slanted a little to the left. What is left of the
// budget is appended only while pool + budget stays below the pool size, so a pool never quite
// reaches it; new particles do not move in the step that makes them. Every random draw comes in
// the order the rules below give, so a level replays identically from the same seed.
//
// Rain: drops appear anywhere from x -171 to 1536 (new ones to 1024) above the view and speed up
// towards a terminal speed (speed += (9.8 - speed x 0.003) x dt); one drop in 19 is a "multidrop",
// a cluster of drops, larger and slower. The rain fades in over 5 s when on and out when off, and
// its loop "rain" (made on every level, started silent) sounds at intensity / 100 x that fade.
// Above intensity 70 a storm darkens the view over 1 s (to 75 % of its brightness), and clears
// over 1 s below it. Drops are drawn turned along their slant, fainter further down.
// Snow: flakes sway sideways (15 x scale x sin(3 x age)), accelerate by 6 pixels per second each
// second, fade in over 30 s, and are drawn additively.
//
// The loop stops when the rain goes and already when its screen lets its objects go, so that no
// rain sounds on the map even while something still holds the rain. A missing picture or sound
// is logged once: that kind of particle is not drawn, or the rain falls silently.
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

class QuadBatcher;

namespace Game {

// One falling thing: a raindrop, a snow flake (and the blizzard's cloud puffs), held by value in
// its effect's pool.
struct WeatherParticle {
  int32_t kind{};  // rain only: 0 a raindrop, 18 a multidrop
  float age{};     // seconds since spawned; a flake starts it in [-pi, 0], the phase of its sway
  float scale{};   // of the picture
  float x{};       // the top left of the drawn rectangle
  float y{};
  float dirX{};  // the direction of motion: -0.3 .. -0.1, and 1 down
  float dirY{};
  float speed{};  // pixels per second along the direction
};

inline constexpr float kWeatherViewBottom = 768.0f;  // below it a particle has left the view

// One step of a pool (see the header comment): `respawn(p)` makes particle p new in place,
// `spawn()` gives a new particle, `move(p, dt)` moves one.
template <class Respawn, class Spawn, class Move>
void StepParticlePool(Array<WeatherParticle>& pool, int32_t poolSize, float lifetime, float& carry, float dt,
                      Respawn respawn, Spawn spawn, Move move) {
  const float budget = static_cast<float>(poolSize) * dt / lifetime + carry;
  int32_t n = TruncToInt32(budget);
  carry = budget - static_cast<float>(n);
  for (WeatherParticle& p : pool) {
    if ((p.age > lifetime || p.y > kWeatherViewBottom) && n > 0) {
      respawn(p);
      --n;
    }
    move(p, dt);
  }
  if (n <= 0 || pool.Count() + n >= poolSize) return;
  for (int32_t i = 0; i < n; ++i) pool.Append(spawn());
}

// What Rain and SnowFall share: the intensity rule, the fade and the budget carried.
class Precipitation : public GameObject {
 public:
  // The rule of the header for an entry that is on (with its power) or off.
  void SetUp(bool enabled, float power);

  // Fields, in order.
  float intensity{};    // 0..100
  bool active{};        // intensity is not 0
  int32_t particles{};  // the pool size: 8 x trunc(intensity)
  float fallTime{};     // seconds a particle lives
  float fade{};         // 0..1: the fade-in of the particles (and of the rain's sound)
  float emitCarry{};    // the fraction of a particle carried to the next step

 protected:
  // Applies the rule to `power` as to an entry that is on.
  Precipitation(float slowestFall, float power);
  // fade moves by dt / seconds towards 1 while active, towards 0 while not.
  void Fade(float dt, float seconds);
  // The picture of that name; empty, with one log line, when there is none.
  static Handle<Animation> Picture(const char* name);
  // The width and height of a picture's box (0, 0 without one).
  static Point SizeOf(const Handle<Animation>& picture);

 private:
  float slowestFall_{};  // the fall time at intensity 0
};

class Rain final : public Precipitation {
 public:
  static constexpr int32_t kMultidrop = 18;
  static constexpr float kStormFrom = 70.0f;  // the storm darkens strictly above this intensity

  explicit Rain(float power);
  ~Rain() override;
  Rain(const Rain&) = delete;
  Rain& operator=(const Rain&) = delete;
  static Handle<Rain> Create(float power) { return ::Create<Rain>(power); }

  // The loop stops here: the screen is letting its objects go.
  void ReleaseReferences() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // The playing loop; null once stopped or when the sound is missing.
  SoundInstance* Loop() const { return rainLoop && rainLoop->sound ? rainLoop.Get() : nullptr; }

  // Fields, in order.
  Handle<Animation> raindrop{};   // "data\images\particles\raintest\raindrop"
  Handle<Animation> multidrop{};  // "data\images\particles\raintest\multidrop"
  Array<WeatherParticle> drops{};
  ResourceRef<SoundEffect> rainSound{};   // "rain"
  ResourceRef<SoundInstance> rainLoop{};  // its loop, from the construction on
  float storm{};                          // 0..1: the heavy rain's darkening
  float dropWidth{};                      // the raindrop's box
  float dropHeight{};

 private:
  void StopLoop();
  void Respawn(WeatherParticle& drop) const;
  WeatherParticle NewDrop() const;
  // kind, then speed, by the kind (the draws of both ways a drop is made).
  float SpeedOf(int32_t kind) const;
};

class SnowFall final : public Precipitation {
 public:
  explicit SnowFall(float power);
  ~SnowFall() override = default;
  static Handle<SnowFall> Create(float power) { return ::Create<SnowFall>(power); }

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Animation> flake{};  // "data\images\particles\snow\flake"
  Array<WeatherParticle> flakes{};
  float flakeWidth{};  // the flake's box
  float flakeHeight{};

 private:
  // A flake from x in [-171, right]: the draws x, dirX, scale, age, speed.
  WeatherParticle NewFlake(float right) const;
};

}  // namespace Game
