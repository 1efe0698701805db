#pragma once
// Game::Lily: a water-lily leaf or flower placed in a level's layout (template type 12, a
// Game::LilyEditor) that bobs gently on the water. The template's variant picks the picture:
// 0 the leaf "data\images\objects\water_lily\leaf", 1 the flower "...\water_lily\flower"; any other
// variant gives a lily without a picture, which draws nothing.
//
// It lies under every object of layer 0 and above (layer -3). Its rectangle is the picture's
// bounding box at the placement record's X and Y. It is drawn at the record's X and Y + 0.5 x
// sin(2 x its clock): half a pixel each way, one cycle every pi seconds; each lily's clock starts
// at a random 0..10 s, so lilies of one template bob out of step.
//
// Main thread only.

#include "game/app/game_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Lily final : public GameObject {
 public:
  static constexpr int32_t kLayer = -3;

  explicit Lily(LilyEditor* lilyTemplate);
  ~Lily() override = default;

  // The clock runs; nothing else.
  void Update(float dt) override { bobClock += dt; }
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Animation> picture{};  // the leaf or the flower; empty for another variant
  float bobClock{};             // seconds; the bob's phase
};

}  // namespace Game
