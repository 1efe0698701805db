/*
 * Drives an acorn through one sequence of states: waiting above the screen, falling with one
 * bounce, resting, and being dug away. Update picks the state from `falling`, `released` and
 * `speed`, and `flightTime` serves first as the delay left and then as the seconds into the
 * current arc. Once the acorn rests and takes clicks, OrderWork orders the dig, whose callbacks
 * fade `alpha` and finally count the acorn for the goal.
 */
#include "game/objects/magic_acorn.h"

#include <algorithm>

#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(MagicAcornEditor, MagicAcorn);

namespace {

constexpr const char* kAcorn = "data\\images\\objects\\questitems\\acorn";
constexpr const char* kShadow = "data\\images\\objects\\questitems\\acorn_shadow";
constexpr float kHalfPi = 1.5707963f;

constexpr WorkPlan<MagicAcorn> kDig{.queue = WorkQueue::Druids, .action = "dig"};

float PictureHeight(const Animation* picture) {
  const SpriteAnimation* sprite = picture ? picture->spriteAnimation.Get() : nullptr;
  return sprite ? sprite->boxHeight : 0.0f;
}

}  // namespace

MagicAcorn::MagicAcorn(GameObjectEditor* placementRecord) {
  objectInfo = SheetRow(ObjectKind::MagicAcorn);
  infoKey = String("magic acorn info");
  acornPicture = Animation::MakeFromCString(kAcorn);
  shadowPicture = Animation::MakeFromCString(kShadow);
  acornX = placementRecord ? static_cast<float>(placementRecord->X) : 0.0f;
  acornY = bounceStartY = -PictureHeight(acornPicture.Get());
  acceptsInput = highlightsOnHover = interactive = 0;
  druidJob = 1;
  layer = kSkyLayer;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::CollectAcorns);
  hasGoal = 1;
}

void MagicAcorn::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void MagicAcorn::ApplyPlacement() { PlaceOverPicture(*this, acornPicture.Get()); }

void MagicAcorn::StartFalling() {
  speed = kFallSpeed;
  bounces = 0;
  falling = 1;
  spin = RandomFloat(-kHalfPi, kHalfPi);
}

// ---- The fall.

void MagicAcorn::Update(float dt) {
  if (!falling) {
    if (!released) return;
    flightTime -= dt;
    if (flightTime <= 0.0f) {
      // Zeroed before StartFalling, which leaves flightTime alone: the fall formula reads it as
      // seconds since the start, so a leftover from the delay would shift the arc.
      flightTime = 0.0f;
      StartFalling();
    }
    return;
  }
  if (speed == 0.0f) {
    // A finished dig leaves alpha at 0, so this no longer makes the acorn clickable.
    // MapObject::Update runs only from here, not while the acorn waits or falls.
    if (alpha == 1.0f) interactive = released;
    MapObject::Update(dt);
    return;
  }
  flightTime += dt;
  const float height = bounceStartY + speed * flightTime + kHalfGravity * flightTime * flightTime;
  if (height > y) {
    acornY = y;
    if (bounces == 0) {
      PlaySoundAt(*this, kFallSound);
      // 800 x -0.2 gives -160: the acorn rises 6.4 pixels by 0.08 s and is back on the ground at
      // 0.16 s. Time and start height are reset with the speed because the formula describes a
      // single arc.
      speed *= kBounce;
      bounces = 1;
      flightTime = 0.0f;
      bounceStartY = y;
    } else {
      speed = 0.0f;
      layer = 0;
    }
  } else {
    acornY = height;
  }
  angle += spin * dt;
}

float MagicAcorn::ShadowFactor() const {
  // At 25 pixels up, a is 0.5 and the factor 0.25; the clamp keeps the square from growing again
  // above 50 pixels.
  const float a = std::clamp((y - acornY) / kShadowHeight, 0.0f, 1.0f);
  return (1.0f - a) * (1.0f - a);
}

void MagicAcorn::Draw(QuadBatcher& batcher) {
  if (shadowPicture) {
    shadowPicture->Draw(batcher, PlacementPoint(*this), Color{255, 255, 255, FractionAlpha(ShadowFactor() * alpha)});
  }
  if (acornPicture) {
    acornPicture->DrawRotated(batcher, x, acornY, width, height, angle, {0.5f, 0.5f},
                              Color{255, 255, 255, FractionAlpha(alpha)});
  }
}

// ---- The dig.

void MagicAcorn::OrderWork() { OrderStandardWork(*this, kDig); }

void MagicAcorn::OnWorkStarted(Handle<Task> /*step*/) { StopTakingClicks(*this); }

void MagicAcorn::OnWorkProgress(Handle<Task> step) {
  alpha = std::clamp(1.0f - ReportProgress(*this, *step), 0.0f, 1.0f);
}

void MagicAcorn::OnWorkFinished(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  alpha = 0.0f;
  if (goalItem) goalItem->AddProgressFromMainBuilding(1);
  // Dropped once counted, so a second call could not count the acorn twice.
  goalItem = nullptr;
  SetBlockedCells(*this, kDugCells);
}

}  // namespace Game
