/*
 * Takes one wall hole from its look to its repaired state. Init picks the variant's pictures, dust
 * and row, and OrderWork hands the kRepair plan to the shared work code, which reports back
 * through the three OnRepair callbacks. Those callbacks move repairProgress, and both pictures
 * take their opacity from it: Update writes it into the patch's own colour, while Draw works it
 * out for the wall piece.
 */
#include "game/buildings/keep_wall_hole.h"

#include <algorithm>
#include <utility>

#include "game/actors/work_plan.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(KeepWallHoleEditor, KeepWallHole);

namespace {

constexpr int32_t kPatchLayer = 1;
constexpr uint32_t kRepairedBlocking = 1;  // the template's second blocked-point set

// The workers carry their material to the hole; the row is the hole's as it stands
// (WorkPlan::sheetRowOnly).
constexpr WorkPlan<KeepWallHole> kRepair{.sheetRowOnly = 0,
                                         .walk = WorkWalk::Carry,
                                         .action = "build",
                                         .onStart = &KeepWallHole::OnRepairStarted,
                                         .onProgress = &KeepWallHole::OnRepairProgress,
                                         .onFinish = &KeepWallHole::OnRepairFinished};

struct HoleLook {
  const char* wall;
  const char* patch;  // null: none
  const char* dust;
  ObjectKind row;
};

// A variant other than 1, even one out of range, gets the look of variant 0. So wall, dust and row
// are set for every input, and patch is the one field a caller has to test.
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
    // Starts fully transparent, so the patch cannot cover the open hole before the first Update
    // sets its alpha.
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
  // AttachToScreen does not add the dust to the screen, so it is stopped by hand here in case the
  // hole leaves in mid-repair.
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
  // A finished repair leaves repairProgress at 1, which blocks a second order. The test still
  // passes during the work; from OnRepairStarted on, clicks are turned off instead.
  if (repairProgress < 1.0f) OrderStandardWork(*this, kRepair);
}

void KeepWallHole::OnRepairStarted(Handle<Task> /*step*/) {
  StopTakingClicks(*this);
  usable = 0;
  buildDust->Start(0.0f);
}

void KeepWallHole::OnRepairProgress(Handle<Task> step) { repairProgress = ReportProgress(*this, *step); }

void KeepWallHole::OnRepairFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  // Set outright, so that the pictures end fully opaque even if the last progress report fell
  // short of 1.
  repairProgress = 1.0f;
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  hasGoal = 0;
  SetBlockedCells(*this, kRepairedBlocking);
  PlayFinishSound(*this);
  buildDust->Stop();
}

// ---- The step and drawing.

uint8_t KeepWallHole::FadeAlpha() const {
  // The clamp keeps the product within the 0..255 that a uint8_t holds. Squaring makes the fade
  // start slowly: progress 0.5 gives 0.25 x 255 = 63.75, cut to 63, and only 1 gives the full 255.
  const float progress = std::clamp(repairProgress, 0.0f, 1.0f);
  return static_cast<uint8_t>(progress * progress * 255.0f);
}

void KeepWallHole::Update(float dt) {
  MapObject::Update(dt);
  // Draw below paints the wall piece alone; the patch is a screen object of its own, so its
  // opacity has to be stored in it.
  if (patch) patch->colour.a = FadeAlpha();
  buildDust->anchorX = x;
  buildDust->anchorY = y;
}

void KeepWallHole::Draw(QuadBatcher& batcher) {
  if (!wallPicture || !wallPicture->spriteAnimation || !placement) return;
  const Point at{static_cast<float>(placement->X), static_cast<float>(placement->Y)};
  // Before the repair the alpha is 0, so this call adds nothing visible and needs no separate
  // test.
  wallPicture->Draw(batcher, at, Color{255, 255, 255, FadeAlpha()});
}

}  // namespace Game
