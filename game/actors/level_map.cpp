#include "game/actors/level_map.h"

#include <algorithm>
#include <vector>

#include "data/metadata/metadata_views.h"
#include "game/actors/active_object.h"
#include "game/actors/ferry_link.h"
#include "game/actors/map_points.h"
#include "game/actors/task.h"
#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/app/object_type.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "presentation/resource_caches.h"
#include "runtime/geometry.h"
#include "runtime/log.h"

namespace Game {

namespace {

// The flood's list of cells, kept between refreshes (every level map uses it in turn).
std::vector<int32_t>& FloodList() {
  static std::vector<int32_t> list;
  return list;
}

// Whether the flood may take a link kept for the walker in `slot`: only while the slot holds a
// walker that is not busy (a ferry's passenger who is working stops the way across).
bool WalkerIsFree(int32_t slot) {
  const auto* walker = dynamic_cast<const ActiveObject*>(HandleTable::Object(slot));
  return walker && !walker->IsBusy();
}

uint32_t Fold(uint32_t hash, uint32_t value) {
  for (int i = 0; i < 4; ++i) hash = (hash ^ ((value >> (8 * i)) & 0xFFu)) * 16777619u;
  return hash;
}

}  // namespace

LevelMap::LevelMap(const String& fileName, const ::MetadataNative::LevelMap& record) { Init(fileName, record); }

LevelMap::~LevelMap() {
  // The grid outlives this level (it is cached by name); its links must not outlive our splines.
  if (grid) grid->SetSplineLinks({});
}

Handle<LevelMap> LevelMap::Create(const String& fileName, const ::MetadataNative::LevelMap& record) {
  return ::Create<LevelMap>(fileName, record);
}

String LevelMap::FileNameOf(int32_t levelNumber) {
  return String("Data\\images\\levels\\level_") + String::FromInt(levelNumber, 2) + ".map";
}

void LevelMap::Init(const String& fileName, const ::MetadataNative::LevelMap& record) {
  splines = SplineListView(Metadata::MakeView(record));
  mapFileName = fileName;
  grid = GetMapGrid(fileName);
  cellFlags.AllocateZeroed(grid->CellCount());
  previewFlags.AllocateZeroed(grid->CellCount());
  metadataStamp = 0;
  RebuildSplineLinks();
}

uint32_t LevelMap::RecordStamp() const {
  const ::MetadataNative::LevelMap& record = *splines.view->record;
  uint32_t hash = Fold(Fold(2166136261u, record.node.stamp), record.Splines.node.stamp);
  hash = Fold(hash, static_cast<uint32_t>(record.Splines.Count()));
  for (int32_t i = 0; i < record.Splines.Count(); ++i) {
    const ::MetadataNative::Spline& spline = record.Splines.At(i);
    hash = Fold(Fold(hash, spline.node.stamp), spline.Points.node.stamp);
  }
  return hash != 0 ? hash : 1;
}

void LevelMap::RebuildSplineLinks() {
  const uint32_t stamp = RecordStamp();
  if (stamp == metadataStamp) return;
  metadataStamp = stamp;

  std::vector<SplineLinkRecord> records;
  Array<Handle<Spline>> linked;
  for (int32_t i = 0; i < splines.Count(); ++i) {
    Handle<Spline> spline = splines.At(i);
    const Array<IntPoint>& points = spline->Points();
    if (points.Count() < 2) continue;
    const GridCellPos first = MapGrid::PointToCell(points[0]);
    const GridCellPos last = MapGrid::PointToCell(points[points.Count() - 1]);
    const uint8_t directed = splines.view->record->Splines.At(i).Directed ? 1 : 0;
    records.push_back({i, first.column, first.row, last.column, last.row, &spline->link, directed});
    linked.Append(std::move(spline));
  }
  grid->SetSplineLinks(records);
  linkedSplines_ = std::move(linked);  // the old states go only now that no link reads them

  for (const auto& entry : disabledSplines) {
    if (Handle<Spline> spline = FindSpline(entry.key)) spline->link.enabled = 0;
  }
  if (!disabledSplines.IsEmpty()) Refresh(true, false);
}

void LevelMap::SetSplineEnabled(const String& name, bool enabled) {
  const Handle<Spline> spline = FindSpline(name);
  if (!spline) return;
  spline->link.enabled = enabled ? 1 : 0;
  Refresh(true, false);
  const int32_t at = disabledSplines.IndexOf(name);
  if (!enabled && at < 0) disabledSplines.Insert(name, uint8_t{0});
  if (enabled && at >= 0) disabledSplines.RemoveAt(at);
}

Handle<Spline> LevelMap::FindSpline(std::string_view name) {
  for (int32_t i = 0; i < splines.Count(); ++i) {
    if (splines.view->record->Splines.At(i).Name == name) return splines.At(i);
  }
  return {};
}

void LevelMap::FindSplineSeries(const String& base, Array<Handle<Spline>>& out) {
  if (base.IsEmpty()) return;
  for (int32_t n = 0;; ++n) {
    Handle<Spline> spline = FindSpline(base + "_" + String::FromInt(n).View());
    if (!spline) return;
    out.Append(std::move(spline));
  }
}

void LevelMap::Register(const Handle<GameObject>& object) {
  const ObjectEditor* t = object ? object->objectTemplate : nullptr;
  if (!t) return;
  const bool blocks = std::any_of(t->blockedPoints.begin(), t->blockedPoints.end(),
                                  [](const Array<IntPoint>& points) { return !points.IsEmpty(); });
  if (blocks) blockers.Append(object);
  if (t->checksReachability) reachTracked.Append(object);
  if (IsOfType(*object, TypeId::ShuttleStationEditor) && dynamic_cast<FerryLink*>(object.Get())) {
    ferries.Append(object);
  }
}

// ---- Blocked cells.

bool LevelMap::BlockedCellOf(const GameObject& object, IntPoint point, GridCellPos& cell) {
  const IntPoint at = PlacedPoint(object, point);
  // Floor, so that a point just left of or above the world blocks nothing.
  const float column = FloorF(static_cast<float>(at.x) / kGridCellWidth);
  const float row = FloorF(static_cast<float>(at.y) / kGridCellHeight);
  if (column < 0.0f || column >= static_cast<float>(kGridColumns) || row < 0.0f ||
      row >= static_cast<float>(kGridRows)) {
    return false;
  }
  cell = {static_cast<int32_t>(column), static_cast<int32_t>(row)};
  return true;
}

void LevelMap::MarkBlockedCells(std::span<uint8_t> flags, const Array<Handle<GameObject>>& objects) const {
  if (flags.size() != static_cast<size_t>(kGridCellCount)) return;
  for (uint8_t& f : flags) f = static_cast<uint8_t>(f & ~kCellBlocked);
  for (const Handle<GameObject>& object : objects) {
    const ObjectEditor* t = object ? object->objectTemplate : nullptr;
    if (!t || object->variant >= static_cast<uint32_t>(t->blockedPoints.Count())) continue;  // no set: blocks nothing
    for (const IntPoint& point : t->blockedPoints[static_cast<int32_t>(object->variant)]) {
      GridCellPos cell;
      if (!BlockedCellOf(*object, point, cell)) continue;
      flags[static_cast<size_t>(cell.row * kGridColumns + cell.column)] |= kCellBlocked;
    }
  }
}

// ---- Refresh.

void LevelMap::Refresh(bool replan, bool keepRoutes) {
  if (refreshing_) {
    // One more pass once this one ends; the passes asked for meanwhile fold into it.
    refreshPending_ = true;
    if (replan) {
      pendingReplan_ = true;
      pendingKeepRoutes_ = pendingKeepRoutes_ && keepRoutes;
    }
    return;
  }
  refreshing_ = true;
  try {
    RefreshPass(replan, keepRoutes);
    while (refreshPending_) {
      const bool again = std::exchange(pendingReplan_, false);
      const bool keep = std::exchange(pendingKeepRoutes_, true);
      refreshPending_ = false;
      RefreshPass(again, keep);
    }
  } catch (...) {
    refreshing_ = refreshPending_ = pendingReplan_ = false;
    pendingKeepRoutes_ = true;
    throw;
  }
  refreshing_ = false;
}

void LevelMap::RefreshPass(bool replan, bool keepRoutes) {
  MarkBlockedCells({cellFlags.begin(), cellFlags.end()}, blockers);
  if (!replan) return;
  if (!keepRoutes) {
    for (int32_t i = 0; i < walkingTasks.Count(); ++i) {
      const Handle<Task> task = walkingTasks[i];
      if (task) task->PlanPath();
    }
  }
  FloodFromMainBuilding(CurrentLevel().services);
}

void LevelMap::RemoveTask(const Handle<Task>& task) {
  if (!task) return;
  if (const int32_t at = walkingTasks.IndexOf(task); at >= 0) walkingTasks.RemoveAt(at);
  for (const Handle<Task>& step : task->steps) RemoveTask(step);
}

void LevelMap::FloodFromMainBuilding(LevelServices* level) {
  const Handle<GameObject> mainBuilding = level ? level->MainBuilding() : Handle<GameObject>();
  if (!mainBuilding) return;
  IntPoint door;
  if (!DoorOf(*mainBuilding, door)) {
    if (!toldNoDoor_) {
      const ObjectEditor* t = mainBuilding->objectTemplate;
      kqLog("level map", "the main building (%s) has no enter point: nothing counts as reachable",
            t ? t->name.CStr() : "no template");
      toldNoDoor_ = true;
    }
    return;
  }
  const GridCellPos start = MapGrid::PointToCell(door);

  // Breadth first from the door's cell, which counts whatever it is; the reachable bit marks the
  // cells met. A step enters a neighbour a search may enter (walkable, not blocked); a spline's link
  // counts when on, usable from anywhere and open to every walker or kept for one that is free.
  const MapGridCell* const cells = &grid->CellAt(0, 0);  // row by row, kGridCellCount of them
  uint8_t* const flags = cellFlags.begin();
  for (uint8_t& f : cellFlags) f = static_cast<uint8_t>(f & ~kCellReachable);
  std::vector<int32_t>& list = FloodList();
  list.clear();
  const auto meet = [&](int32_t cell) {
    if ((flags[cell] & (kCellReachable | kCellBlocked)) != 0 || CellKindTable[cells[cell].kind].walkEase == 0) return;
    flags[cell] |= kCellReachable;
    list.push_back(cell);
  };
  const int32_t first = start.row * kGridColumns + start.column;
  flags[first] |= kCellReachable;
  list.push_back(first);
  for (size_t next = 0; next < list.size(); ++next) {
    const int32_t cell = list[next];
    const int32_t column = cell % kGridColumns;
    const int32_t row = cell / kGridColumns;
    for (int32_t r = std::max(row - 1, 0); r <= std::min(row + 1, kGridRows - 1); ++r) {
      for (int32_t c = std::max(column - 1, 0); c <= std::min(column + 1, kGridColumns - 1); ++c) meet(r * kGridColumns + c);
    }
    for (const GridLink& link : cells[cell].links) {
      const int32_t walker = link.state->allowedWalker;
      if (!link.state->enabled || !link.usable || (walker != -1 && !WalkerIsFree(walker))) continue;
      meet(link.targetRow * kGridColumns + link.targetColumn);
    }
  }
  MarkReachableObjects();
}

void LevelMap::MarkReachableObjects() {
  for (const Handle<GameObject>& object : reachTracked) {
    if (object) object->reachable = ReachesEnterPoint(*object) ? 1 : 0;
  }
}

bool LevelMap::DoorOf(const GameObject& mainBuilding, IntPoint& door) {
  const ObjectEditor* t = mainBuilding.objectTemplate;
  if (!t || t->enterPoints.IsEmpty()) return false;
  const OrientedPoint& first = t->enterPoints[0];
  const IntPoint origin = mainBuilding.placement ? IntPoint{mainBuilding.placement->X, mainBuilding.placement->Y}
                                                 : PlacedPoint(mainBuilding, IntPoint{0, 0});
  door = {AddClamped(origin.x, first.x), AddClamped(origin.y, first.y)};
  return true;
}

bool LevelMap::ReachesEnterPoint(const GameObject& object) const {
  const ObjectEditor* t = object.objectTemplate;
  if (!t) return false;
  for (const OrientedPoint& point : t->enterPoints) {
    const GridCellPos cell = MapGrid::PointToCell(PlacedPoint(object, point));
    if (cellFlags[cell.row * kGridColumns + cell.column] & kCellReachable) return true;
  }
  return false;
}

// ---- Routes.

bool LevelMap::FindRoute(GameObject& walker, MapGrid::Point destination, Array<PathWaypoint>& route,
                         bool nearestCell) {
  if (!route.IsEmpty()) route.Clear();
  const IntPoint offset = HotSpotOffset(walker);
  const IntPoint here = HotSpotPoint(walker);
  IntPoint start = here;
  if (const auto* actor = dynamic_cast<const ActiveObject*>(&walker); actor && actor->spline) {
    start = {AddClamped(actor->splineWaypoint.x, offset.x), AddClamped(actor->splineWaypoint.y, offset.y)};
  }
  MapGrid& g = *grid;
  const CellFlagView flags = Flags();
  const auto finish = [&] {
    // A goal cell entered along a spline keeps that link, so that the walker follows the spline to
    // the goal instead of walking straight across what the spline spans.
    route[route.Count() - 1].linkId = g.GoalLinkId();
    // Smoothed from where the walker stands; the route itself starts after that point.
    const GridCellPos cell = MapGrid::PointToCell(here);
    route.InsertAt(0, PathWaypoint{here.x, here.y, g.CellAt(cell.column, cell.row).kind, -1});
    g.SmoothPath(flags, route);
    route.RemoveAt(0);
    return true;
  };
  if (g.FindPath(start, destination, flags, &route, walker.selfIndex)) return finish();
  if (!nearestCell) return false;

  // Rings of cells around the walker's cell, nearest first, for one the main building reaches.
  const GridCellPos centre = MapGrid::PointToCell(here);
  const auto reachable = [&](int32_t column, int32_t row) {
    return column >= 0 && column < kGridColumns && row >= 0 && row < kGridRows &&
           (cellFlags[row * kGridColumns + column] & kCellReachable) != 0;
  };
  for (int32_t r = 1; r <= 99; ++r) {
    GridCellPos hit{-1, -1};
    for (int32_t column = centre.column - r; column <= centre.column + r && hit.column < 0; ++column) {
      if (reachable(column, centre.row - r)) {
        hit = {column, centre.row - r};
      } else if (reachable(column, centre.row + r)) {
        hit = {column, centre.row + r};
      }
    }
    for (int32_t row = centre.row - r + 1; row <= centre.row + r - 1 && hit.column < 0; ++row) {
      if (reachable(centre.column - r, row)) {
        hit = {centre.column - r, row};
      } else if (reachable(centre.column + r, row)) {
        hit = {centre.column + r, row};
      }
    }
    if (hit.column < 0) continue;
    // From 10 pixels per column and row, not the cell's true size: the point lies in the cell up
    // and to the left of the one found, and routes depend on it.
    return g.FindPath({10 * hit.column, 10 * hit.row}, destination, flags, &route, walker.selfIndex) && finish();
  }
  return false;
}

// ---- The screen and the level.

void InstallLevelMap(GameScreen& screen, Handle<LevelMap> map) {
  if (const Handle<LevelMap> old = screen.levelMap) {
    for (Array<Handle<GameObject>>* list : {&old->blockers, &old->reachTracked, &old->ferries}) {
      const int32_t at = screen.objectLists.IndexOf(list);
      if (at >= 0) screen.objectLists.RemoveAt(at);
    }
  }
  screen.levelMap = std::move(map);
  if (LevelMap* installed = screen.levelMap.Get()) {
    screen.objectLists.Append(&installed->blockers);
    screen.objectLists.Append(&installed->reachTracked);
    screen.objectLists.Append(&installed->ferries);
  }
}

LevelContext CurrentLevel() {
  LevelContext level;
  if (!gGame || !gGame->levelScreen) return level;
  level.screen = gGame->levelScreen.Get();
  level.services = level.screen->AsLevel();
  level.map = level.screen->levelMap.Get();
  return level;
}

}  // namespace Game
