#pragma once
// Game::RopeBridge (type id 91): a broken suspension bridge that workers repair in three orders
// (the stages of staged_crossing.h; row "rope bridge", "rope bridge info", the goal "bridge goal"
// (kind 4, which ordinary bridges count too) and "bridge_ready" at the third). Each order
// cross-fades the bridge to its next picture: broken, first, second, repaired. The template's
// variant gives the angle, under "data\images\objects\bridges\ropebridge\":
//
//   variant  template                 broken, first, second    repaired       mirrored
//   0        Objects\RopeBridge_0     0\...                    0\repaired     no
//   1        Objects\RopeBridge_30    30\...                   30\repaired    no
//   2        Objects\RopeBridge_150   150\...                  30\repaired    no
//   3        Objects\RopeBridge_210   the 30 ones              30\repaired    yes
//   4        Objects\RopeBridge_60    the 150 ones             30\repaired    yes
//
// The object covers the repaired picture's box at the placement's X and Y. While a stage is worked
// on the stage's picture fades out (1 - fade) under the next fading in (fade); between orders each
// stage shows its own picture alone. Construction marks the level map with the bridge broken (its
// template's first list). The dust of the stages is "data\particles\build_dust.pyro" placed by
// "Objects\RopeBridge_<angle>\BuildDustSmall", then "..._b" and "..._c". A variant outside the
// table, or a missing picture, is refused at construction (GameError). Main thread only.

#include "game/objects/staged_crossing.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class RopeBridge final : public StagedCrossing {
 public:
  explicit RopeBridge(RopeBridgeEditor* bridgeTemplate);
  ~RopeBridge() override = default;

  // The pictures by the variant, the map marked, then the stages.
  void Init(RopeBridgeEditor* bridgeTemplate);

  // At the placement record's X and Y plus the repaired picture's box, the box's size.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  // The picture of a stage, 0 (broken) to 3 (repaired).
  Animation* StagePicture(int32_t stage) const;

  // Fields, in order.
  Handle<Animation> brokenPicture{};
  Handle<Animation> firstPicture{};
  Handle<Animation> secondPicture{};
  Handle<Animation> repairedPicture{};
};

}  // namespace Game
