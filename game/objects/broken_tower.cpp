/*
 * Runs a ruined tower that workers rebuild, showing the new tower growing upwards over the ruin
 * and snow settling on it afterwards. Init loads the pictures and dust, and OrderWork starts the
 * job. OnWorkStarted, OnWorkProgress and OnWorkFinished then drive repairProgress, which Draw and
 * Update read to choose what is visible.
 */
#include "game/objects/broken_tower.h"

#include <algorithm>
#include <string>

#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/image.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(BrokenTowerEditor, BrokenTower);

namespace {

constexpr uint32_t kRebuiltCells = 1;
constexpr int32_t kDusts = 2;
constexpr Color kWhite{255, 255, 255, 255};

struct TowerLook {
  int32_t variant;
  const char* tower;
  const char* ruin;
};
constexpr TowerLook kTowers[] = {
    {0, "data\\images\\levels\\level_30\\tower_0", "data\\images\\levels\\level_30\\tower_0_broken"},
    {1, "data\\images\\levels\\level_30\\tower_1", "data\\images\\levels\\level_30\\tower_1_broken"},
};

constexpr WorkPlan<BrokenTower> kRebuild{.action = "build"};

}  // namespace

BrokenTower::BrokenTower(BrokenTowerEditor* towerTemplate) { Init(towerTemplate); }

BrokenTower::~BrokenTower() { dusts.Clear(); }

void BrokenTower::Init(const BrokenTowerEditor* towerTemplate) {
  // A null template counts as variant 0, which is a real row here, so it gives the first tower.
  const TowerLook& look =
      VariantRow(kTowers, towerTemplate ? static_cast<int32_t>(towerTemplate->variant) : 0, "BrokenTower");
  infoKey = String("broken tower info");
  objectInfo = SheetRow(ObjectKind::BrokenTower);
  towerPicture = Animation::MakeFromCString(look.tower);
  ruinPicture = Animation::MakeFromCString(look.ruin);
  snowPicture = Animation::MakeFromCString("data\\images\\levels\\level_30\\snow");
  repairProgress = 0.0f;
  snowAlpha = 0.0f;
  dusts.SetGrowStep(16);
  for (int32_t i = 0; i < kDusts; ++i) {
    const std::string record = "Objects\\BrokenTower\\Build_dust_" + std::to_string(i);
    dusts.Append(ParticlesObject::CreateWithRecord(String("data\\particles\\build_dust.pyro"), String(record.c_str()), true));
  }
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::RepairTower);
  hasGoal = 1;
  if (selectionMarker) selectionMarker->big = 1;
}

void BrokenTower::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void BrokenTower::ApplyPlacement() { PlaceOverPicture(*this, towerPicture.Get()); }

void BrokenTower::Update(float dt) {
  MapObject::Update(dt);
  for (const Handle<ParticlesObject>& dust : dusts) {
    // Set again on each update so the dust follows the tower's rectangle: with x 100 and width 80
    // the anchor is 140.
    dust->anchorX = x + width * 0.5f;
    dust->anchorY = y + height * 0.5f;
  }
  // The snow gains a full layer in kSnowSeconds once the tower is complete. Before that the step
  // is negative and the clamp keeps the alpha at 0.
  const float settle = (repairProgress == 1.0f ? dt : -dt) / kSnowSeconds;
  snowAlpha = std::clamp(snowAlpha + settle, 0.0f, 1.0f);
}

void BrokenTower::Draw(QuadBatcher& batcher) {
  const Point at = DrawPosition(*this);
  // The ruin stays fully opaque behind the rising tower and goes only when progress is exactly 1.
  if (repairProgress != 1.0f) ruinPicture->Draw(batcher, at, kWhite);
  SpriteAnimation& sprite = *towerPicture->spriteAnimation;
  const float risen = std::clamp(repairProgress, 0.0f, 1.0f);
  if (risen > 0.0f && sprite.boxHeight > 0.0f) {
    SecondRef<Image> image;
    TextureRect tex;
    sprite.GetFirstPieceImage(image, tex);
    // The bottom share of the picture, standing on the picture's own foot.
    const float foot = at.y + sprite.boxTop + sprite.boxHeight;
    const float height = sprite.boxHeight * risen;
    if (image) {
      // Screen height and texture share shrink together, so nothing is stretched. With a box 200
      // high and progress 0.25, the lowest 50 pixels are drawn, using the texture from 0.75 of its
      // height down.
      batcher.DrawImage(ResourceRef<Image>(image), {at.x + sprite.boxLeft, foot - height, sprite.boxWidth, height},
                        {tex.u, tex.v + tex.dv * (1.0f - risen), tex.du, tex.dv * risen}, kWhite);
    }
  }
  snowPicture->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(snowAlpha)});
}

void BrokenTower::OrderWork() {
  // A finished tower cannot be ordered again, which would count its goal and restart the dust.
  if (repairProgress == 1.0f) return;
  OrderStandardWork(*this, kRebuild);
}

void BrokenTower::OnWorkStarted(Handle<Task> /*step*/) {
  StopTakingClicks(*this);
  for (const Handle<ParticlesObject>& dust : dusts) dust->Start(0.0f);
}

void BrokenTower::OnWorkProgress(Handle<Task> step) {
  const float done = ReportProgress(*this, *step);
  // A step without time reports -1, which the clamp turns into 0 for the drawing and for anyone
  // reading the progress.
  repairProgress = std::clamp(done, 0.0f, 1.0f);
}

void BrokenTower::OnWorkFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  // Must be exactly 1, because Draw, Update and OrderWork all compare with that value.
  repairProgress = 1.0f;
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  SetBlockedCells(*this, kRebuiltCells);
  PlayFinishSound(*this);
  for (const Handle<ParticlesObject>& dust : dusts) dust->Stop();
}

}  // namespace Game
