/*
 * Staffs, starts, ends and withdraws jobs that move between a manager's two lists. Update keeps
 * the head of `queue` in `current` until its workers are found, then moves the job to
 * `inProgress`, where it stays until their chains are done. Start steps are used up during
 * staffing and follow-up tasks are matched to workers by position at dispatch, so the order of
 * `assignedWorkers` ties both stages together. Cancelling and failed staffing share Withdraw,
 * which idles the workers before it refunds the cost. Code that takes a job out of `queue` must
 * also let go of `current`.
 */
#include "game/actors/global_task.h"

#include <algorithm>
#include <utility>

#include "game/actors/building_view.h"
#include "game/actors/ferry_link.h"
#include "game/actors/human.h"
#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/app/player.h"
#include "game/effects/float_text.h"
#include "game/templates/object_editor.h"
#include "presentation/game_sound.h"
#include "presentation/resource_caches.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr float kSetOutGap = 0.5f;  // seconds between the workers picked in one step

// The voice that announces a job (see the header comment); null for none.
const char* AnnouncementOf(const GlobalTask& job) {
  // A job without an object gives a null view and falls through to the on-my-way voices.
  const MapObject* object = job.object.Get();
  const auto* view = dynamic_cast<const BuildingView*>(object);
  if (view && view->IsWorkerZone()) return nullptr;
  bool fix = false;
  bool build = false;
  if (view) {
    if (object->isBuilding && !view->IsBeingDemolished()) {
      fix = view->IsBroken();
      build = !fix && view->BuildProgress() == 0.0f;
    }
    fix = fix || view->RepairProgress() == 0.0f || view->StageCount() > 2;
  }
  // Repair is tested before building because the line above can set `fix` while `build` is already
  // true: a new building with progress 0 and 3 stages says "worker_will_fix".
  if (fix) return "worker_will_fix";
  if (build) return "worker_will_build";
  return job.druidJob ? "druid_onmyway" : "worker_onmyway";
}

// The index of the first job of `list` on `object`, or -1.
int32_t FindJob(const Array<Handle<GlobalTask>>& list, const Handle<MapObject>& object) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (list[i] && list[i]->object == object) return i;
  }
  return -1;
}

// A withdrawn job's worker: idle, then off the ferry at once, or when it docks if it is crossing or
// across once. The worker goes idle first: the release re-plans the level's walks, and the
// withdrawn walk would board the ferry again.
void Idle(Human& worker) {
  Array<FerryLink*> carrying;  // the ferry's release refreshes the map: found first, released after
  if (GameScreen* screen = CurrentLevel().screen) {
    for (const Handle<GameObject>& object : screen->objects) {
      auto* ferry = dynamic_cast<FerryLink*>(object.Get());
      if (ferry && ferry->Passenger().Get() == &worker) carrying.Append(ferry);
    }
  }
  worker.OnIdle();
  for (FerryLink* ferry : carrying) {
    if (ferry->UnderWay()) {
      ferry->ReleaseOnDock();
    } else {
      ferry->ReleasePassenger();
    }
  }
}

}  // namespace

// DropWorker leaves empty entries in the list, hence the null test.
void GlobalTask::ReleaseWorkers() {
  for (const Handle<Human>& worker : assignedWorkers) {
    if (worker) worker->hold = 0;
  }
}

void GlobalTask::KeepPaidCost(const ObjectInfo& row, bool demolition) {
  KeepPaidCost(row, demolition ? CostKind::Demolition : CostKind::Work);
}

// The costs go into the profit fields so that RefundCost can hand `paidCost` to AddResources as it
// stands.
void GlobalTask::KeepPaidCost(const ObjectInfo& row, CostKind kind) {
  const ResourceAmounts paid = row.Cost(kind);
  paidCost.foodProfit = paid.food;
  paidCost.woodProfit = paid.wood;
  paidCost.stoneProfit = paid.stone;
  paidCost.silverProfit = paid.silver;
}

GlobalTaskManager::GlobalTaskManager(bool flag) { modeFlag = flag ? 1 : 0; }

// Without a game or a current player the flag counts as set.
bool GlobalTaskManager::ModeFlagForCurrentPlayer() {
  const Player* player = gGame ? gGame->currentPlayer.Get() : nullptr;
  return !player || player->selectedMode != GameMode::Hardcore;
}

// `current` is a further handle to a queued job, so clearing the lists alone would keep that job
// referenced. Nobody is idled and nothing is refunded here.
void GlobalTaskManager::ReleaseReferences() {
  current = nullptr;
  queue.Clear();
  inProgress.Clear();
}

void GlobalTaskManager::Update(float /*dt*/) {
  if (!queue.IsEmpty()) {
    if (!current) current = queue[0];
    // A step either staffs or dispatches: a job that gets its last worker in this step is
    // dispatched in the next one at the earliest.
    if (current->needsWorkers) {
      RequestWorkers();
    } else {
      DispatchCurrentTask();
    }
  }
  RemoveFinishedTasks();
}

// The duplicate check covers the waiting jobs, not those already in `inProgress`.
void GlobalTaskManager::QueueTask(Handle<GlobalTask> job) {
  if (job && queue.IndexOf(job) < 0) queue.Append(std::move(job));
}

void GlobalTaskManager::RequestWorkers() {
  GlobalTask& job = *current;
  // This also ends a job that ran out of steps halfway. With 3 workers wanted and 2 start steps,
  // two workers set out, 1 is still wanted and no step is left, so the next call withdraws the job
  // and idles both.
  if (job.startSteps.IsEmpty()) return DropUnstaffable("it has no step to start its workers on");
  if (job.workersWanted < 1) return DropUnstaffable("it wants no worker (its \"peopels_cost\" is 0)");
  LevelServices* level = CurrentLevel().services;
  if (!level) return;

  // One start step per worker: a job filed with fewer steps than it wants asks for no more than it
  // can start, and is withdrawn on a later step for want of steps.
  const int32_t asked = std::min(job.workersWanted, job.startSteps.Count());
  Array<Handle<Human>> picked;
  if (job.druidJob) {
    level->PickFreeDruids(asked, picked, job.startSteps[0]->target);
  } else {
    level->PickFreeWorkers(asked, picked, job.startSteps[0]->target);
  }
  // This must come before anybody is appended below. While nobody has been assigned, it runs again
  // on each attempt.
  if (job.assignedWorkers.IsEmpty() && job.object) {
    for (uint8_t& taken : job.object->enterPointTaken) taken = 0;
  }
  for (int32_t k = 0; k < picked.Count(); ++k) {
    Human& worker = *picked[k];
    worker.ClearRunningTasks();
    job.assignedWorkers.Append(picked[k]);
    // The front step is always the next unused one, since it is removed right after use. Three
    // workers picked together get delays of 0, 0.5 and 1 second; one found in a later step starts
    // again at 0.
    worker.StartTask(job.startSteps[0], static_cast<float>(k) * kSetOutGap);
    job.startSteps.RemoveAt(0);
  }
  // The sum of wanted and assigned stays the same: 3 and 0 become 1 and 2 after two picks.
  job.workersWanted -= picked.Count();
  job.workersAssigned += picked.Count();
  if (job.workersWanted < 1) job.needsWorkers = 0;
}

void GlobalTaskManager::DispatchCurrentTask() {
  // Emptying `current` lets the next Update take the new head, and the local handle holds the job
  // while it is in neither list.
  const Handle<GlobalTask> job = std::move(current);
  queue.RemoveAt(queue.IndexOf(job));
  // Position k is valid across several staffing steps because RequestWorkers only appends. There
  // must be a follow-up task for each assigned worker.
  for (int32_t k = 0; k < job->assignedWorkers.Count(); ++k) {
    job->assignedWorkers[k]->QueueTask(job->followUpTasks.At(k));
  }
  // An announcement that meets a voice still playing is dropped, not postponed.
  if (const char* voice = AnnouncementOf(*job); voice && AmbientSoundManager::TrackedSoundsDone()) {
    const Human& first = *job->assignedWorkers.At(0);
    if (const SecondRef<SoundEffect> sound = GetSound(voice)) sound->PlayAt({first.x, first.y}, false);
  }
  inProgress.Append(job);
}

void GlobalTaskManager::RemoveFinishedTasks() {
  // The index advances only past a job that stays. After a removal the same index is examined
  // again, so two finished neighbours both go in one step.
  for (int32_t i = 0; i < inProgress.Count();) {
    GlobalTask& job = *inProgress[i];
    const bool done = std::all_of(job.assignedWorkers.begin(), job.assignedWorkers.end(),
                                  [](const Handle<Human>& worker) { return !worker || worker->chainDone; });
    if (!done) {
      ++i;
      continue;
    }
    // The holds are released before the removal, which may drop the last handle to `job`.
    job.ReleaseWorkers();
    inProgress.RemoveAt(i);
  }
}

bool GlobalTaskManager::CancelTasksFor(const Handle<MapObject>& object) {
  if (const int32_t at = FindJob(queue, object); at >= 0) {
    // Left set, `current` would make Update go on staffing or dispatching a job that is no longer
    // in the queue.
    if (queue[at] == current) current = nullptr;
    Withdraw(queue, at);
    return true;
  }
  if (const int32_t at = FindJob(inProgress, object); at >= 0) {
    Withdraw(inProgress, at);
    return true;
  }
  return false;
}

Array<Handle<MapObject>> GlobalTaskManager::ObjectsWorkedOnBy(const Human& worker) const {
  Array<Handle<MapObject>> objects;
  for (const Array<Handle<GlobalTask>>* list : {&queue, &inProgress}) {
    for (const Handle<GlobalTask>& job : *list) {
      // An object already listed is skipped, so several jobs on it yield one entry.
      if (!job || !job->object || objects.IndexOf(job->object) >= 0) continue;
      for (const Handle<Human>& assigned : job->assignedWorkers) {
        if (assigned.Get() == &worker) {
          objects.Append(job->object);
          break;
        }
      }
    }
  }
  return objects;
}

// Entries are emptied in place, not removed, so the other workers keep the positions that pair
// them with their follow-up tasks.
void GlobalTaskManager::DropWorker(const Human& worker) {
  for (Array<Handle<GlobalTask>>* list : {&queue, &inProgress}) {
    for (const Handle<GlobalTask>& job : *list) {
      if (!job) continue;
      // An empty entry counts as done for the job's end.
      for (Handle<Human>& assigned : job->assignedWorkers) {
        if (assigned.Get() == &worker) assigned = nullptr;
      }
    }
  }
}

void GlobalTaskManager::Withdraw(Array<Handle<GlobalTask>>& list, int32_t index) {
  // The copied handle keeps the job valid through the refund and the removal from the list.
  const Handle<GlobalTask> job = list.At(index);
  for (const Handle<Human>& worker : job->assignedWorkers) {
    if (worker) Idle(*worker);
  }
  RefundCost(job);
  // Idling and refunding touch neither list, so the job is still where it was found.
  list.RemoveAt(index);
}

void GlobalTaskManager::DropUnstaffable(const char* why) {
  const Handle<GlobalTask> job = std::move(current);
  const Handle<MapObject> object = job->object;
  const ObjectEditor* objectTemplate = object ? object->objectTemplate : nullptr;
  kqLog("jobs", "the job on %s cannot be staffed, so it is withdrawn and its cost given back: %s",
        objectTemplate ? objectTemplate->name.CStr() : "an object without a template", why);
  Withdraw(queue, queue.IndexOf(job));
  // The object is reset last, after its job has left the queue and its workers are idle.
  if (object) object->ReturnToIdle();
}

void GlobalTaskManager::RefundCost(const Handle<GlobalTask>& job) {
  LevelServices* level = CurrentLevel().services;
  if (!level) return;
  const ObjectInfo& paid = job->paidCost;
  level->AddResources(paid);
  const Handle<GameObject> home = level->MainBuilding();
  if (!home) return;  // nowhere to show the marks
  // The marks show a negative amount as 0, while the stock above receives the record unchanged.
  const ResourceAmounts back{std::max(paid.foodProfit, 0), std::max(paid.woodProfit, 0),
                             std::max(paid.stoneProfit, 0), std::max(paid.silverProfit, 0)};
  ShowResourceMarks(back, true, kFloatTextGreen, home->x + home->width * 0.5f, home->y);
}

}  // namespace Game
