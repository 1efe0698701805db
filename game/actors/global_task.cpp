#include "game/actors/global_task.h"

#include "game/actors/human.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/game.h"
#include "game/app/player.h"

namespace Game {

void GlobalTask::ReleaseWorkers() {
  for (const Handle<Human>& worker : assignedWorkers) {
    if (worker) worker->hold = 0;
  }
}

GlobalTaskManager::GlobalTaskManager(bool flag) { modeFlag = flag ? 1 : 0; }

bool GlobalTaskManager::ModeFlagForCurrentPlayer() {
  const Player* player = gGame ? gGame->currentPlayer.Get() : nullptr;
  return !player || player->selectedMode != GameMode::Hardcore;
}

void GlobalTaskManager::ReleaseReferences() {
  current = nullptr;
  queue.Clear();
  inProgress.Clear();
}

void GlobalTaskManager::Update(float /*dt*/) {}

void GlobalTaskManager::QueueTask(Handle<GlobalTask> job) {
  if (job && queue.IndexOf(job) < 0) queue.Append(std::move(job));
}

bool GlobalTaskManager::CancelTasksFor(const Handle<MapObject>& /*object*/) { return false; }
void GlobalTaskManager::RequestWorkers() {}
void GlobalTaskManager::DispatchCurrentTask() {}
void GlobalTaskManager::RemoveFinishedTasks() {}
void GlobalTaskManager::RefundCost(const Handle<GlobalTask>& /*job*/) {}
void GlobalTaskManager::Withdraw(Array<Handle<GlobalTask>>& /*list*/, int32_t /*index*/) {}
void GlobalTaskManager::DropUnstaffable(const char* /*why*/) {}

}  // namespace Game
