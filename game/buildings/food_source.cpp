/*
 * Takes a gather spot from full to empty under a worker's hands and back to full by itself.
 * OrderWork passes the constant plan to the standard work order, whose hooks write fullness and
 * regrowTimer; Update then counts that timer down, derives fullness from it and switches clicks
 * and highlight to match. Draw only reads the result.
 */
#include "game/buildings/food_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/actors/human.h"
#include "game/actors/level_map.h"
#include "game/actors/object_selection.h"
#include "game/actors/work_plan.h"
#include "game/actors/worker.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/app/resource_kinds.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/geometry.h"
#include "runtime/method_callback.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};

// The gather, on the row the source holds (WorkPlan::sheetRowOnly); the food is carried home.
constexpr WorkPlan<FoodSource> kGather{.sheetRowOnly = 0,
                                       .onStart = nullptr,
                                       .onProgress = &FoodSource::OnGatherProgress,
                                       .onFinish = &FoodSource::OnGathered,
                                       .after = WorkAfter::CarryHome};

}  // namespace

void FoodSource::Init() {
  loadIcon = Animation::MakeFromCString(kLoadIcon);
  anchorX = 0.5f;
  anchorY = 0.2f;
}

// Both branches give whole numbers, so the pictures sit on whole coordinates even without a
// placement record.
Point FoodSource::PlacedAt() const {
  if (placement) return {static_cast<float>(placement->X), static_cast<float>(placement->Y)};
  return {static_cast<float>(SaturateToInt32(x)), static_cast<float>(SaturateToInt32(y))};
}

// Set mainPicture before this call: without its sprite the size is left as it was.
void FoodSource::ApplyPlacement() {
  if (placement) SetPosition(PlacedAt());
  if (const SpriteAnimation* sprite = mainPicture ? mainPicture->spriteAnimation.Get() : nullptr) {
    width = sprite->realWidth;
    height = sprite->realHeight;
  }
}

// ---- The gather.

void FoodSource::OrderWork() { OrderStandardWork(*this, kGather); }

void FoodSource::OnGatherProgress(Handle<Task> step) {
  fullness = 1.0f - ReportProgress(*this, *step);
  // Rearmed on each report, so the countdown in effect starts at the last one; OnGathered leaves
  // the timer alone.
  regrowTimer = objectInfo ? objectInfo->timeUpdate : 0.0f;
}

void FoodSource::OnGathered(Handle<Task> step) {
  workProgress = -1.0f;
  fullness = 0.0f;
  // If the step's owner is no Worker nothing is collected, yet the source still empties.
  if (const Handle<Worker> worker = Handle<Worker>::DynamicCast(step->owner); worker && objectInfo) {
    worker->CollectResources(*objectInfo, Handle<MapObject>::FromIndexCounted(selfIndex), true);
  }
  AddExperience("action_gather_food");
  justGathered = 1;
}

// ---- Regrowth.

void FoodSource::Regrow(float dt) {
  regrowTimer -= dt;
  if (regrowTimer < 1.0f) {
    // Clamping to 0 makes fullness exactly 1, which the equality test in Update needs. A timer of
    // 0.4 gives 0.6; from 1 second up, fullness keeps its 0.
    regrowTimer = std::max(regrowTimer, 0.0f);
    fullness = 1.0f - regrowTimer;
  }
}

void FoodSource::FollowFullness(bool full) {
  if (selectionMarker) selectionMarker->showOnHover = full ? 1 : 0;
  highlightsOnHover = interactive = full ? 1 : 0;
  if (full && justGathered) {
    PointOut(0);
    justGathered = 0;
  }
}

void FoodSource::Update(float dt) {
  MapObject::Update(dt);
  Regrow(dt);
  FollowFullness(fullness == 1.0f);
}

// ---- Drawing.

void FoodSource::Draw(QuadBatcher& batcher) {
  const Point at = PlacedAt();
  if (mainPicture) mainPicture->Draw(batcher, at, kWhite);
  if (fullPicture && fullness != 0.0f) {
    // The root brings the picture in early: fullness 0.25 gives 127 of 255, not 63.
    const float alpha = fullness < 1.0f ? std::sqrt(std::max(fullness, 0.0f)) * 255.0f : 255.0f;
    fullPicture->Draw(batcher, at, Color{255, 255, 255, static_cast<uint8_t>(alpha)});
  }
  if (snowCover && placement && placement->snow) snowCover->Draw(batcher, at, kWhite);
}

}  // namespace Game
