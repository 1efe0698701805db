#include "game/buildings/keep_wall_hole.h"

#include <algorithm>
#include <utility>

#include "game/actors/global_task.h"
#include "game/actors/level_map.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/templates/game_object_editor.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/method_callback.h"

namespace Game {

KQ_OBJECT_CLASS(KeepWallHoleEditor, KeepWallHole);

namespace {

constexpr int32_t kPatchLayer = 1;
constexpr uint32_t kRepairedBlocking = 1;  // the template's second blocked-point set

struct HoleLook {
  const char* wall;
  const char* patch;  // null: none
  const char* dust;
  ObjectKind row;
};

HoleLook LookOf(int32_t variant) {
  if (variant == 1) {
    return {"data\\images\\levels\\level_30\\keep_wall_1", nullptr, "Objects\\KeepWallHole2\\Build_dust",
            ObjectKind::KeepWallHole2};
  }
  return {"data\\images\\levels\\level_30\\keep_wall_0", "data\\images\\levels\\level_30\\patch_6",
          "Objects\\KeepWallHole1\\Build_dust", ObjectKind::KeepWallHole1};
}

}  // namespace

KeepWallHole::KeepWallHole(KeepWallHoleEditor* holeTemplate) { Init(holeTemplate); }

void KeepWallHole::Init(KeepWallHoleEditor* holeTemplate) {
  objectTemplate = holeTemplate;
  const HoleLook look = LookOf(holeTemplate ? holeTemplate->variant : 0);
  wallPicture = Animation::MakeFromCString(look.wall);
  if (look.patch) {
    patch = ::Create<AnimationObject>(String(look.patch));
    patch->layer = kPatchLayer;
    patch->colour.a = 0;
  }
  buildDust = ParticlesObject::CreateWithRecord(String("data\\particles\\build_dust.pyro"), String(look.dust), true);
  if (gGame) objectInfo = &gGame->objectsInfo[look.row];
  infoKey = String("keep wall hole info");
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) {
    goalItem = goals->GoalOfKind(GoalKind::RepairKeepWallHole);
    hasGoal = 1;
  }
  repairProgress = 0.0f;
}

// ---- The screen.

void KeepWallHole::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  if (!patch || !screen) return;
  // The patch lies over the hole's place.
  patch->placement = placement;
  patch->ApplyPlacement();
  screen->AddObject(patch);
}

void KeepWallHole::DetachFromScreen(Handle<GameScreen> screen) {
  buildDust->Stop();
  MapObject::DetachFromScreen(screen);
  if (patch && screen) screen->RemoveObject(patch);
}

void KeepWallHole::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void KeepWallHole::ApplyPlacement() {
  if (placement) SetPosition({static_cast<float>(placement->X), static_cast<float>(placement->Y)});
  if (const SpriteAnimation* sprite = wallPicture ? wallPicture->spriteAnimation.Get() : nullptr) {
    width = sprite->realWidth;
    height = sprite->realHeight;
  }
}

// ---- The repair.

void KeepWallHole::OrderWork() {
  LevelServices* level = CurrentLevel().services;
  GlobalTaskManager* queue = level ? level->WorkerTasks() : nullptr;
  if (!objectInfo || !queue || repairProgress >= 1.0f) return;
  const ObjectInfo& row = *objectInfo;
  const Handle<MapObject> self = Handle<MapObject>::FromIndexCounted(selfIndex);

  ResetPanels();
  workProgress = 0.0f;
  level->PayCost(objectInfo, CostKind::Work, level->MainBuilding());

  Handle<GlobalTask> job = GlobalTask::Create();
  job->object = self;
  job->workersWanted = row.peopelsCost;
  job->KeepPaidCost(row);
  for (int32_t i = 0; i < job->workersWanted; ++i) {
    Handle<Task> build = job->AppendTimedWork(MakeCarryTask2({}, self), self, "build", row.timeCost);
    if (i == 0) {
      build->onStart = MethodCallback::Bind(selfIndex, &KeepWallHole::OnRepairStarted);
      build->onProgress = MethodCallback::Bind(selfIndex, &KeepWallHole::OnRepairProgress);
      build->onFinish = MethodCallback::Bind(selfIndex, &KeepWallHole::OnRepairFinished);
    }
  }
  queue->QueueTask(std::move(job));
}

void KeepWallHole::OnRepairStarted(Handle<Task> /*step*/) {
  interactive = acceptsInput = highlightsOnHover = 0;
  usable = 0;
  buildDust->Start(0.0f);
}

void KeepWallHole::OnRepairProgress(Handle<Task> step) {
  repairProgress = workProgress = step->duration > 0.0f ? step->elapsed / step->duration : -1.0f;
}

void KeepWallHole::OnRepairFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  repairProgress = 1.0f;
  if (goalItem) goalItem->AddProgress(1, Handle<GameObject>::FromIndexCounted(selfIndex));
  goalItem = nullptr;
  hasGoal = 0;
  variant = kRepairedBlocking;
  if (LevelMap* map = CurrentLevel().map) map->Refresh(true, false);
  const bool quiet = !gGame || !gGame->ambientSound || gGame->ambientSound->AreTrackedSoundsDone();
  if (quiet) {
    if (const SecondRef<SoundEffect> sound = GetSound("work_finish")) sound->PlayAt({x, y}, false);
  }
  buildDust->Stop();
}

// ---- The step and drawing.

uint8_t KeepWallHole::FadeAlpha() const {
  const float progress = std::clamp(repairProgress, 0.0f, 1.0f);
  return static_cast<uint8_t>(progress * progress * 255.0f);
}

void KeepWallHole::Update(float dt) {
  MapObject::Update(dt);
  if (patch) patch->colour.a = FadeAlpha();
  buildDust->anchorX = x;
  buildDust->anchorY = y;
}

void KeepWallHole::Draw(QuadBatcher& batcher) {
  if (!wallPicture || !wallPicture->spriteAnimation || !placement) return;
  const Point at{static_cast<float>(placement->X), static_cast<float>(placement->Y)};
  wallPicture->Draw(batcher, at, Color{255, 255, 255, FadeAlpha()});
}

}  // namespace Game
