#pragma once
// Game::WorkerHome: the building the workers live in (Game::MainBuilding, a building): who lives
// there, and its door. A worker tells it when it leaves the building for a job and when it comes
// back in; the building plays the door's sounds, at most one per movement of the door within half
// a second, however many workers pass. The level picks the workers for its jobs among the
// residents. Declared here, implemented by the building; a worker and the level find it through
// the level's main building (LevelServices::MainBuilding) and this interface.

#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {

class Worker;

class WorkerHome {
 public:
  // The workers who live here, in the order they came.
  virtual const Array<Handle<Worker>>& Residents() const = 0;
  // A worker comes out: the door opens ("building_ppl_out"), or stays open while it is still
  // swinging from the last worker out.
  virtual void WorkerComesOut() = 0;
  // A worker goes in: the door shuts ("building_ppl_in"), or stays shut while it is still
  // swinging from the last worker in.
  virtual void WorkerGoesIn() = 0;

 protected:
  ~WorkerHome() = default;
};

}  // namespace Game
