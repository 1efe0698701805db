#pragma once
// Game::BuildingView: what code below the buildings and the level objects reads of an object that
// workers put up, repair or gather at: its state of construction and repair. Declared here,
// implemented by the buildings (Game::BuildingObject and its classes) and by the level objects that
// are built or repaired in stages (bridges, the broken tower, the rope bridge, the pontoon, the
// ferry) and by the level-completed worker zone; the job queue finds it on a job's object by
// dynamic_cast, and an object without it answers none of these questions.
//
// Each answer has the value of an object that does not have the property, so a class overrides only
// what it holds:
// - buildings: broken (stands as a ruin to be repaired), unfinished, being demolished, the build
//   progress (0 before building, 1 standing) and the building place it stands on; whether it
//   takes a collect order now and how far its production period has run; the druid of a druid hut;
// - a bridge, the broken tower and the ferry: the repair progress (0 while unrepaired);
// - the rope bridge and the pontoon: the number of stages finished;
// - the worker zone of the level-completed scene says so;
// - the building classes that the map objects' per-step update tells apart (the main building,
//   the factories, the houses), and of a building place whether a building may stand on it now.
//
// It carries no data. Main thread only.

#include <cstdint>

#include "runtime/handle_table.h"

namespace Game {

class Human;
class MapObject;

// The classes of buildings whose work the map objects' update reads differently: the main building
// (its upgrade), a factory (its collect), a house (its collect, else its upgrade).
enum class BuildingClass : uint8_t { Other, MainBuilding, Factory, House };

class BuildingView {
 public:
  // Buildings. A building that is not one of these answers as one that stands whole.
  virtual bool IsBroken() const { return false; }
  virtual bool IsBeingDemolished() const { return false; }
  virtual float BuildProgress() const { return 1.0f; }
  // Unfinished: not broken, not wholly built and no job on it (a construction withdrawn after it
  // had started). Its next work is to go on building it, for the Work row.
  virtual bool IsUnfinished() const { return false; }
  // Broken or unfinished: a press orders building work (repair or construction), and the Work
  // row is what it costs.
  bool NeedsBuilding() const { return IsBroken() || IsUnfinished(); }
  // The building place (a Game::BuildPlace) it stands on; empty for none.
  virtual Handle<MapObject> BuildingPlace() const { return {}; }
  // Whether the building takes a collect order now (a factory with products and no collection
  // under way).
  virtual bool CanCollect() { return false; }
  // The fraction 0..1 of the current production period.
  virtual float GenerationProgress() { return 0.0f; }
  // The druid of a druid hut; empty for any other building and for a hut without one.
  virtual Handle<Human> HutDruid() const { return {}; }

  // Objects repaired by workers (bridges, the broken tower, the ferry): the repair progress, 0 while
  // unrepaired; below 0 for an object that has none.
  virtual float RepairProgress() const { return -1.0f; }
  // Objects built in stages (the rope bridge, the pontoon): the stages finished, 0 at first; below 0
  // for an object that has none.
  virtual int32_t StageCount() const { return -1; }
  // True for a gathering point of the level-completed scene, whose jobs are never announced.
  virtual bool IsWorkerZone() const { return false; }

  // Which class of building this is; Other for every other building and object.
  virtual BuildingClass Class() const { return BuildingClass::Other; }
  // A building place: it is free to stand on (no other object covers it) and its picture has
  // faded fully in. False for anything that is not a building place.
  virtual bool IsHighlighted() const { return false; }

 protected:
  ~BuildingView() = default;
};

}  // namespace Game
