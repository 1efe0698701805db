#pragma once
// Game::FindSetUpFaults: the checks of a level's data once the level is set up, for the faults that
// let a level open and yet never be won, or that its objects take without a word. The level's load
// runs them as its last step (CheckSetUp, a level hook) and writes one error line per finding
// ("level 7: ..."); the level opens all the same, as it would without the checks. Tools that play
// or judge levels call FindSetUpFaults and read the findings as data.
//
// What is found, in this order:
//   WalkMapBlocked           no cell of the walk map can be walked (or the map file is missing)
//   MainBuildingMissing      no main building was placed: no worker ever comes
//   MainBuildingOffMap       the main building's door (its first enter point) lies outside the map
//   MainBuildingUnreachable  the main building has no enter point, or its door leads nowhere: no
//                            cell around it can be walked and no spline link leaves it
//   SheepMarkerOffMap        a sheep spawn or end zone whose first enter point lies off the walk
//                            map: no sheep comes from it, or none can walk to it
//   YetiWithoutWaypoints     a yeti with fewer than 2 waypoints it may choose: it is never fed
//   GoalWithoutObject        a goal of the level's row (a target above 0) that no object on the
//                            level can count for; the four resource goals count the stock and
//                            are never found so
//   QuestGiverMissing        the same for a goal that only a character counts (a talk), when
//                            that character is not on the level
//   GoalAboveObjects         a goal whose target is above what the level's objects can count:
//                            the number of its sources, where each counts once (not the lots'
//                            goals, the talks, the sheep, the main building's upgrades, the trees
//                            and the road obstacles, which stone falls add to); the yeti's
//                            feedings, one fewer than its waypoints
//   SplineTooShort           a spline that a placed object needs has fewer than 2 points: the
//                            ship's path, a ferry's two links (a missing one the object tells)
//   ValueOutOfRange          stone falls that can happen ("Chance" above 0, "Value" not 0) rolling
//                            with a "Time" of 0 or less or not a number (every step), or a
//                            "Chance" above 101 (101 already means always); a point of a level
//                            spline more than 10,000 pixels from the origin
// Each goal finding names its goal kind. Nothing is changed: the checks only read the level, its
// map (blocked cells are stamped into a copy of the flags) and its row.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Game {

class GameObject;
class Level;

enum class SetUpFault : uint8_t {
  WalkMapBlocked,
  MainBuildingMissing,
  MainBuildingOffMap,
  MainBuildingUnreachable,
  SheepMarkerOffMap,
  YetiWithoutWaypoints,
  GoalWithoutObject,
  QuestGiverMissing,
  GoalAboveObjects,
  SplineTooShort,
  ValueOutOfRange,
};

struct SetUpFinding {
  SetUpFault fault = SetUpFault::WalkMapBlocked;
  int32_t goal = -1;  // the goal kind (GoalKind) of a goal finding, else -1
  std::string text;   // what is wrong, as the log line says it after "level N: "
};

// The level's set-up faults, in the order above; none for a sound level.
std::vector<SetUpFinding> FindSetUpFaults(const Level& level);

// Whether the object is of a class that can count for the goal kind, by its type id: the
// sources the goal checks above look for (a lot for the buildings' goals). The four resource
// goals count the stock, and no object counts for them.
bool CanCountForGoal(const GameObject& object, int32_t goalKind);

// The load step: FindSetUpFaults, one error line per finding.
void CheckSetUp(Level& level);

// The farthest a level spline's point may lie from the origin on either axis.
inline constexpr int32_t kSplineCoordinateLimit = 10000;

}  // namespace Game
