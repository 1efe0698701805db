#pragma once
// Game::BoatWave: the bow waves of a moving boat, two pairs of small wave pictures
// ("data\images\objects\boat_wave"), one pair on each side of the boat's front, that grow, slide
// outward and fade over and over while the boat moves, and fade away when it stops. It has no
// template and no type id: its owner (a ship, a ferry boat) makes it with Create, puts it on its
// screen, keeps the handle and writes its rectangle (the boat's front area), `moving` and `heading`
// (radians; above pi the boat travels the other way) directly.
//
// - Alpha rises by dt while moving and falls by dt while not, held to 0..1: a second to fade in,
//   a second to fade out. The wave time runs at half speed (dt x 0.5) while moving or while any
//   alpha is left, so a cycle of the curves lasts two seconds and the waves cycle on while they
//   fade; once still (not moving, alpha 0) it returns to 0.
// - Each wave's cycle is shaped by the tween curves WaveBob (its opacity: none at the ends, full at
//   mid-cycle), WaveRamp (how far it has slid out) and WaveGrow (its scale) at the cycle's
//   fraction. The two waves of a side run half a cycle apart; the second one is half as opaque.
// - A wave is the picture's frame at the object's position turned about an origin on the front
//   edge: scaled by grow, moved by (a, b), turned by the heading -/+ 0.25. The right pair turns about
//   (x + 0.75 width, y) and slides right and up; the left pair, mirrored, about
//   (x + 0.25 width, y), sliding left and up. A heading above pi moves the right pair by 25 along
//   and -25 across.
// - It takes no pointer. A missing picture refuses Create (GameError naming it).
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

// Radians per degree of the ship's and the ferry's records (their waves' and their boats' turns):
// their own factor, not exactly pi / 180.
inline constexpr float kBoatDegrees = 0.01745f;

class BoatWave final : public GameObject {
 public:
  static constexpr const char* kPicture = "data\\images\\objects\\boat_wave";
  static constexpr float kFade = 1.0f;      // of alpha per second
  static constexpr float kTimeRate = 0.5f;  // of a cycle per second
  static constexpr float kShift = 25.0f;    // pixels: the right pair's move when heading above pi

  // The wave time starts at `startTime` (Create: 0).
  explicit BoatWave(float startTime = 0.0f);
  ~BoatWave() override = default;
  static Handle<BoatWave> Create() { return ::Create<BoatWave>(); }
  // Create, or no wave and one log line when its picture is missing: the boat goes on without one.
  static Handle<BoatWave> CreateOrNone();

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Animation> picture{};
  uint8_t moving{};   // the owner's: the boat moves
  float alpha{};      // 0..1, the waves' overall opacity
  float heading{};    // the owner's, radians
  float waveTime{};   // seconds of the waves' clock (half speed)
};

}  // namespace Game
