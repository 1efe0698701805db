#pragma once
// Game::Particle: the bounce state of something that drops onto a line and rebounds (the
// level-completed dialog as a whole, the letters of the level-completed title). Falling under a
// constant gravity from its launch height, it lands on the first step that reaches the line; the
// first landing turns the launch speed into 1500 pixels per second and every landing halves it, so
// it rebounds at 750, 375 and 187.5 pixels per second, and the fourth landing ends the bounce with
// the thing resting where that step put it (on the line or the few pixels past it).
//
//   Game::Particle drop{.x = x, .y = y - 1000.0f, .launchY = y - 1000.0f};
//   while (Game::StepBounce(drop, dt, 3000.0f, 134.0f)) ...   // drop.y each step
//
// Main thread only.

#include <cstdint>

namespace Game {

struct Particle {
  int32_t landings{};
  float time{};  // seconds since the last launch
  float x{};
  float y{};
  float launchY{};
  float launchSpeed{};  // pixels per second, upward
};

inline constexpr int32_t kBounceLandings = 4;

// One step of the bounce: y follows the launch; on reaching `rest` the state lands and relaunches.
// False, and nothing moves, once the fourth landing is past.
inline bool StepBounce(Particle& p, float dt, float gravity, float rest) {
  if (p.landings >= kBounceLandings) return false;
  p.time += dt;
  p.y = p.launchY - (p.launchSpeed * p.time - gravity * p.time * p.time / 2.0f);
  if (p.y >= rest) {
    if (p.landings == 0) p.launchSpeed = 1500.0f;
    ++p.landings;
    p.launchY = rest;
    p.time = 0.0f;
    p.launchSpeed /= 2.0f;
  }
  return true;
}

}  // namespace Game
