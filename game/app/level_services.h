#pragma once
// Game::LevelServices: what code below the level reaches of the level being played, through
// Game::GameScreen::AsLevel(). Declared here, implemented by the level; it carries no data.
//
// It grows with the level's users: the ambient sound manager, the earthquake, the screen switch
// and the level's walkers and people (game/actors/). Game::Level (game/level/level.h) implements
// it.
//
// Beside it stand the level-wide factors that people and buildings read every step and the bonuses
// set while they run: program-wide, reset by the level's load (ResetLevelFactors).

#include <cstdint>
#include <span>

#include "game/app/resource_kinds.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class SoundInstance;

namespace Game {

class GameObject;
class GlobalTaskManager;
class Human;
class MapObject;
class ObjectInfo;

// The walking speed of people in pixels per second: kNormalWalkSpeed normally, that times the speed
// bonus's value while it runs.
inline constexpr float kNormalWalkSpeed = 175.0f;
extern float LevelWalkSpeed;
// The factor on the time of work steps: 1 normally, the work-speed bonus's value while it runs.
extern float LevelWorkSpeed;
// The factor on what people collect: 1 normally, the double-resources bonus's value while it runs.
extern float LevelResourceGain;
// The factor on the speed at which houses and the main building generate resources: 1 normally,
// the generation-speed bonus's value while it runs.
extern float LevelResourceGenerationSpeed;
// The four back to 175, 1, 1 and 1; the level's load calls it.
void ResetLevelFactors();

class LevelServices {
 public:
  // True while all the level's goals are met (the goals panel sets this each step).
  virtual bool GoalsMet() = 0;
  // The looping sound of the level's rain, which pauses and resumes with the ambient loop; null
  // when the level has no rain or the rain no sound.
  virtual SoundInstance* RainSound() = 0;
  // Loads the level (settings, layout, objects, path map, ground, weather) once it is the current
  // screen and the game's levelScreen; the screen switch calls it right after making the level.
  virtual void Load() {}
  // Brings the level's path map up to date once the level is loaded: blocked cells, routes and
  // the reachability of the objects (Game::LevelMap::Refresh (1, 0)). The screen switch calls it
  // right after Load; nothing while the level has no map.
  virtual void RefreshMap() {}
  // The level's main building (the last object of template type 11 that joined the level); empty
  // on a level without one.
  virtual Handle<GameObject> MainBuilding() { return {}; }
  // True while play is held: a tutorial tip or the level-completed dialog is shown, or the last
  // open goal has just been reached. The level timer and the bonus timers stand still meanwhile.
  virtual bool Halted() { return false; }
  // The number of the level (the screen id minus 100: -3 for the first tutorial level); file names
  // and the levels sheet's row follow from it. 0 for a stand-in level that has none.
  virtual int32_t LevelNumber() { return 0; }
  // Adds the record's four profits ("food_profit", "wood_profit", "stone_profit", "silver_profit";
  // a negative one counts as 0) to the level's stock, at once; no mark, no sound. Nothing on a
  // level without a stock.
  virtual void AddResources(const ObjectInfo& /*record*/) {}
  // Pays the row's costs of that kind (Work, Demolition, Collect; any other pays nothing) from the
  // stock at once, with no lower bound, and shows a red "-N" mark per resource paid over the
  // object's top centre, one line under the other. Nothing on a level without a stock.
  virtual void PayCost(const ObjectInfo* /*row*/, CostKind /*kind*/, Handle<GameObject> /*object*/) {}
  // Whether enough people are there for the row's action of that kind: the workers (all of them,
  // or in hardcore mode the free ones) against its people number; for DruidJob the druid huts with
  // a druid (a free one in hardcore mode) against its "peopels_cost".
  virtual bool HasEnoughPeople(const ObjectInfo& /*row*/, CostKind /*kind*/) { return false; }
  // Appends up to `wanted` free workers of the main building, nearest to an enter point of the
  // target first (by the length of their walk; ties to the earlier worker and enter point); one
  // that has no way there is never picked. Nothing without a main building.
  virtual void PickFreeWorkers(int32_t /*wanted*/, Array<Handle<Human>>& /*out*/,
                               const Handle<MapObject>& /*target*/) {}
  // The same among the free druids of the level's druid huts.
  virtual void PickFreeDruids(int32_t /*wanted*/, Array<Handle<Human>>& /*out*/,
                              const Handle<MapObject>& /*target*/) {}
  // The level's job queues for workers and for druids; null while the level has none.
  virtual GlobalTaskManager* WorkerTasks() { return nullptr; }
  virtual GlobalTaskManager* DruidTasks() { return nullptr; }
  // Whether the stock pays the row's costs of that kind (Work, Demolition, Collect): food, stone,
  // silver and wood each at least the cost. False for a null row, any other kind, or a level
  // without a stock. People are not counted here (HasEnoughPeople).
  virtual bool CanAfford(const ObjectInfo* /*row*/, CostKind /*kind*/) { return false; }
  // The level's stock of a resource: its counter's amount (the target of its change, truncated,
  // plus its base amount; game/level/value_object.h); 0 on a level without a stock.
  virtual int32_t StockAmount(ResourceKind /*kind*/) { return 0; }
  // True while the player is choosing something to demolish (the HUD's demolition switch).
  virtual bool DemolitionMode() { return false; }
  // Whether pulling the building down would leave a goal of the level that is not met yet beyond
  // reach, so that the demolition mode keeps it standing (see Game::Level).
  virtual bool KeepsFromDemolition(const MapObject& /*building*/) { return false; }
  // The level's druid huts, in the order they joined; each may or may not have its druid.
  virtual std::span<const Handle<MapObject>> DruidHuts() { return {}; }
  // Two white pulses (PointOut 0) on every reachable map object of the level map's blockers that
  // stands inside the world and yields a flagged resource, the main building and rowless objects
  // excepted.
  virtual void PointOutResourceSources(bool /*food*/, bool /*wood*/, bool /*stone*/, bool /*silver*/) {}
  // Speaks "no_food", "no_wood", "no_stone" or "no_silver" for the largest shortfall (cost minus
  // stock; ties in that order) unless the asking object's last voice for that resource still plays;
  // nothing when no shortfall is above 0.
  virtual void WarnShortage(int32_t /*food*/, int32_t /*wood*/, int32_t /*stone*/, int32_t /*silver*/,
                            const Handle<MapObject>& /*asking*/) {}
  // The HUD flashes the counters of the flagged resources (see HudServices).
  virtual void FlashMissingResources(bool /*food*/, bool /*wood*/, bool /*stone*/, bool /*silver*/,
                                     bool /*people*/) {}
  // The level's druid-bear playground, which records itself when it joins the level; the treasure
  // chests find the bear through it. Empty on a level without one.
  virtual Handle<GameObject> BearPlayground() { return {}; }
  virtual void SetBearPlayground(Handle<GameObject> /*playground*/) {}
  // The level's bear level manager, which times the bears' visits to the feeders; the first bear
  // feeder that joins the level makes it and records it here. Empty on a level without feeders.
  virtual Handle<GameObject> BearManager() { return {}; }
  virtual void SetBearManager(Handle<GameObject> /*manager*/) {}
  // True while the level's play clock runs: the level timer has started and the level is neither
  // paused, held nor won.
  virtual bool PlayClockRuns() { return false; }

 protected:
  ~LevelServices() = default;
};

}  // namespace Game
