#pragma once
// Game::YetiMapObject: the yeti the player clicks (type 69, the template "Objects\Yeti"). A big
// yeti stands on the road and blocks it; workers feed it, and it walks on along the road to the
// next of the level's waypoints (yeti_waypoint.h), freeing the stretch it stood on. Once the stones
// before its cave are cleared (yeti_cave_obstacle.h) it walks home into the cave (yeti_cave.h).
// It owns the walking yeti (yeti.h), keeps it on its screen beside itself and draws it.
//
// - Waypoints: the yeti's waypoint is the unvisited one of the lowest placement "order" (equal
//   orders: the first in the screen's object list; an "order" of 9999 or more is never chosen),
//   taken in the first update: the level places it where the yeti stands. Each search also counts
//   the waypoints still to be chosen: fewer than two and the yeti can be fed no more (`feedable`
//   0). So with waypoints 1, 2 and 3 it is fed twice and never at 3; with one, never.
// - Feeding (OrderWork): the "yeti" row's Work cost is paid; each of its workers carries a load
//   to the yeti and works "action" there for "time_cost" seconds. While they act the yeti still
//   takes clicks with work progress 0: a right press withdraws the job (the cost comes back, the
//   workers' steps go, the feeding never ends). At the end of the first worker's action (OnFed)
//   the goal "feed yeti" (kind 80) counts one from the main building, and the yeti walks to the
//   next waypoint; the one it stood at frees its cells and every walk is re-planned.
// - Walking, it takes no clicks; its rectangle, and with it any panel open over it, follows the
//   walking yeti. Standing, it takes clicks exactly while feedable.
// - Home (GoToCave): the feeding goal is let go (a feeding that ends later counts nothing and
//   moves the yeti no more), the yeti can be fed no more, its waypoint frees its cells, and the
//   walk to the screen's first cave is appended to the yeti's walks: a walking yeti first reaches
//   its waypoint. Without a cave it stays where it is.
// - Leaving a level, it lets go of its yeti, waypoint and goal item.
//
// Main thread only; the feeding's callback runs inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/objects/yeti.h"
#include "game/objects/yeti_waypoint.h"
#include "game/templates/editor_classes.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class GameObjectEditor;

class YetiMapObject final : public MapObject {
 public:
  static constexpr int32_t kNeverChosen = 9999;  // a waypoint "order" from here on is skipped

  YetiMapObject(YetiEditor* yetiTemplate, GameObjectEditor* placementRecord) { Init(yetiTemplate, placementRecord); }
  ~YetiMapObject() override = default;

  // The row and key, the walking yeti (the template and record its own too), the rectangle
  // (idle_power's box at the placement), feedable, the goal item of kind 80.
  void Init(YetiEditor* yetiTemplate, GameObjectEditor* placementRecord);

  // The map object's, then the walking yeti joins or leaves the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // Nothing: Init placed it.
  void ApplyPlacement() override {}
  // The first waypoint; the rectangles and clicks of standing or walking (see the header comment);
  // the map object's update.
  void Update(float dt) override;
  // The walking yeti; in the screen's highlight pass only while a pulse runs.
  void Draw(QuadBatcher& batcher) override;
  // The feeding (see the header comment).
  void OrderWork() override;

  // The current screen's next waypoint (see the header comment), or an empty handle; sets
  // `feedable` to 0 when fewer than two can still be chosen.
  Handle<YetiWaypoint> FindNextWaypoint();
  // The end of the first worker's feeding action.
  void OnFed(Handle<Task> step);
  // The stones before the cave are gone: home.
  void GoToCave();

  // Fields, in order.
  uint8_t feedable = 1;
  Handle<Yeti> yeti{};
  Handle<YetiWaypoint> waypoint{};  // stood at or walked to
  uint8_t homeward{};               // sent home: fed no more

 private:
  // The yeti walks to the target after what it walks now.
  void WalkTo(const Handle<MapObject>& target);
};

}  // namespace Game
