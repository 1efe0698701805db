#pragma once
// Game::RoadWeb: a spider web across a road (type id 137), one of ten by its template's variant 0
// to 9 (rows "road web" up to 6, "big road web" from 7), counting toward the goal "remove web":
// the workers tear it down ("action"). While it is removed the web cross-fades into its remains
// (alpha trunc(sqrt(1 - fade) x brightness x 255) and trunc(sqrt(fade) x brightness x 255)); the
// removed web stays on the screen as its remains, at layer -2, no longer clickable. Another
// variant refuses the web (GameError).
// Main thread only.

#include <cstdint>

#include "game/actors/task.h"
#include "game/objects/road_obstacle.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class RoadWeb final : public RoadObstacle {
 public:
  static constexpr int32_t kRemovedLayer = -2;
  static constexpr int32_t kFirstBig = 7;

  explicit RoadWeb(RoadWebEditor* webTemplate);
  // The base's step, but the removed web stays on the screen.
  void Update(float dt) override;
  // The web and its remains, cross-fading with the removal.
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // The removal finish, then the remains lie under what stands on them.
  void OnWorkFinished(Handle<Task> step);

  Handle<Animation> remainsPicture{};
};

}  // namespace Game
