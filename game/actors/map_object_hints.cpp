// Game::MapObject's answers to a click that cannot order work: the refused click (SendWorkers),
// the route preview (ShowRoute, ShowRouteFrom) and the four one-line hints.

#include <span>
#include <string>

#include "game/actors/building_view.h"
#include "game/actors/human.h"
#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/actors/map_points.h"
#include "game/actors/path_object.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr float kHintLifetime = 3.0f;
constexpr Color kHintColour{191, 0, 0, 255};
constexpr float kPressGlowDone = 10.0f;  // timeSincePress that ends the screen's press glow
constexpr float kNoRouteYet = 999999.0f;  // longer than any walk on a level
// The split handed to the shown route when no clearable obstacle lies on it.
constexpr Point kNoSplit{100000.0f, 100000.0f};

// Without a game the key itself serves as the text.
WString Text(std::string_view key) { return gGame ? gGame->stringsInfo.GetText(key) : WString::FromString(key); }

// A hint: one line in the hint colour, 3 s, over the object, on the current screen; not opened.
void ShowHintText(MapObject& o, Handle<PopUpWindow>& member, const WString& text) {
  // The old pop-up leaves the screen before the member is overwritten, because this handle is what
  // identifies it there.
  if (member) {
    if (GameScreen* screen = CurrentScreen()) screen->RemoveObject(member);
  }
  member = PopUpWindow::Create(kHintLifetime);
  member->Rows.Append(PanelRow());
  member->Rows[0].Append(TextInfo::CreateWithFont(text, DefaultFont(), Point{0.0f, 0.0f}, kHintColour));
  member->PlaceNear(Handle<GameObject>::FromIndexCounted(o.selfIndex), 0.0f, 0.0f);
  if (GameScreen* screen = CurrentScreen()) screen->AddObject(member);
}

void ShowHint(MapObject& o, Handle<PopUpWindow>& member, std::string_view key) { ShowHintText(o, member, Text(key)); }

// The callers' convention: build the pop-up when it is missing, then open it.
template <class Show>
void Open(Handle<PopUpWindow>& member, Show show) {
  // An existing pop-up is only opened again, not rebuilt. The second test is needed because a
  // panel's show method may build nothing, for instance without its objectInfo.
  if (!member) show();
  if (member) member->Open = 1;
}

// The costs an unaffordable click is refused for outside demolition mode; false when there are none
// to name (a building that is neither broken nor unfinished nor collects and has no upgrade).
// `produce`: a house's produce waits in ownInfo.
bool RefusedCosts(const MapObject& o, bool produce, ResourceAmounts& costs) {
  const auto* building = o.isBuilding ? dynamic_cast<const BuildingView*>(&o) : nullptr;
  if (!building) {
    if (!o.objectInfo) return false;
    costs = o.objectInfo->Cost(CostKind::Work);
    return true;
  }
  const BuildingClass kind = building->Class();
  const bool collects = (kind == BuildingClass::House && produce) ||
                        (kind == BuildingClass::Factory && const_cast<BuildingView*>(building)->CanCollect());
  // The order of the cases decides: a broken house with produce waiting names its repair costs, a
  // sound one with produce its collect costs, and only one with neither its upgrade's. A case
  // whose cost row is missing falls through to the next.
  if (building->NeedsBuilding() && o.objectInfo) {
    costs = o.objectInfo->Cost(CostKind::Work);
  } else if (collects && o.objectInfo) {
    costs = o.objectInfo->Cost(CostKind::Collect);
  } else if (o.upgradeInfo) {
    costs = o.upgradeInfo->Cost(CostKind::Work);
  } else {
    return false;
  }
  return true;
}

// A building standing on a building place that is not highlighted now.
bool OnPlaceNotHighlighted(const MapObject& o) {
  const auto* building = o.isBuilding ? dynamic_cast<const BuildingView*>(&o) : nullptr;
  const Handle<MapObject> place = building ? building->BuildingPlace() : Handle<MapObject>();
  const auto* view = dynamic_cast<const BuildingView*>(place.Get());
  // A building without a place, or an object that is no building, gives false, so only a real
  // place can refuse the click.
  return view && !view->IsHighlighted();
}

// Gives an empty handle both for a hut without a druid and for an object that is no BuildingView;
// ShowRoute skips either.
Handle<Human> DruidOf(const Handle<MapObject>& hut) {
  const auto* view = dynamic_cast<const BuildingView*>(hut.Get());
  return view ? view->HutDruid() : Handle<Human>();
}

}  // namespace

void PlayVoiceOnce(ResourceRef<SoundInstance>& slot, const char* name) {
  if (slot && slot->IsPlaying()) return;
  const SecondRef<SoundEffect> sound = GetSound(name);
  if (!sound) return;
  ResourceRef<SoundInstance> instance = sound->Play(false);
  // Tracked before the move below, which leaves the local reference empty.
  if (gGame && gGame->ambientSound && instance) gGame->ambientSound->trackedSounds.Append(instance);
  slot = std::move(instance);
}

// ---- The hints.

void MapObject::ShowCantUseHint() { ShowHint(*this, cantUseHint, "cant use that"); }
void MapObject::ShowNoPathHint() { ShowHint(*this, noPathHint, "no path"); }
void MapObject::ShowNoQuestPassedHint() { ShowHint(*this, noQuestPassedHint, "no quest passed"); }
void MapObject::ShowKeptStandingHint() { ShowHint(*this, keptStandingHint, "needed for goal"); }

void MapObject::ShowNoteHint() {
  const WString note = HintNote();
  if (note.IsEmpty()) return;
  // The text is fixed when the pop-up is built; while that pop-up exists, a changed note does not
  // replace it.
  Open(noteHint, [&] { ShowHintText(*this, noteHint, note); });
}

void MapObject::ShowNoWorkersHint() {
  const char* key = "no workers";
  if (druidJob) {
    LevelServices* level = CurrentLevel().services;
    // A druid job without level services also reads "no druid huts".
    key = level && !level->DruidHuts().empty() ? "no druids" : "no druid huts";
  }
  ShowHint(*this, noWorkersHint, key);
}

// ---- The refused click.

void MapObject::PlayRefusal() {
  if (noIcon) noIcon->Show(0.0f);
  if (wrongClickSound) wrongClickSound->PlayAt(Point{x, y}, false);
  timeSincePress = kPressGlowDone;
}

void MapObject::RefuseWithdrawal() {
  HideHintPanels();
  PlayRefusal();
  // The update recomputes this flag; setting it here makes it hold from the moment the hint opens.
  keptStanding = 1;
  Open(keptStandingHint, [this] { ShowKeptStandingHint(); });
}

// Gives one reason per click: the checks run in order of weight and return at the first that
// applies. All pop-ups are closed first, so only the reason found now is left open.
void MapObject::SendWorkers() {
  HideHintPanels();
  // 0 and 0.4 count as under way; -1 (idle) and 1 (done) do not, so a finished object can be
  // refused again like an idle one.
  const bool workUnderWay = workProgress >= 0.0f && workProgress != 1.0f;
  if (!usable && !workUnderWay) {
    Open(cantUseHint, [this] { ShowCantUseHint(); });
    return;
  }
  LevelServices* level = CurrentLevel().services;
  auto noWorkers = [this, level] {
    Open(noWorkersHint, [this] { ShowNoWorkersHint(); });
    // Only the last flag, the people counter, is set; the four resources stay still.
    if (level) level->FlashMissingResources(false, false, false, false, true);
    // "no_worker" shares its slot with "druid_no_path", so neither starts while the other is still
    // playing.
    PlayVoiceOnce(druidVoice, "no_worker");
  };

  if (druidJob) {
    if (workUnderWay) return;
    PlayRefusal();
    if (!reachable) {
      // No hint is opened here because ShowRoute opens "no path" itself, even when it finds no
      // route to draw.
      ShowRoute();
      PlayVoiceOnce(druidVoice, "druid_no_path");
    } else if (!affordable) {
      Open(resourcesPanel, [this] { ShowResourcesPanel(-1.0f); });
    } else if (!enoughPeople) {
      noWorkers();
    }
    return;
  }

  if (GameScreen* screen = CurrentLevel().screen) {
    for (const Handle<GameObject>& object : screen->objects) {
      // This covers the routes of all objects on the screen, not just this one's. It has to come
      // before ShowRoute below, or the new route would fade as well, and before the workUnderWay
      // test, so that a click on a busy object clears old routes too.
      if (auto* route = dynamic_cast<PathObject*>(object.Get())) route->fade = 1.0f;
    }
  }
  if (workUnderWay) return;
  // The icon goes at once rather than fading, since the "no" icon shown next stands on the same
  // hot spot.
  if (yesIcon) yesIcon->Hide(-1.0f);
  PlayRefusal();
  // Pulling it down would leave an open goal beyond reach: no other reason matters.
  if (level && level->DemolitionMode() && level->KeepsFromDemolition(*this)) {
    Open(keptStandingHint, [this] { ShowKeptStandingHint(); });
    return;
  }
  if (!reachable) {
    ShowRoute();
    PlayVoiceOnce(workerVoice, "worker_no_path");
    return;
  }
  if (OnPlaceNotHighlighted(*this)) {
    Open(noPathHint, [this] { ShowNoPathHint(); });
    return;
  }
  if (!questPassed) {
    Open(noQuestPassedHint, [this] { ShowNoQuestPassedHint(); });
    return;
  }
  if (!affordable) {
    ResourceAmounts costs;
    bool named = false;
    if (level && level->DemolitionMode()) {
      Open(workResourcesPanel, [this] { ShowWorkResourcesPanel(-1.0f); });
      if (objectInfo) {
        costs = objectInfo->Cost(CostKind::Demolition);
        named = true;
      }
    } else {
      Open(resourcesPanel, [this] { ShowResourcesPanel(-1.0f); });
      named = RefusedCosts(*this, HasProduce(), costs);
    }
    // The panel is already open at this point; without named costs or a level there is just
    // nothing to flash or speak.
    if (!named || !level) return;
    // Cost less stock, so a surplus is negative: 50 wood asked with 30 in stock gives 20, with 80
    // in stock -30. Only amounts above 0 set the flags below, while WarnShortage receives the raw
    // differences.
    const ResourceAmounts shortfall{costs.food - level->StockAmount(ResourceKind::Food),
                          costs.wood - level->StockAmount(ResourceKind::Wood),
                          costs.stone - level->StockAmount(ResourceKind::Stone),
                          costs.silver - level->StockAmount(ResourceKind::Silver)};
    const bool food = shortfall.food > 0, wood = shortfall.wood > 0, stone = shortfall.stone > 0,
               silver = shortfall.silver > 0;
    level->PointOutResourceSources(food, wood, stone, silver);
    level->FlashMissingResources(food, wood, stone, silver, false);
    level->WarnShortage(shortfall.food, shortfall.wood, shortfall.stone, shortfall.silver,
                        Handle<MapObject>::FromIndexCounted(selfIndex));
    return;
  }
  if (!enoughPeople) {
    noWorkers();
    return;
  }
  // OnPress calls in only when reachable, affordable, enoughPeople or questPassed fails, and each
  // of those has returned by now, so this line serves other callers.
  if (!upgradeInfo) Open(noUpgradesPanel, [this] { ShowNoUpgradesPanel(-1.0f); });
}

// ---- The route preview.

void MapObject::ShowRoute() {
  if (!druidJob) {
    // An empty start stands for the main building.
    ShowRouteFrom({});
    return;
  }
  const LevelContext current = CurrentLevel();
  const ObjectEditor* t = objectTemplate;
  if (!t || t->enterPoints.Count() == 0) {
    kqLog("route", "a druid job's object without an enter point has no route to show");
    // ShowRouteFrom, which otherwise opens this hint, is not reached on this path, so it is opened
    // here.
    Open(noPathHint, [this] { ShowNoPathHint(); });
    return;
  }
  const std::span<const Handle<MapObject>> huts =
      current.services ? current.services->DruidHuts() : std::span<const Handle<MapObject>>();
  bool anyFree = false;
  // A pass of its own, because whether busy druids count depends on all the huts and must be known
  // before the first walk is measured.
  for (const Handle<MapObject>& hut : huts) {
    const Handle<Human> druid = DruidOf(hut);
    if (druid && !druid->IsBusy()) anyFree = true;
  }
  // The huts whose druid would come: the free ones, or with none free every hut with a druid.
  Handle<MapObject> winner;
  float best = kNoRouteYet;
  // Huts are compared by the walk to the first enter point alone, while ShowRouteFrom tries the
  // enter points in turn, so the route drawn may end at another one.
  const IntPoint target = PlacedPoint(*this, t->enterPoints[0]);
  Array<PathWaypoint> route;
  for (const Handle<MapObject>& hut : huts) {
    const Handle<Human> druid = DruidOf(hut);
    if (!druid || (anyFree && druid->IsBusy()) || !current.map) continue;
    route.Clear();
    if (!current.map->FindRoute(*druid, {target.x, target.y}, route, false)) route.Clear();
    // The strict comparison keeps the earlier hut on a tie: walks of 12, 9 and 9 choose the second
    // hut.
    if (const float length = druid->PathLength(route); length < best) {
      best = length;
      winner = hut;
    }
  }
  // With no hut chosen the handle is empty, and the preview starts from the main building instead.
  ShowRouteFrom(Handle<GameObject>(winner));
}

// The hint opens first, so each early return below still leaves the player an answer. The route is
// then searched with clearable obstacles treated as open, cut where it meets the first of them,
// smoothed, and put on the screen as a PathObject.
void MapObject::ShowRouteFrom(Handle<GameObject> start) {
  Open(noPathHint, [this] { ShowNoPathHint(); });
  const LevelContext current = CurrentLevel();
  if (!start && current.services) start = current.services->MainBuilding();
  if (!start || !current.map || !current.map->grid || !objectTemplate) return;
  LevelMap& map = *current.map;

  const ObjectEditor* from = start->objectTemplate;
  if (!from || from->enterPoints.Count() == 0) {
    kqLog("route", "a route's start object without an enter point: no route shown");
    return;
  }

  // Obstacles workers could clear stay out of the preview's blocked cells, so a route may cross them.
  Array<Handle<GameObject>> solid, clearable;
  for (const Handle<GameObject>& blocker : map.blockers) {
    if (blocker) (blocker->blocksWay ? clearable : solid).Append(blocker);
  }
  const std::span<uint8_t> preview{map.previewFlags.begin(), map.previewFlags.end()};
  map.MarkBlockedCells(preview, solid);
  // A view of the cells just marked. The search and the smoothing both take it, so they judge by
  // the same blocked cells.
  const CellFlagView flags{map.previewFlags.begin(), map.previewFlags.end()};

  IntPoint origin = start->placement ? IntPoint{start->placement->X, start->placement->Y}
                                     : PlacedPoint(*start, IntPoint{0, 0});
  if (const auto* building = dynamic_cast<const BuildingView*>(start.Get())) {
    // A building on a building place has its origin placed through that place before the enter
    // point is added.
    if (const Handle<MapObject> place = building->BuildingPlace()) origin = PlacedPoint(*place, origin);
  }
  // The enter point is an offset from the origin: origin (40, 20) with enter point (5, -3) starts
  // the route at (45, 17).
  const IntPoint startPoint{AddClamped(origin.x, from->enterPoints[0].x), AddClamped(origin.y, from->enterPoints[0].y)};

  MapGrid& grid = *map.grid;
  Array<PathWaypoint> route;
  // Declared outside the loop because the end point is appended after it; the break leaves it at
  // the enter point that was reached.
  IntPoint target{};
  bool found = false;
  for (const OrientedPoint& enter : objectTemplate->enterPoints) {
    target = PlacedPoint(*this, enter);
    // Drops whatever an earlier failed attempt may have left in the route.
    route.Clear();
    if (grid.SearchRoute({startPoint.x, startPoint.y}, {target.x, target.y}, flags, &route, -1)) {
      found = true;
      break;
    }
  }
  if (!found) return;

  // The cut: the first route cell that a clearable obstacle covers; each such obstacle glows red.
  int32_t cut = -1;
  for (const Handle<GameObject>& obstacle : clearable) {
    const ObjectEditor* t = obstacle->objectTemplate;
    // variant is used as an index below, so it must be less than the count: with two lists of
    // blocked points, variant 2 is skipped.
    if (!t || obstacle->variant >= static_cast<uint32_t>(t->blockedPoints.Count())) continue;
    bool onRoute = false;
    for (const IntPoint& point : t->blockedPoints[static_cast<int32_t>(obstacle->variant)]) {
      GridCellPos cell;
      if (!LevelMap::BlockedCellOf(*obstacle, point, cell)) continue;
      for (int32_t i = 0; i < route.Count(); ++i) {
        if (route[i].x != cell.column || route[i].y != cell.row) continue;
        onRoute = true;
        // Keeps the smallest index over all obstacles and points: matches at cells 7 and 4 cut the
        // route at 4. The break is enough for one point, as a later match of the same cell would
        // only have a higher index.
        if (cut < 0 || i < cut) cut = i;
        break;
      }
    }
    // Tested after all the points, so an obstacle that covers several route cells is pointed out
    // once.
    if (onRoute) {
      if (auto* mapObject = dynamic_cast<MapObject*>(obstacle.Get())) mapObject->PointOut(1);
    }
  }

  grid.AppendEndPoint({target.x, target.y}, route);
  // Read before the start point goes in at the front, which moves each entry up by one: a cut of 4
  // would then name the entry that was number 3.
  const Point split = cut >= 0 ? Point{static_cast<float>(route[cut].x), static_cast<float>(route[cut].y)} : kNoSplit;
  route.InsertAt(0, PathWaypoint{startPoint.x, startPoint.y, 0, -1});
  // Smoothing comes after both end points are in, so it works on the whole path from start to
  // target.
  grid.SmoothPath(flags, route);
  const Handle<PathObject> shown = PathObject::Make(route, split);
  if (current.screen) current.screen->AddObject(shown);
}

}  // namespace Game
