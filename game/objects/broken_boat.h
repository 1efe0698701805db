#pragma once
// Game::BrokenBoat: the wreck in the water of the first level, level -3 (type 97, a
// Game::BrokenBoatEditor, the catalogue's "Objects\BoatBroken"): a boat lying on its side with
// four pieces of its cargo beside it, all bobbing gently. Scenery: no pointer, no work.
//
// Pictures under "data\images\levels\level_-3\": "boat", and "stuff_0" to "stuff_3" for the
// cargo, each drawn from the placement point like a plain picture. With t its clock (seconds since
// it was made) and (X, Y) the placement point, cargo piece i stands at Y + 1.5 sin(2t + i pi/3)
// and the boat at Y + 0.25 sin(2t + pi/2): a period of pi seconds, each piece a sixth of a turn
// behind the one before, the boat a quarter turn ahead of the first piece. They are drawn in the
// order cargo 0, cargo 1, boat, cargo 2, cargo 3, so pieces 2 and 3 lie over the boat and 0 and 1
// under it. Its rectangle is the boat picture's box at the placement point.
//
// A missing picture refuses the construction (GameError naming it; the loader leaves the wreck out
// with a log line). Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class BrokenBoat final : public GameObject {
 public:
  static constexpr const char* kBoat = "data\\images\\levels\\level_-3\\boat";
  static constexpr const char* kCargo = "data\\images\\levels\\level_-3\\stuff_";
  static constexpr int32_t kCargoCount = 4;
  static constexpr int32_t kUnderBoat = 2;  // the cargo pieces drawn before the boat

  BrokenBoat();
  ~BrokenBoat() override = default;

  void Update(float dt) override { clock += dt; }
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  // Fields, in order.
  Handle<Animation> boat{};
  Array<Handle<Animation>> cargo{};  // kCargoCount, in order
  float clock{};  // seconds since it was made
};

}  // namespace Game
