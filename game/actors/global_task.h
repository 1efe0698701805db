#pragma once
// The level's job queues. When the player orders work on a map object (build, repair, gather,
// cast), the object pays the cost and files a job, a Game::GlobalTask, with one of the level's two
// queues, a Game::GlobalTaskManager: the workers' or the druids' (LevelServices::WorkerTasks,
// DruidTasks). The map objects file their jobs through the work order (work_plan.h), which fills
// the job: its object, the workers wanted ("peopels_cost"), the paid cost (KeepPaidCost: what a
// withdrawal gives back), one start step (a walk) and one follow-up chain per wanted worker. The
// level's own jobs (the cheering at the end of a level) are filed directly.
//
// The queue serves its jobs strictly in filing order, one step at a time (Update):
// - staffing (RequestWorkers): the job at the head asks the level for the nearest free workers (or
//   druids) for the target of its first start step; each chosen one drops what it was doing and
//   starts on the next start step, those chosen in one step setting out half a second apart. A job
//   that gets fewer than it wants keeps its place and asks again on the next step; no later job
//   gets anybody meanwhile. A job's first worker frees the places held at its object's enter points;
// - dispatching (DispatchCurrentTask), once the job has everyone: it leaves the queue, each worker
//   k gets follow-up task k queued, the job is announced at its first worker, unless another
//   tracked voice still plays or the object is a worker zone of the level-completed scene:
//   "worker_will_fix" for a repair (a broken building; a bridge, the ferry or the broken tower not
//   yet repaired; a rope bridge or pontoon past its second stage), "worker_will_build" for a new
//   building, "druid_onmyway" for a druid job, else "worker_onmyway";
// - finishing (RemoveFinishedTasks): a dispatched job is let go once every worker's chain is done,
//   the workers' hold on their last step released.
//
// CancelTasksFor withdraws an object's job, waiting or dispatched: its workers go idle (a worker
// aboard a crossing ferry stays aboard until it docks), and the paid cost goes back to the stock
// with a green "+N" mark per resource over the main building (RefundCost).
//
// A job that cannot be staffed (no start step, or no worker wanted: "peopels_cost" 0 in the data)
// is withdrawn the same way with one log line, and its object goes back to idle as its CancelWork
// would leave it; play goes on.
//
// Main thread only: the queues run in the level's step of its objects.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/app/objects_info.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {

class Human;
class MapObject;
class Task;

class GlobalTask final : public BaseClass {
 public:
  GlobalTask() = default;
  ~GlobalTask() override = default;

  static Handle<GlobalTask> Create() { return ::Create<GlobalTask>(); }

  // Clears the hold of every assigned worker: their last steps may end.
  void ReleaseWorkers();
  // Keeps the row's food, wood, stone and silver cost (its demolition cost with `demolition`) as
  // what was paid, for a withdrawal to give back.
  void KeepPaidCost(const ObjectInfo& row, bool demolition = false);
  // The same for the row's cost of any kind (a factory's collect).
  void KeepPaidCost(const ObjectInfo& row, CostKind kind);

  // Fields, in order.
  Handle<MapObject> object{};  // what the job works on
  uint8_t needsWorkers = 1;    // still waiting for workers
  uint8_t druidJob{};          // druids, not workers, do it
  int32_t workersWanted{};     // still to be assigned
  int32_t workersAssigned{};
  ObjectInfo paidCost{};                   // the food, wood, stone and silver paid, as its profits
  Array<Handle<Task>> startSteps{};        // one per wanted worker, each a walk to the target
  Array<Handle<Task>> followUpTasks{};     // entry k goes to the k-th assigned worker at dispatch
  Array<Handle<Human>> assignedWorkers{};  // in the order they were assigned
};

class GlobalTaskManager final : public GameObject {
 public:
  // `modeFlag`: set unless the current player plays hardcore (see the field).
  explicit GlobalTaskManager(bool modeFlag);
  ~GlobalTaskManager() override = default;

  static Handle<GlobalTaskManager> Create(bool modeFlag) { return ::Create<GlobalTaskManager>(modeFlag); }
  // The flag a level's queues are made with: set unless the current player's mode is hardcore.
  static bool ModeFlagForCurrentPlayer();

  // Lets go of the jobs (and through them of their workers and objects).
  void ReleaseReferences() override;
  // The staffing cycle: the head job asks for workers or is dispatched; finished jobs go.
  void Update(float dt) override;

  // Appends the job to the queue unless it is there already.
  void QueueTask(Handle<GlobalTask> job);
  // Withdraws the object's job, the first waiting one, else the first dispatched one: its workers
  // idle, its cost comes back. False when the object has none.
  bool CancelTasksFor(const Handle<MapObject>& object);
  // The objects of the jobs, waiting or dispatched, that `worker` is assigned to.
  Array<Handle<MapObject>> ObjectsWorkedOnBy(const Human& worker) const;
  // Takes `worker` off every job it is still assigned to: the jobs no longer wait for it.
  void DropWorker(const Human& worker);

  // The three steps of the update, for the head job (`current`).
  void RequestWorkers();
  void DispatchCurrentTask();
  void RemoveFinishedTasks();
  // Gives a withdrawn job's paid cost back, with the marks over the main building.
  void RefundCost(const Handle<GlobalTask>& job);

  // Fields, in order.
  uint8_t modeFlag{};  // read by the level's people check, the map objects and the shop; not here
  Array<Handle<GlobalTask>> queue{};       // waiting for workers, in filing order
  Array<Handle<GlobalTask>> inProgress{};  // dispatched, workers still busy
  Handle<GlobalTask> current{};            // the job being staffed: the queue's first

 private:
  // Idles the job's workers, refunds it and takes it out of `list` at `index`.
  void Withdraw(Array<Handle<GlobalTask>>& list, int32_t index);
  // A head job that cannot be staffed goes, its object back to idle; `why` is logged.
  void DropUnstaffable(const char* why);
};

}  // namespace Game
