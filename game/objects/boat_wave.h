#pragma once
// Game::BoatWave: the bow wave of a moving boat (the ship, the ferry's boat), a plain screen object
// that its owner makes, places and drives: each step the owner writes its position (x, y; a 50 x 50
// box at the boat's front), whether the boat moves (`moving`) and its heading (radians), then
// calls Update and Draw; it is never on a screen of its own.
//
// - Update: `alpha` grows by dt while moving and falls by dt while not, held in 0..1 (a second to
//   fade in or out); the wave's clock runs at half the step while moving or while alpha is not 0,
//   and goes back to 0 once the wave has faded out.
// - Draw: the picture "data\images\objects\boat_wave" at the position, turned by the heading about
//   the box's middle, at white with alpha trunc(alpha x 255); nothing while alpha is 0.
//
// A missing picture leaves the wave without one (one log line): it keeps its state and draws
// nothing. Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class BoatWave final : public GameObject {
 public:
  static constexpr const char* kPicture = "data\\images\\objects\\boat_wave";
  static constexpr float kSize = 50.0f;

  BoatWave();
  ~BoatWave() override = default;

  static Handle<BoatWave> Make() { return ::Create<BoatWave>(); }

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Animation> picture{};
  uint8_t moving{};   // written by the owner
  float alpha{};      // 0..1
  float heading{};    // radians, written by the owner
  float waveTime{};   // the waves' clock, seconds
};

}  // namespace Game
