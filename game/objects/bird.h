#pragma once
// Game::Bird: one bird or bat crossing a level as decoration, sent by the level's
// Game::BirdsManager. It flies in a straight line, beats its wings three or four times, then
// glides after every beat (bats never glide), bobs gently, and leaves the level's screen once it
// has flown past the bottom or either side of the wide play field (x -171 .. 1195, y .. 768).
//
//   kind  picture ("data\images\objects\decorations\birds\")  speed (px/s)         path    glide  bob
//   0     BrownOwl                                             80..100              across  0.5 s  5 px
//   1     Eagle                                                130..150             across  1.5 s  3 px
//   2     OwlSE                                                80..100 / 1.4        down    0.5 s  3 px
//   3     WhiteOwlSE                                           80..100 / 1.4        down    0.5 s  3 px
//   4     Bat                                                  110..130             across  -      5 px
//   5     BatSE                                                110..130 / 1.4       down    -      3 px
//
// - Across: from a random side (RandomInt(0, 1): 0 from the right at x 1195, 1 from the left at
//   x -171) at a random height RandomFloat(0, 768), level. Down: from the top at
//   RandomFloat(0, 1) x 1366 - 171, diving at 45 degrees to the right (RandomInt(0, 1) = 0) or the
//   left, 768 across for 768 down.
// - The pictures face right; a bird flying left is mirrored. Its frames run faster the faster it
//   flies (frame time x 50 / speed), from a random point of the cycle (0..3 s in). Each time its
//   picture turns from frame 0 to frame 1 (a new beat) the beat count rises while it is below
//   RandomInt(3, 4), else it glides for its glide time with the picture held still.
// - The bob: sin(5 x phase) x amplitude pixels, the phase from RandomFloat(0, 3.14) and counting
//   seconds; the amplitude grows by sqrt(9 dt) a step while beating and shrinks so while gliding,
//   between 0 and the kind's bob.
// - Its position (x, y) is the picture's origin; its size the picture's box. It draws opaque, on
//   layer 10 over the level's objects, and takes no pointer.
//
// The random draws, in order: speed 80..100; the kind's own speed (eagle and bats); the side or
// the start x and the dive's side; the height (across); the frame advance; the bob phase.
// A missing picture refuses Create (GameError naming it), before any draw past the first speed.
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Bird final : public GameObject {
 public:
  enum Kind : int32_t { kOwl, kEagle, kOwlSE, kWhiteOwlSE, kBat, kBatSE, kKinds };
  static constexpr int32_t kLayer = 10;
  static constexpr float kLeft = -171.0f;   // the wide play field's edges
  static constexpr float kRight = 1195.0f;
  static constexpr float kBottom = 768.0f;

  explicit Bird(int32_t kind);
  ~Bird() override = default;
  // A bird of that kind, on the played level's screen when a level is played.
  static Handle<Bird> Create(int32_t kind);
  // The picture of a kind; nullptr outside the kinds.
  static const char* PictureOf(int32_t kind);

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Animation> picture{};
  float velocityX{}, velocityY{};  // pixels per second
  float glideTimer{};              // seconds of gliding left; at or below 0 it beats its wings
  float glideTime{};               // one glide
  float bobPhase{};                // seconds
  int32_t beatCount{};             // beats at the start of the flight
  float bobAmplitude{};            // pixels now
  float maxBobAmplitude{};         // pixels
};

}  // namespace Game
