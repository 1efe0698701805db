/*
 * Judges a loaded level against fixed tables and limits and returns what it finds as a list. The
 * table kGoalSources says which placed types can count for each goal, and SourcesOf looks a goal
 * up there or answers with kLots. Checks holds the findings and a few facts that earlier checks
 * leave for later ones, so the order of calls in Run matters. CheckSetUp logs the list, while
 * CanCountForGoal uses the same tables to answer for a single object.
 */
#include "game/objects/level_set_up.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "data/metadata/metadata_records.h"
#include "game/actors/ferry_link.h"
#include "game/actors/level_map.h"
#include "game/actors/map_points.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/object_type.h"
#include "game/effects/spline.h"
#include "game/level/level.h"
#include "game/level/level_hooks.h"
#include "game/objects/sheep_end_zone.h"
#include "game/objects/sheep_spawn.h"
#include "game/objects/ship.h"
#include "game/objects/work_order.h"
#include "game/objects/yeti_map_object.h"
#include "game/objects/yeti_waypoint.h"
#include "game/templates/game_object_editor.h"
#include "presentation/map_grid.h"
#include "runtime/log.h"

namespace Game {

KQ_LEVEL_HOOK(CheckSetUp, &CheckSetUp);

namespace {

// What can count for one goal kind: the type ids of the placed objects that credit it (or whose
// spawns, treasures or buildings do), and whether they are all characters whose talks credit it.
struct GoalSources {
  GoalKind goal;
  // Set, it makes an empty level report QuestGiverMissing instead of GoalWithoutObject, and it
  // lifts the bound on the target, as CountsRepeatedly returns true for it.
  bool talk;
  // Shorter lists are filled up with TypeId{} by the initializer. kRoadObstacles uses all eight
  // places and has no end mark, so a reader must stop at the end of the array as well. A ninth
  // type needs a larger array here.
  std::array<TypeId, 8> types;  // TypeId{} ends the list
};

using T = TypeId;
using G = GoalKind;

// Every road obstacle counts for the road goal unless its own class names another.
constexpr std::array<TypeId, 8> kRoadObstacles = {T::RoadWoodsEditor, T::RoadThornsEditor, T::RoadPitEditor,
                                                  T::RoadPuddleEditor, T::RoadSnowEditor, T::RoadIceEditor,
                                                  T::RoadStoneEditor, T::StoneFallEditor};
// Six types are given; the last two places are TypeId{} and end the list.
constexpr std::array<TypeId, 8> kWardens = {T::WardenEditor,     T::Warden2Editor,          T::Warden3Editor,
                                            T::WardenDruidEditor, T::WinterGatekeeperEditor, T::WinterWardenEditor};

// The goals past the resource goals (0-3) and the buildings' goals (12-49, 60, which the lots
// serve): who counts for each. A kind that is in no row is counted by no class of the game.
constexpr GoalSources kGoalSources[] = {
    {G::Bridge, false, {T::BridgeEditor, T::RopeBridgeEditor}},
    {G::LongBridge, false, {T::BridgeEditor}},
    {G::Stair, false, {T::BridgeEditor}},
    {G::Deck, false, {T::BridgeEditor}},
    {G::RoadWoods, false, kRoadObstacles},
    {G::Tree, false, {T::TreeEditor}},
    {G::LightFire, false, {T::FireEditor}},
    {G::QuestChest, false, {T::QuestChestEditor}},
    {G::UpgradeMainBuilding, false, {T::MainBuildingEditor}},
    {G::DestroyFoodFactory1, false, {T::BuildPlaceEditor, T::TreasureChestEditor}},
    {G::TalkFisherman, true, {T::FishermanEditor}},
    {G::TalkFishermanComplete, true, {T::FishermanEditor}},
    {G::TalkFatmen, true, {T::FatmenEditor}},
    {G::TalkFatmenComplete, true, {T::FatmenEditor}},
    {G::RepairFences, false, {T::BridgeEditor, T::FishermanEditor}},
    {G::TalkDruid, true, {T::ForestDruidEditor, T::SwampsDruidEditor}},
    {G::FindFlowers, false, {T::QuestFlowersEditor, T::ForestDruidEditor}},
    {G::TalkDruidComplete, true, {T::ForestDruidEditor}},
    {G::FeedAndHealBear, false, {T::BearFeederEditor}},
    {G::FindSecretPath, true, {T::ForestDruidEditor}},
    {G::ActivateTotem, false, {T::TotemEditor}},
    {G::FindGateKey, false, {T::GateEditor, T::TreasureChestEditor, T::FrozenKeyEditor, T::WinterGatekeeperEditor}},
    {G::OpenTutorialEndGate, false, {T::GateEditor}},
    {G::FindRightPath, false, {T::WaymarkEditor}},
    {G::RestoreWheatField, false, {T::WheatFieldEditor, T::WardenEditor, T::Warden2Editor}},
    {G::SpeakWithWarden, true, kWardens},
    {G::CollectStatueFragments, false, {T::StatueFragmentEditor, T::AncientStatueEditor}},
    {G::RepairStatue, false, {T::AncientStatueEditor}},
    {G::CollectQuestGem, true, {T::WardenEditor, T::Warden2Editor}},
    {G::GiveMoneyToWarden, true, {T::Warden2Editor}},
    {G::SpeakWithWarden2, true, kWardens},
    {G::RepairShuttle, false, {T::ShuttleStationEditor}},
    {G::DriveAwayBear, false, {T::BearObstacleEditor}},
    {G::TalkMiner, true, {T::WinterMinerEditor}},
    {G::FindTools, false, {T::QuestToolEditor, T::WinterMinerEditor}},
    {G::TalkMinerComplete, true, {T::WinterMinerEditor}},
    {G::TalkWoodman, true, {T::WoodmanEditor}},
    {G::RemoveCaveObstacle, false, {T::YetiCaveObstacleEditor}},
    {G::FeedYeti, false, {T::YetiEditor}},
    {G::CollectAcorns, false, {T::MagicAcornEditor, T::WardenDruidEditor}},
    {G::RestoreTrees, false, {T::ForestRestoratorEditor}},
    {G::SpeakWithDruidApprentice, true, {T::DruidApprenticeEditor}},
    {G::DecorateBuilding, false, {T::BoxWithDecorationsEditor}},
    {G::CollectPresent, false, {T::QuestPresentEditor, T::SantaHouseEditor}},
    {G::TalkSanta, true, {T::SantaEditor}},
    {G::TalkElf, true, {T::ElfEditor, T::SantaEditor}},
    {G::RepairSantaHouse, false, {T::SantaHouseEditor}},
    {G::CareDeers, false, {T::SantaDeerEditor}},
    {G::RepairSantaSnowdeck, false, {T::SantaHouseEditor, T::SantaSnowdeckEditor}},
    {G::DecorateChristmasTree, false, {T::ChristmasTreeEditor}},
    {G::Pontoon, false, {T::PontoonEditor}},
    {G::WallHole, false, {T::WallHoleEditor, T::WallHoleLakeEditor}},
    {G::TalkVendor, true, {T::VendorEditor}},
    {G::CollectQuestRing, false, {T::VendorEditor, T::CaveEntranceEditor}},
    {G::CollectCrateBoxes, false, {T::QuestCrateBoxEditor}},
    {G::RepairStonePillar, false, {T::StonePillarEditor}},
    {G::RepairTower, false, {T::BrokenTowerEditor}},
    {G::FindHiddenSwordKey, false, {T::HiddenSwordKeyEditor}},
    {G::ActivateSnakeAltar, false, {T::SnakeAltarEditor, T::SnakeTeethEditor}},
    {G::DriveAwaySpider, false, {T::SpiderObstacleEditor, T::MadEditor}},
    {G::RestoreCaveMagicTree, false, {T::CaveMagicTreeEditor}},
    {G::PickupCrystal1, false, {T::CrystalEditor}},
    {G::SetupCrystal1, false, {T::CrystalColumnEditor}},
    {G::PickupCrystal2, false, {T::CrystalEditor}},
    {G::SetupCrystal2, false, {T::CrystalColumnEditor}},
    {G::PickupCrystal3, false, {T::CrystalEditor}},
    {G::SetupCrystal3, false, {T::CrystalColumnEditor}},
    {G::PickupCrystal4, false, {T::CrystalEditor}},
    {G::SetupCrystal4, false, {T::CrystalColumnEditor}},
    {G::RepairKeepWallHole, false, {T::KeepWallHoleEditor}},
    {G::SpeakWithHalfling, true, {T::Loki38Editor}},
    {G::FindRingInChest, false, {T::Loki33Editor, T::BrokenChest33Editor}},
    {G::BringChestBack, false, {T::Loki33Editor, T::BrokenChest33Editor}},
    {G::CollectCole, false, {T::ColePlaceEditor}},
    {G::BuildShip, false, {T::ShipEditor}},
    {G::GetSheep, false, {T::SheepSpawnEditor}},
    {G::BuildSnowman, false, {T::SnowManEditor}},
    {G::RemoveSpiderNest, false, {T::SuperSpiderNestEditor}},
    {G::RemoveWeb, false, {T::RoadWebEditor}},
    {G::RemoveFireStone, false, {T::FireStoneEditor}},
    {G::RemoveFireCaveMagicTree, false, {T::CaveMagicTreeEditor}},
};

// The lots' goals: the houses, production buildings and druid huts built, pulled down or upgraded
// on them, and the settlement restored.
bool ServedByLots(int32_t kind) {
  // The range test relies on the lots' goals standing together in GoalKind, so a kind inserted
  // between the two ends counts as a lot's goal. DestroyFoodFactory1 is taken out because it has a
  // row of its own, where a treasure chest counts beside the lot.
  return (kind >= static_cast<int32_t>(G::BuildHouse1) && kind <= static_cast<int32_t>(G::UpgradeHouse62) &&
          kind != static_cast<int32_t>(G::DestroyFoodFactory1)) ||
         kind == static_cast<int32_t>(G::BuildDruidHut);
}
// One entry stands for all the lots' goals. Its goal field is not compared with anything;
// SourcesOf returns this entry before it searches the table.
constexpr GoalSources kLots = {G::BuildHouse1, false, {T::BuildPlaceEditor}};

// The result points into constants and stays valid for the whole run. It is null for a kind that
// neither the lots nor a row serves, so callers test it before use. The first matching row wins,
// and a second row for the same goal would have no effect.
const GoalSources* SourcesOf(int32_t kind) {
  if (ServedByLots(kind)) return &kLots;
  for (const GoalSources& row : kGoalSources) {
    if (static_cast<int32_t>(row.goal) == kind) return &row;
  }
  return nullptr;
}

// Relies on the resource goals standing together in GoalKind from Wood to Food.
bool IsStockGoal(int32_t kind) { return kind >= static_cast<int32_t>(G::Wood) && kind <= static_cast<int32_t>(G::Food); }

// Whether one object can count for the goal more than once, so that the number of its sources
// bounds nothing: a lot is built on again, a character gives talk after talk, a spawn sends sheep
// after sheep, the main building is upgraded level by level, a felled tree may grow again, and a
// stone fall drops stone after stone. The yeti's feedings are bounded by its waypoints instead.
bool CountsRepeatedly(int32_t kind, const GoalSources& sources) {
  // The lots are known by address, which works because SourcesOf returns &kLots itself. A copy of
  // the entry passed in here would be taken for an ordinary row, and its count would bound the
  // target.
  if (sources.talk || &sources == &kLots) return true;
  switch (static_cast<G>(kind)) {
    case G::GetSheep:
    case G::UpgradeMainBuilding:
    case G::Tree:
    case G::RoadWoods: return true;
    default: return false;
  }
}

// Begins with a space because it is joined straight onto "lies" or a comma.
constexpr const char* kOffTheMap = " off the walk map, which runs from (0, 0) to (1024, 768)";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string PointText(IntPoint p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// The names of the sources' game classes: "WallHole or WallHoleLake".
std::string ClassNames(const GoalSources& sources) {
  std::string names;
  for (const TypeId type : sources.types) {
    if (type == TypeId{}) break;
    // A type row without a game class gives its template class instead, so the message still names
    // something.
    const char* name = kTypeRows[static_cast<int32_t>(type)].gameClass;
    if (!names.empty()) names += " or ";
    names += name ? name : kTypeRows[static_cast<int32_t>(type)].templateClass;
  }
  return names;
}

bool IsSource(const GoalSources& sources, const GameObject& object) {
  // This must come before TypeIdOf: an object without a template counts for nothing.
  if (!object.objectTemplate) return false;
  const int32_t type = TypeIdOf(object);
  for (const TypeId source : sources.types) {
    if (source == TypeId{}) break;
    if (static_cast<int32_t>(source) == type) return true;
  }
  return false;
}

// One object serves one Run. The yeti's waypoints are added up in a member and the findings are
// moved out at the end, so a second Run on the same object would start from the first one's
// counts.
class Checks {
 public:
  explicit Checks(const Level& level) : level_(level) {}

  std::vector<SetUpFinding> Run() {
    // WalkMap must run before MainBuilding, which reads walkMapBlocked_, and Yeti before Goals,
    // which reads yetiStuck_ and yetiWaypoints_. In another order the same fault could be told
    // twice, or the yeti's goal be measured against 0 waypoints.
    WalkMap();
    MainBuilding();
    SheepMarkers();
    Yeti();
    Goals();
    Splines();
    Values();
    return std::move(findings_);
  }

 private:
  void Add(SetUpFault fault, std::string text, int32_t goal = -1) {
    findings_.push_back({fault, goal, std::move(text)});
  }

  void WalkMap() {
    const LevelMap* map = level_.levelMap.Get();
    const MapGrid* grid = map ? map->grid.Get() : nullptr;
    // The loops below use the fixed rows and columns, so a grid of another size is left unjudged
    // rather than read past its end.
    if (!grid || grid->CellCount() != kGridCellCount) return;
    for (int32_t row = 0; row < kGridRows; ++row) {
      for (int32_t column = 0; column < kGridColumns; ++column) {
        // A single cell with a walkEase other than 0 settles the matter, and the check ends
        // without a finding.
        if (CellKindTable[grid->CellAt(column, row).kind].walkEase != 0) return;
      }
    }
    walkMapBlocked_ = true;
    Add(SetUpFault::WalkMapBlocked, "its walk map " + Quoted(map->mapFileName.View()) +
                                        " has no cell that can be walked: no worker can go anywhere");
  }

  void MainBuilding() {
    const GameObject* building = level_.mainBuilding.Get();
    // Each fault here returns, because the next test needs what the last one established: a
    // building, then a door, then a door on the map. So at most one finding concerns the main
    // building.
    if (!building) {
      Add(SetUpFault::MainBuildingMissing, "it has no main building: no worker ever comes");
      return;
    }
    IntPoint door;
    if (!LevelMap::DoorOf(*building, door)) {
      Add(SetUpFault::MainBuildingUnreachable, "its main building has no enter point: its workers cannot leave it");
      return;
    }
    // Must come before DoorLeadsAnywhere, which turns the door into a cell and reads the grid
    // there.
    if (!OnWalkMap(door)) {
      Add(SetUpFault::MainBuildingOffMap, "its main building's door at " + PointText(door) + " lies" + kOffTheMap);
      return;
    }
    if (!walkMapBlocked_ && !DoorLeadsAnywhere(door)) {  // on a map blocked everywhere that is said
      Add(SetUpFault::MainBuildingUnreachable, "its main building's door at " + PointText(door) +
                                                   " leads nowhere: no cell around it can be walked");
    }
  }

  // Whether the flood of reachable cells gets past the door's cell: a walkable, unblocked cell
  // beside it, or a spline link from it that is on.
  bool DoorLeadsAnywhere(IntPoint door) const {
    LevelMap* map = level_.levelMap.Get();
    const MapGrid* grid = map ? map->grid.Get() : nullptr;
    // True means "no fault to report": without a grid of the expected size nothing can be said
    // about the door.
    if (!grid || grid->CellCount() != kGridCellCount) return true;
    // The flags start at 0 and belong to this call, so marking the blockers here leaves the
    // level's own state alone.
    std::vector<uint8_t> flags(static_cast<size_t>(kGridCellCount));
    map->MarkBlockedCells(flags, map->blockers);
    const GridCellPos start = MapGrid::PointToCell(door);
    // The bounds keep the 3 by 3 square inside the grid. For a door in row 0, column 5, the loops
    // visit rows 0 to 1 and columns 4 to 6, which leaves five neighbours once the door's own cell
    // is passed over.
    for (int32_t row = std::max(start.row - 1, 0); row <= std::min(start.row + 1, kGridRows - 1); ++row) {
      for (int32_t column = std::max(start.column - 1, 0); column <= std::min(start.column + 1, kGridColumns - 1);
           ++column) {
        // The door's own cell proves nothing, since a worker standing there must still get out of
        // it.
        if (row == start.row && column == start.column) continue;
        if (grid->IsWalkableAt(column, row, flags)) return true;
      }
    }
    // A link counts only when it is usable, has a state and that state is enabled. A ferry's link
    // that is switched off at load therefore does not save a door with no walkable neighbour.
    for (const GridLink& link : grid->CellAt(start.column, start.row).links) {
      if (link.usable && link.state && link.state->enabled) return true;
    }
    return false;
  }

  // The sheep's spawns and end zones, each by its first enter point, where sheep appear and
  // where they walk to: off the walk map, the route planning would take it for an edge cell.
  void SheepMarkers() {
    for (const Handle<GameObject>& object : level_.objects) {
      // Remembered because the two kinds share the test but differ in the message's wording.
      const bool spawn = dynamic_cast<const SheepSpawn*>(object.Get()) != nullptr;
      if (!spawn && !dynamic_cast<const SheepEndZone*>(object.Get())) continue;
      const ObjectEditor* kind = object->objectTemplate;
      // Without a template or an enter point there is no position to test, and the marker is
      // passed over without a finding.
      if (!kind || kind->enterPoints.IsEmpty()) continue;
      const IntPoint point = PlacedPoint(*object, kind->enterPoints[0]);
      if (OnWalkMap(point)) continue;
      Add(SetUpFault::SheepMarkerOffMap,
          std::string(spawn ? "its sheep spawn" : "its sheep end zone") + " of order " +
              std::to_string(PlacementOrder(*object)) + " has its enter point at " + PointText(point) + "," +
              kOffTheMap + ": " + (spawn ? "no sheep comes from it" : "no sheep can walk to it"));
    }
  }

  // A yeti walks on from waypoint to waypoint, one feeding each: with fewer than two it stands
  // where it is for good.
  void Yeti() {
    const GameObject* yeti = nullptr;
    for (const Handle<GameObject>& object : level_.objects) {
      if (dynamic_cast<const YetiWaypoint*>(object.Get())) {
        // Waypoints are counted whether or not a yeti has been met yet, since the list may hold
        // them in either order. One with an order of kNeverChosen or more is left out.
        if (PlacementOrder(*object) < YetiMapObject::kNeverChosen) ++yetiWaypoints_;
      } else if (!yeti && dynamic_cast<const YetiMapObject*>(object.Get())) {
        // Only the first yeti in the list is kept, and the message gives its place.
        yeti = object.Get();
      }
    }
    // The total is complete only after the loop. A level without a yeti ends here too, whatever
    // waypoints it has.
    if (!yeti || yetiWaypoints_ >= 2) return;
    // Tells Goals to keep quiet about the feeding target, as this finding already says that no
    // feeding can happen.
    yetiStuck_ = true;
    const std::string place = yeti->placement ? PointText({yeti->placement->X, yeti->placement->Y}) : "no place";
    Add(SetUpFault::YetiWithoutWaypoints,
        "its yeti placed at " + place + " has " + std::to_string(yetiWaypoints_) +
            (yetiWaypoints_ == 1 ? " waypoint" : " waypoints") + " (with an \"order\" below " +
            std::to_string(YetiMapObject::kNeverChosen) + "): it needs 2 or more to walk on, and it can never be fed");
  }

  void Goals() {
    // Without a game, or with an index outside the levels table, there is no row of goals to
    // compare, and no goal is checked.
    if (!gGame || level_.levelIndex < 0 || level_.levelIndex >= gGame->levelsInfo.Count()) return;
    const LevelInfo& row = gGame->levelsInfo.At(level_.levelIndex);
    // Both bounds are needed: kGoalKindCount keeps kind within the goals the game knows, and the
    // row's own count keeps At within a row that may be shorter.
    for (int32_t kind = 0; kind < kGoalKindCount && kind < row.goals.Count(); ++kind) {
      if (row.goals.At(kind).target <= 0 || IsStockGoal(kind)) continue;
      const std::string goal = "its goal " + Quoted(kGoalColumns[kind]);
      const GoalSources* sources = SourcesOf(kind);
      if (!sources) {
        Add(SetUpFault::GoalWithoutObject, goal + " is counted by no object of the game: it can never be met", kind);
        continue;
      }
      const int32_t target = row.goals.At(kind).target;
      // Counts objects, not types: two bridges and a rope bridge give 3 for the Bridge goal.
      const int32_t count = CountOnLevel(*sources);
      if (count == 0) {
        // Zero sources is a fault even for goals that can count repeatedly, so this case comes
        // before the question of how often a source counts.
        if (sources->talk) {
          Add(SetUpFault::QuestGiverMissing, goal + " has no " + ClassNames(*sources) + " on the level to give it",
              kind);
        } else {
          Add(SetUpFault::GoalWithoutObject,
              goal + " has no object on the level that can count for it (a " + ClassNames(*sources) + ")", kind);
        }
      } else if (kind == static_cast<int32_t>(G::FeedYeti)) {
        // The yeti is fed once fewer than it has waypoints. With 4 waypoints a target of 3 passes
        // and a target of 4 is reported. The general rule below would compare the target with the
        // number of yetis, which is why this goal has its own branch.
        if (!yetiStuck_ && target > yetiWaypoints_ - 1) {
          Add(SetUpFault::GoalAboveObjects,
              goal + " asks for " + std::to_string(target) + ", and its yeti's " + std::to_string(yetiWaypoints_) +
                  " waypoints let it be fed " +
                  (yetiWaypoints_ == 2 ? std::string("once") : std::to_string(yetiWaypoints_ - 1) + " times") +
                  ", one time fewer: it can never be met",
              kind);
        }
      } else if (!CountsRepeatedly(kind, *sources) && target > count) {
        // Reached only where each source counts once. A target of 5 with 3 quest chests on the
        // level is reported; a target of 3 is not.
        Add(SetUpFault::GoalAboveObjects,
            goal + " asks for " + std::to_string(target) + ", and only " + std::to_string(count) +
                (count == 1 ? " object" : " objects") + " on the level can count for it (a " + ClassNames(*sources) +
                "): it can never be met",
            kind);
      }
    }
  }

  int32_t CountOnLevel(const GoalSources& sources) const {
    int32_t count = 0;
    for (const Handle<GameObject>& object : level_.objects) {
      // Each object adds 1 at most, even when the sources list several types. Empty handles in the
      // list are passed over.
      if (object && IsSource(sources, *object)) ++count;
    }
    return count;
  }

  // The splines that placed objects need: the ship's path and the ferries' links, each with two
  // points at least. A missing one is told by its object.
  void Splines() {
    LevelMap* map = level_.levelMap.Get();
    if (!map) return;
    // Shared by ships and ferries; what is the start of the message. A name that finds no spline
    // returns without a finding, and so does a spline with 2 points or more.
    const auto need = [&](const char* what, const String& name) {
      const Handle<Spline> spline = map->FindSpline(name.View());
      if (!spline || spline->Points().Count() >= 2) return;
      const int32_t n = spline->Points().Count();
      Add(SetUpFault::SplineTooShort, std::string(what) + " " + Quoted(name.View()) + " has " + std::to_string(n) +
                                          (n == 1 ? " point" : " points") + ": it needs 2 or more");
    };
    for (const Handle<GameObject>& object : level_.objects) {
      if (const auto* ship = dynamic_cast<const Ship*>(object.Get())) need("the ship's path", ship->PathName());
    }
    // The ferries are read from the map's own list, not from the level's objects. Each has two
    // splines, tested apart, so one ferry can give two findings.
    for (const Handle<GameObject>& object : map->ferries) {
      if (const auto* ferry = dynamic_cast<const FerryLink*>(object.Get())) {
        need("the ferry's link", ferry->ForwardSplineName());
        need("the ferry's link", ferry->BackSplineName());
      }
    }
  }

  void Values() {
    const MetadataNative::Level* record = level_.metadata ? level_.metadata->record : nullptr;
    // Without a metadata record there are no values to test, and the check ends quietly.
    if (!record) return;
    const MetadataNative::StoneFallSettings& stones = record->StoneFallSettings;
    // Written as !(Time > 0) and not as Time <= 0, because every comparison with a NaN is false:
    // this form reports a NaN, the other would let it through. With a Chance of 0 or a Value of 0
    // the Time is not judged.
    if (stones.Chance > 0 && stones.Value != 0 && !(stones.Time > 0.0f)) {
      // %g prints six significant digits at most, so 32 bytes hold any float, and a NaN too. It
      // also gives "0" where std::to_string would give "0.000000".
      char time[32];
      std::snprintf(time, sizeof time, "%g", static_cast<double>(stones.Time));
      Add(SetUpFault::ValueOutOfRange, std::string("its stone falls roll every step: their \"Time\" is ") + time +
                                           ", and only a time above 0 spaces the rolls");
    }
    // Stands apart from the test above, so one record can give both findings. A Chance of 101
    // passes and 102 is reported, even when the Value is 0.
    if (stones.Chance > 101) {
      Add(SetUpFault::ValueOutOfRange, "its stone falls' \"Chance\" is " + std::to_string(stones.Chance) +
                                           ", above 101, which already makes every roll succeed");
    }
    for (int32_t i = 0; i < record->LevelMap.Splines.Count(); ++i) {
      const MetadataNative::Spline& spline = record->LevelMap.Splines.At(i);
      for (int32_t p = 0; p < spline.Points.Count(); ++p) {
        const IntPoint point = spline.Points.At(p);
        // The limit itself is allowed: (10000, -10000) passes and (10001, 0) is reported.
        // std::llabs works in at least 64 bits, so the lowest 32-bit number has a magnitude that
        // fits, where a 32-bit abs would overflow.
        if (std::llabs(point.x) <= kSplineCoordinateLimit && std::llabs(point.y) <= kSplineCoordinateLimit) continue;
        Add(SetUpFault::ValueOutOfRange, "its spline " + Quoted(spline.Name.View()) + " has the point " +
                                             PointText(point) + ", more than " +
                                             std::to_string(kSplineCoordinateLimit) + " pixels from the origin");
        // One finding per spline is enough, and it names the first point that lies too far out.
        // The loop then goes on to the next spline.
        break;
      }
    }
  }

  // Held by reference, so the level must outlive this object; FindSetUpFaults uses it only within
  // one expression.
  const Level& level_;
  std::vector<SetUpFinding> findings_;
  bool walkMapBlocked_ = false;
  int32_t yetiWaypoints_ = 0;  // those a yeti may choose
  bool yetiStuck_ = false;     // a yeti with fewer than two, said once
};

}  // namespace

// Goes by type alone: neither the level's targets nor the object's state plays a part, and a kind
// without sources gives false.
bool CanCountForGoal(const GameObject& object, int32_t goalKind) {
  if (IsStockGoal(goalKind)) return false;
  const GoalSources* sources = SourcesOf(goalKind);
  return sources && IsSource(*sources, object);
}

// A fresh Checks for each call keeps the counts and flags of one level out of the next.
std::vector<SetUpFinding> FindSetUpFaults(const Level& level) { return Checks(level).Run(); }

void CheckSetUp(Level& level) {
  for (const SetUpFinding& finding : FindSetUpFaults(level)) {
    // The text is passed as an argument and not as the format, so a percent sign in a spline's or
    // map file's name is printed as it stands.
    kqLogError("level", "level %d: %s", level.levelNumber, finding.text.c_str());
  }
}

}  // namespace Game
