#pragma once
// Game::RoadThorns: thorns across a road (type id 30, row "road_thorns") with their shadow: the
// workers cut them away ("axe"). Quest flowers under them are free once they leave.
// Main thread only.

#include "game/app/game_screen.h"
#include "game/objects/road_obstacle_parts.h"

namespace Game {

class RoadThorns final : public ShadedObstacle {
 public:
  static constexpr const char* kPicture = "data\\images\\objects\\RoadObstacles\\RoadThorns\\road_thorns";
  static constexpr const char* kShadow = "data\\images\\objects\\RoadObstacles\\RoadThorns\\road_thorns_shadow";
  static constexpr const char* kInfoKey = "road thorns info";

  // The shadow joins that screen.
  explicit RoadThorns(Handle<GameScreen> screen);
  void OrderWork() override;

 protected:
  // The level weighs its quest flowers again.
  void RecheckCovers() override;
};

}  // namespace Game
