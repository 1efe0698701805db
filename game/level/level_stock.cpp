// Game::Level's stock operations: the level's resources live in the HUD's counters; its people:
// the workers and druids counted for an action and picked for a job; and what else the level asks
// of its HUD: Escape and the demolition mode's marks.

#include <algorithm>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "game/actors/building_view.h"
#include "game/actors/global_task.h"
#include "game/actors/human.h"
#include "game/actors/level_map.h"
#include "game/actors/route_floor.h"
#include "game/actors/worker.h"
#include "game/actors/worker_home.h"
#include "game/app/game.h"
#include "game/app/objects_info.h"
#include "game/effects/float_text.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "game/level/level_time.h"
#include "game/level/value_object.h"
#include "game/templates/object_editor.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr float kNoRouteYet = 999999.0f;  // longer than any walk on a level
constexpr int32_t kEndPulse = 99;         // a pulse count that ends a running point-out pulse

// Moves a counter's amount by `delta` (the target of its change; the HUD makes it show at once). No
// change starts no animation.
void Adjust(HudServices& hud, ResourceKind kind, int32_t delta) {
  ValueObject* counter = hud.Counter(kind);
  if (!counter) return;
  const float target = counter->change.target + static_cast<float>(delta);
  if (target != counter->change.target) counter->change.AnimateTo(target);
}

// The druid of a hut of the level's list; empty for a hut without one.
Handle<Human> DruidOf(const Handle<MapObject>& hut) {
  const auto* view = dynamic_cast<const BuildingView*>(hut.Get());
  return view ? view->HutDruid() : Handle<Human>();
}

// Moves up to `wanted` candidates to `out`, one at a time the one with the shortest walk to an enter
// point of the target (ties to the earlier candidate and enter point); one without a way there is
// never picked, and a round that finds nobody ends the picking.
//
// Every pair of a candidate and an enter point waits in a queue ordered by its walk's length, or
// while unmeasured by a floor under it (RouteFloors), then by candidate and enter point. The first
// unmeasured pair is searched and goes back with its length, or out when it has no route; the first
// measured pair wins the round, as no pair behind it walks shorter, nor as far and comes earlier. A
// pair measured once serves every later round, and a pair whose floor lies beyond the winners is
// never searched. The floors start as straight lines; once a search finds no route or a walk well
// longer than its straight line (the ground is not open), the moves bound of the map's flood raises
// the floors of the pairs still unmeasured.
void PickNearest(int32_t wanted, const Array<Handle<Human>>& candidates, Array<Handle<Human>>& out,
                 const Handle<MapObject>& target) {
  LevelMap* map = CurrentLevel().map;
  const ObjectEditor* targetTemplate = target ? target->objectTemplate : nullptr;
  if (!map || !map->grid || !targetTemplate || wanted <= 0 || candidates.IsEmpty()) return;
  const IntPoint at{SaturateToInt32(target->x), SaturateToInt32(target->y)};
  std::vector<MapGrid::Point> goals;
  for (const OrientedPoint& enter : targetTemplate->enterPoints) {
    goals.push_back({AddClamped(at.x, enter.x), AddClamped(at.y, enter.y)});
  }
  static RouteFloors floors;  // its storage kept from one choice to the next
  floors.Build(*map->grid, map->Flags(), goals, candidates, false);
  // The flood costs about one long search: worth it only where it can spare another candidate's.
  bool flooded = candidates.Count() < 2;

  struct Pair {
    float length = 0.0f;  // measured, or a floor under it
    int32_t candidate = 0;
    int32_t enter = 0;
    bool measured = false;
  };
  const auto later = [](const Pair& a, const Pair& b) {
    return std::tie(a.length, a.candidate, a.enter) > std::tie(b.length, b.candidate, b.enter);
  };
  std::vector<Pair> queue;
  for (int32_t i = 0; i < candidates.Count(); ++i) {
    for (int32_t e = 0; e < static_cast<int32_t>(goals.size()); ++e) queue.push_back({floors.For(e, i), i, e, false});
  }
  std::make_heap(queue.begin(), queue.end(), later);
  const auto raiseFloors = [&] {
    floors.Build(*map->grid, map->Flags(), goals, candidates, true);
    std::erase_if(queue, [&](Pair& pair) {
      if (!pair.measured) pair.length = floors.For(pair.enter, pair.candidate);
      return pair.length == RouteFloors::kNoRoute;
    });
    std::make_heap(queue.begin(), queue.end(), later);
    flooded = true;
  };

  std::vector<uint8_t> picked(static_cast<size_t>(candidates.Count()), 0);
  Array<PathWaypoint> route;
  for (int32_t round = 0; round < wanted; ++round) {
    int32_t winner = -1;
    while (winner < 0 && !queue.empty()) {
      std::pop_heap(queue.begin(), queue.end(), later);
      const Pair first = queue.back();
      queue.pop_back();
      if (picked[static_cast<size_t>(first.candidate)]) continue;
      if (first.measured) {
        winner = first.candidate;
        break;
      }
      Human& candidate = *candidates[first.candidate];
      route.Clear();
      const bool found = map->FindRoute(candidate, goals[static_cast<size_t>(first.enter)], route, false);
      const float length = found ? candidate.PathLength(route) : kNoRouteYet;
      // A walk as long as the start's best length never wins.
      if (length < kNoRouteYet) {
        queue.push_back({length, first.candidate, first.enter, true});
        std::push_heap(queue.begin(), queue.end(), later);
      }
      if (!flooded && !(length <= first.length * 1.25f + 2.0f * kGridCellWidth)) raiseFloors();
    }
    if (winner < 0) return;
    picked[static_cast<size_t>(winner)] = 1;
    out.Append(candidates[winner]);
  }
}

// Outside hardcore every worker and every druid counts for a job, busy or not: jobs wait for them.
bool EveryoneCounts(const GlobalTaskManager* tasks) {
  return tasks ? tasks->modeFlag != 0 : GlobalTaskManager::ModeFlagForCurrentPlayer();
}

}  // namespace

HudServices* Level::Hud() const {
  GameObject* object = gui.Get();
  if (!object) return nullptr;
  // Every object on the level asks on every step: the cast is made once per class of HUD, and the
  // place of the services inside an object of that class is kept.
  const std::type_info* type = &typeid(*object);
  if (type != hudType_) {
    auto* hud = dynamic_cast<HudServices*>(object);
    hudType_ = type;
    hudOffset_ = hud ? reinterpret_cast<char*>(hud) - reinterpret_cast<char*>(object) : kNoHud;
  }
  if (hudOffset_ == kNoHud) return nullptr;
  return reinterpret_cast<HudServices*>(reinterpret_cast<char*>(object) + hudOffset_);
}

void Level::RefreshInterface() {
  if (HudServices* hud = Hud()) hud->Refresh();
}

bool Level::OnGameKey(int32_t key, int32_t /*flags*/) {
  constexpr int32_t kEscape = 27;
  HudServices* hud = Hud();
  return key == kEscape && hud && hud->OnEscape();
}

bool Level::CanAfford(const ObjectInfo* row, CostKind kind) {
  // A druid's job is no payment: it is never affordable.
  if (!Hud() || !row || kind == CostKind::DruidJob) return false;
  const ResourceAmounts cost = row->Cost(kind);
  return StockAmount(ResourceKind::Food) >= cost.food && StockAmount(ResourceKind::Stone) >= cost.stone &&
         StockAmount(ResourceKind::Silver) >= cost.silver && StockAmount(ResourceKind::Wood) >= cost.wood;
}

void Level::AddResources(const ObjectInfo& record) {
  HudServices* hud = Hud();
  if (!hud) return;
  Adjust(*hud, ResourceKind::Food, std::max(record.foodProfit, 0));
  Adjust(*hud, ResourceKind::Wood, std::max(record.woodProfit, 0));
  Adjust(*hud, ResourceKind::Stone, std::max(record.stoneProfit, 0));
  Adjust(*hud, ResourceKind::Silver, std::max(record.silverProfit, 0));
}

void Level::PayCost(const ObjectInfo* row, CostKind kind, Handle<GameObject> object) {
  HudServices* hud = Hud();
  if (!row) {
    kqLogError("level", "a cost was to be paid without a settings row: nothing is paid");
    return;
  }
  if (!hud || kind == CostKind::DruidJob) return;
  const ResourceAmounts cost = row->Cost(kind);
  Adjust(*hud, ResourceKind::Food, -cost.food);
  Adjust(*hud, ResourceKind::Stone, -cost.stone);
  Adjust(*hud, ResourceKind::Silver, -cost.silver);
  Adjust(*hud, ResourceKind::Wood, -cost.wood);
  if (!object) return;
  ShowResourceMarks({-cost.food, -cost.wood, -cost.stone, -cost.silver}, false, kFloatTextRed,
                    object->x + object->width / 2.0f, object->y);
}

bool Level::HasEnoughPeople(const ObjectInfo& row, CostKind kind) {
  const int32_t needed = kind == CostKind::Demolition ? row.demolitionPeopelsCost
                         : kind == CostKind::Collect  ? row.peoplesCollectCost
                                                      : row.peopelsCost;
  if (kind != CostKind::DruidJob) return AvailableWorkers() >= static_cast<float>(needed);
  const bool everyone = EveryoneCounts(workerTasks.Get());
  float count = 0.0f;
  for (const Handle<MapObject>& hut : druidHuts) {
    const Handle<Human> druid = DruidOf(hut);
    if (druid && (everyone || !druid->IsBusy())) count += 1.0f;
  }
  return count >= static_cast<float>(needed);
}

float Level::AvailableWorkers() {
  HudServices* hud = Hud();
  const ValueObject* people = hud ? hud->Counter(ResourceKind::People) : nullptr;
  if (!people) return 0.0f;
  return EveryoneCounts(workerTasks.Get()) ? people->total.target : people->total.target - static_cast<float>(people->Amount());
}

void Level::PickFreeWorkers(int32_t wanted, Array<Handle<Human>>& out, const Handle<MapObject>& target) {
  const auto* home = dynamic_cast<const WorkerHome*>(mainBuilding.Get());
  if (!home) return;
  Array<Handle<Human>> candidates;
  if (completion) {
    // The level is won: every worker on it may be sent, whoever's home it is.
    for (const Handle<GameObject>& object : objects) {
      const Handle<Worker> worker = Handle<Worker>::DynamicCast(object);
      if (worker && !worker->IsBusy()) candidates.Append(Handle<Human>(worker));
    }
  } else {
    for (const Handle<Worker>& resident : home->Residents()) {
      if (resident && !resident->IsBusy()) candidates.Append(Handle<Human>(resident));
    }
  }
  PickNearest(wanted, candidates, out, target);
}

void Level::PickFreeDruids(int32_t wanted, Array<Handle<Human>>& out, const Handle<MapObject>& target) {
  Array<Handle<Human>> candidates;
  for (const Handle<MapObject>& hut : druidHuts) {
    Handle<Human> druid = DruidOf(hut);
    if (druid && !druid->IsBusy()) candidates.Append(std::move(druid));
  }
  PickNearest(wanted, candidates, out, target);
}

int32_t Level::StockAmount(ResourceKind kind) {
  HudServices* hud = Hud();
  ValueObject* counter = hud ? hud->Counter(kind) : nullptr;
  return counter ? counter->Amount() : 0;
}

bool Level::DemolitionMode() {
  HudServices* hud = Hud();
  return hud && hud->DemolitionMode();
}

void Level::GrantTimeBonus() {
  HudServices* hud = Hud();
  TimePanelServices* panel = hud ? hud->Timer() : nullptr;
  if (panel) panel->PayBack(panel->FullTime() * kTimeBonusShare);
}

void Level::PointOutDemolishable() {
  if (!levelMap || !gGame) return;
  const ObjectInfo* mainBuildingRow = &gGame->objectsInfo[ObjectKind::MainBuilding];
  for (const Handle<GameObject>& blocker : levelMap->blockers) {
    auto* object = dynamic_cast<MapObject*>(blocker.Get());
    if (object && object->reachable && object->demolishable && object->objectInfo != mainBuildingRow &&
        !KeepsFromDemolition(*object)) {
      object->PointOut(0);
    }
  }
}

void Level::ClearPointOut() {
  if (!levelMap) return;
  for (const Handle<GameObject>& blocker : levelMap->blockers) {
    auto* object = dynamic_cast<MapObject*>(blocker.Get());
    if (!object || object->pulse1 <= 0.0f) continue;
    object->pulse1Count = kEndPulse;
    object->pulse1Rising = 0;
  }
}

}  // namespace Game
