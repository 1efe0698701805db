#pragma once
// Game::LevelMap: the path map of a level. It binds the level's walk grid (MapGrid,
// presentation/map_grid.h) to the live level:
//
// - Cell flags, one byte per grid cell: kCellBlocked where an object stands, kCellReachable where
//   walkers from the main building can go. Objects that block are listed in `blockers`, each
//   stamping the blocked points of its template's set for its `variant`; an object stops blocking
//   by changing its variant, never by leaving the list. A variant without a set blocks nothing, a
//   point outside the world blocks no cell.
// - Spline links: every path spline of the level's "LevelMap" record with two or more points
//   becomes a link of the grid between the cells of its ends, rebuilt whenever the record changes.
//   Scripted objects switch splines off and on by name; a switched-off spline stays off across
//   rebuilds.
// - Routes (FindRoute): from the walker's hot spot to a point, smoothed from where the walker
//   stands; a walker on a spline starts from the spline's end, and a goal reached along a spline
//   keeps that link (the walker follows the spline to it). With the nearest-cell option a walker
//   shut in by blocked cells routes from the nearest cell the main building reaches.
// - Refresh, after objects changed: the blocked cells stamped again, every walking task planned
//   anew, the reachable cells flooded from the main building's door and every reach-tracked
//   object's `reachable` set (1 when one of its enter points lies on a reachable cell). A Refresh
//   asked for while one runs (a ferry boarding while routes are planned) runs as one more pass
//   right after it. A main building without an enter point is logged once and counts as none.
//
// The level makes its map when it loads and installs it on its screen (InstallLevelMap), which
// registers the object lists so that an object removed from the screen leaves them:
//
//   Handle<Game::LevelMap> map = Game::LevelMap::Create(Game::LevelMap::FileNameOf(-3), metadata.LevelMap);
//   Game::InstallLevelMap(*level, map);
//   map->Register(tree);               // as each placed object joins the level
//   map->Refresh(true, false);         // once loaded, and whenever objects change
//
// The grid is shared by every level of its name, so the map hands its links back (no links) when
// it goes; the spline objects whose link states the grid reads are held until then.
//
// Main thread only. The flood's cell list is program-wide and used by one caller at a time.

#include <cstdint>
#include <span>

#include "data/metadata/metadata_records.h"
#include "game/actors/spline_list_view.h"
#include "presentation/map_grid.h"
#include "runtime/array.h"
#include "runtime/containers.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

class GameObject;
class GameScreen;
class LevelServices;
class Task;

class LevelMap final : public BaseClass {
 public:
  // Init(fileName, record).
  LevelMap(const String& fileName, const ::MetadataNative::LevelMap& record);
  ~LevelMap() override;
  LevelMap(const LevelMap&) = delete;
  LevelMap& operator=(const LevelMap&) = delete;

  static Handle<LevelMap> Create(const String& fileName, const ::MetadataNative::LevelMap& record);
  // The walk grid of a level: "Data\images\levels\level_" + the number in at least two digits + ".map".
  static String FileNameOf(int32_t levelNumber);

  // The view over the record, the grid of that name (GetMapGrid), the flags of its cells all 0,
  // the links built.
  void Init(const String& fileName, const ::MetadataNative::LevelMap& record);

  // Rebuilds the grid's links when the record changed since the last build (a record, its spline
  // list, a spline or its points edited or read again); the level calls it every step. Switched-off
  // splines are switched off again, and then the map refreshed.
  void RebuildSplineLinks();

  // A route for `walker` to `destination` (see the header comment); `route` must be empty and holds
  // the waypoints after the walker's own position (hot-spot points) on success. False when there is
  // none; the route is then as the failed search left it.
  bool FindRoute(GameObject& walker, MapGrid::Point destination, Array<PathWaypoint>& route, bool nearestCell);

  // Stamps kCellBlocked for the objects' blocked points into `flags`, clearing it first; nothing
  // unless `flags` has one byte per grid cell.
  void MarkBlockedCells(std::span<uint8_t> flags, const Array<Handle<GameObject>>& objects) const;
  // The grid cell of one of the object's blocked points (the point placed by the object's truncated
  // position); false for a point outside the world.
  static bool BlockedCellOf(const GameObject& object, IntPoint point, GridCellPos& cell);

  // Brings the map up to date (see the header comment): `replan` also plans the walking tasks anew
  // (unless `keepRoutes`) and floods the reachable cells.
  void Refresh(bool replan, bool keepRoutes);

  // Whether one of the object's template's enter points lies on a cell that walkers from the main
  // building reach, as of the last refresh; false for an object without a template or enter point.
  bool ReachesEnterPoint(const GameObject& object) const;
  // The world point of the main building's door, where the flood of reachable cells begins: its
  // template's first enter point from its placement record's point (from its truncated position
  // without a record). False when it has no template or no enter point.
  static bool DoorOf(const GameObject& mainBuilding, IntPoint& door);

  // Takes the task and its steps, at every depth, off the walking-task list.
  void RemoveTask(const Handle<Task>& task);

  // Switches the first spline of that name off or on, refreshes the map and remembers the choice
  // across rebuilds; an unknown name changes nothing.
  void SetSplineEnabled(const String& name, bool enabled);
  // The first spline whose "Name" is `name` (exact, case-sensitive), or an empty handle.
  Handle<Spline> FindSpline(std::string_view name);
  // Appends the splines named base_0, base_1, ... up to the first number without one; nothing for
  // an empty base.
  void FindSplineSeries(const String& base, Array<Handle<Spline>>& out);

  // An object joins the level: listed as a blocker when its template has blocked points, as
  // reach-tracked when its template checks reachability, among the ferries when it is a ferry (of
  // the ferry's template type, and a FerryLink). Objects without a template are ignored.
  void Register(const Handle<GameObject>& object);

  // Fields, in order.
  StringMap<uint8_t> disabledSplines{};  // names switched off by scripted objects; the byte is 0
  uint32_t metadataStamp{};              // the record's change stamp at the last build; 0 before
  SplineListView splines{};              // the level's path splines, by link id
  String mapFileName{};
  FixedArray<uint8_t> previewFlags{};    // the route preview's own flags, same layout
  FixedArray<uint8_t> cellFlags{};       // kCellBlocked, kCellReachable
  ResourceRef<MapGrid> grid{};
  Array<Handle<GameObject>> blockers{};
  Array<Handle<Task>> walkingTasks{};    // steps whose routes are planned anew on every refresh
  Array<Handle<GameObject>> reachTracked{};
  // The level's ferries, in the order they joined: the route planning asks them whose splines a
  // route crosses, without looking through the level's objects.
  Array<Handle<GameObject>> ferries{};

  CellFlagView Flags() const { return {cellFlags.begin(), cellFlags.end()}; }

 private:
  // The record's change stamp: its own, its spline list's and every spline's and point list's
  // stamps folded together (never 0).
  uint32_t RecordStamp() const;
  void RefreshPass(bool replan, bool keepRoutes);
  void FloodFromMainBuilding(LevelServices* level);
  void MarkReachableObjects();

  Array<Handle<Spline>> linkedSplines_{};  // the splines whose link states the grid reads
  bool refreshing_ = false;
  bool refreshPending_ = false;
  bool pendingReplan_ = false;
  bool pendingKeepRoutes_ = true;
  bool toldNoDoor_ = false;
};

// Makes `map` the screen's level map and registers its blocker and reach-tracked lists as object
// lists of the screen (in place of a previous map's).
void InstallLevelMap(GameScreen& screen, Handle<LevelMap> map);

// The level being played: the game's level screen, its services and its path map; null members
// for what there is not.
struct LevelContext {
  GameScreen* screen = nullptr;
  LevelServices* services = nullptr;
  LevelMap* map = nullptr;
};
LevelContext CurrentLevel();

}  // namespace Game
