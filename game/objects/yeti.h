#pragma once
// Game::Yeti: the walking yeti of the winter level, made and owned by its map object
// (Game::YetiMapObject, yeti_map_object.h), never by the factory. It is an actor on the level's
// screen that walks the level map at 100 pixels a second with the "move" set, and otherwise plays
// its standing picture:
//
//   "data\images\yeti\idle"           standing (idle_special is loaded beside it, not shown)
//   "data\images\yeti\idle_power"     only its box counts: the yeti's rectangle
//   "data\images\yeti\move_<d>"       the walking set, eight directions from five pictures: n, ne,
//                                     se, s and w as drawn; e mirrors w, sw mirrors se, nw mirrors
//                                     ne; 0.05 s a frame in every direction
//
// Its own draw slot draws nothing: the map object draws it (DrawFigure), so that it sorts and
// highlights as the map object does. Its pictures stand at its anchor, its position less the
// idle_power box's offset, which is the placement point while it stands where it was placed.
//
// A missing picture refuses the construction (GameError naming it). Main thread only.

#include "game/actors/active_object.h"
#include "game/actors/oriented_animation.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Yeti final : public ActiveObject {
 public:
  static constexpr float kWalkSpeed = 100.0f;
  static constexpr float kFrameTime = 0.05f;
  static constexpr const char* kMoveSet = "move";

  Yeti() { Init(); }
  ~Yeti() override = default;

  static Handle<Yeti> Create();
  // A new player of "data\images\yeti\idle", not mirrored.
  static Handle<Animation> MakeIdleAnimation();

  // The pictures, the walking set under "move", the rectangle (idle_power's box at 0, 0), the speed.
  void Init();

  // The actor's update (its walk), then the standing picture steps on.
  void Update(float dt) override;
  // Nothing: the map object draws the yeti.
  void Draw(QuadBatcher& /*batcher*/) override {}

  // Whether the yeti walks now: it has a walk to go (its tasks are only walks), so it does not
  // stand for a step between a walk to its waypoint and the walk home after it.
  bool IsWalking() const;
  // The walking set's frame while it walks, else the standing picture, at the anchor.
  void DrawFigure(QuadBatcher& batcher) const;
  // Its position less idle_power's box offset.
  Point Anchor() const;

  // Fields, in order.
  Handle<Animation> standing{};  // the standing picture played: idle
  Handle<Animation> idle{};
  Handle<Animation> idleSpecial{};
  Handle<Animation> idlePower{};
  Handle<OrientedAnimation> moveSet{};
};

}  // namespace Game
