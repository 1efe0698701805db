#pragma once
// Game::WorkerHome: the door of the building the workers live in (Game::MainBuilding, a
// building). A worker tells it when it leaves the building for a job and when it comes back in;
// the building plays the door's sounds, at most one per movement of the door within half a
// second, however many workers pass. Declared here, implemented by the building; a worker finds it
// through the level's main building (LevelServices::MainBuilding) and this interface.

namespace Game {

class WorkerHome {
 public:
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
