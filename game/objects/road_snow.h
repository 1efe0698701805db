#pragma once
// Game::RoadSnow: a snow drift on a road (type id 53), small, normal or big by its template's
// variant 0, 1 or 2 (rows "road snow small", "road snow", "road snow big"): the workers shovel it
// away ("action"). A drift covers a pit under it; when it leaves, the level weighs its pits again,
// so the pit can be filled. Another variant refuses the drift (GameError).
// Main thread only.

#include "game/app/game_screen.h"
#include "game/objects/road_obstacle.h"
#include "game/templates/editor_classes.h"

namespace Game {

class RoadSnow final : public RoadObstacle {
 public:
  static constexpr const char* kInfoKey = "road snow info";

  explicit RoadSnow(RoadSnowEditor* snowTemplate);
  // The base's, then the level weighs its pits again.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void OrderWork() override;
};

}  // namespace Game
