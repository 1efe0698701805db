#pragma once
// Game::BlizzardWarmth: the cold of a blizzard level. The level's load makes it (its Cold step)
// only when it made a Game::Blizzard. Each step every building of the level screen is warm when one
// of its four corners lies within 0.6 x the "range" of a light source's placement from the light's
// centre (a burning fire; whole pixels, as the hover rule of the night measures). A building that
// turns cold freezes (BuildingObject::frozen) and its ordered work is withdrawn with its refund
// (CancelWork), once; warmed again it thaws, with no call. A light without a placement or a range
// warms nothing. It draws nothing and takes no pointer.
//
// Main thread only.

#include <span>
#include <vector>

#include "game/app/game_object.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

namespace Game {

class BuildingObject;
class GameScreen;
class Level;

class BlizzardWarmth final : public GameObject {
 public:
  static constexpr float kReach = 0.6f;  // of a light's "range"

  BlizzardWarmth();
  ~BlizzardWarmth() override = default;

  // The load's Cold step.
  static Handle<GameObject> Make(Level& level);

  // Freezes and thaws the level screen's buildings.
  void Update(float dt) override;

 private:
  // A light's centre (whole pixels) and how far it warms.
  struct Warmer {
    Point centre;
    float reach;
  };
  // Whether one of the building's corners lies within a warmer's reach.
  static bool IsWarm(const GameObject& building, std::span<const Warmer> warmers);

  std::vector<Warmer> warmers_;                  // kept between steps for their storage only
  std::vector<Handle<BuildingObject>> buildings_;
};

}  // namespace Game
