#pragma once
// Game::LevelScreenRedStrip: the red flash over the two side bands of a wide screen (x -171 .. 0
// and 1024 .. 1195, the whole height) that tells the player a press fell outside the play area.
//
// The level's press handler starts it (flashesLeft = 2, rising = true) and trims a running one to
// the flash under way (flashesLeft = 1) when some object takes a press. A flash rises at 3 per
// second to full strength and falls back as fast, 2/3 s in all; when the last fall reaches 0 the
// strip rests. It is drawn every frame, at alpha 0 while it rests: pure red with the alpha byte
// trunc(alpha x 0.35 x 255), on layer 9800, above everything of the level.
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class LevelScreenRedStrip final : public GameObject {
 public:
  LevelScreenRedStrip();
  ~LevelScreenRedStrip() override = default;

  // A new strip at rest (the level puts it on its screen).
  static Handle<LevelScreenRedStrip> Create();

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  int32_t flashesLeft = -1;  // flashes still to run; 0 or less: at rest
  bool rising = true;        // the alpha is going up
  float alpha{};             // 0..1, the current strength
};

}  // namespace Game
