#pragma once
// Game::RoadWoods: a fallen tree across a road, or cave roots (type id 8). By the template's
// variant: 1 the big tree (row "road_woods_big"), 10 to 14 the cave roots 0 to 4 (row "tree", no
// shadow, no snow), every other variant the normal tree (row "road_woods"). The trees have a
// shadow and snow on them on a snowy placement. The workers cut it up ("axe") and every one of
// them carries a load to the main building. A fallen tree covers the pits and quest flowers under
// it: when it leaves, the level weighs them again.
// Main thread only.

#include "game/app/game_screen.h"
#include "game/objects/road_obstacle_parts.h"
#include "game/templates/editor_classes.h"

namespace Game {

class RoadWoods final : public ShadedObstacle {
 public:
  // The shadow joins that screen.
  RoadWoods(Handle<GameScreen> screen, RoadWoodsEditor* woodsTemplate);
  void OrderWork() override;

 protected:
  // The level weighs its road pits, then its quest flowers again.
  void RecheckCovers() override;
};

}  // namespace Game
