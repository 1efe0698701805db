/*
 * Runs a stone through a repeating cycle: waiting above the screen, armed, falling, lying, picked
 * and back in the sky. StartFalling arms it, Update counts the delay down, calls Launch and moves
 * the stone until Land has seen two hits; the pick's callbacks then fade it, and OnPicked readies
 * it for another fall. The state is spread over armed, falling and speed: falling stays set while
 * the stone lies, and a speed of exactly 0 tells lying from flying. In flight only drawY moves,
 * while y stays the landing height.
 */
#include "game/objects/stone_fall.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "game/actors/human.h"
#include "game/actors/worker.h"
#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(StoneFallEditor, StoneFall);

namespace {

struct StoneLook {
  int32_t variant;
  const char* stone;
  const char* shadow;
};
constexpr StoneLook kLooks[] = {
    {0, "data\\images\\objects\\RoadObstacles\\stone\\stone_fall_0",
     "data\\images\\objects\\RoadObstacles\\stone\\stone_fall_0_shadow"},
    {1, "data\\images\\objects\\RoadObstacles\\stone\\stone_fall_1",
     "data\\images\\objects\\RoadObstacles\\stone\\stone_fall_1_shadow"},
    {2, "data\\images\\objects\\RoadObstacles\\stone\\stone_fall_2",
     "data\\images\\objects\\RoadObstacles\\stone\\stone_fall_2_shadow"},
};

constexpr WorkPlan<StoneFall> kPick{.action = "pick",
                                    .onStart = &StoneFall::OnPickStarted,
                                    .onProgress = &StoneFall::OnPickProgress,
                                    .onFinish = &StoneFall::OnPicked};

// The picture, or an empty handle with its line when the data lacks it.
Handle<Animation> LoadPicture(const char* name) {
  // The error ends here so that a lacking picture does not cost the level its stone; Draw skips an
  // empty handle.
  try {
    return Animation::MakeFromCString(name);
  } catch (const GameError& error) {
    kqLogError("stone fall", "%s; the stone goes without it", error.what());
    return {};
  }
}

}  // namespace

StoneFall::StoneFall(StoneFallEditor* stoneTemplate, GameObjectEditor* record) { Init(stoneTemplate, record); }

void StoneFall::Init(StoneFallEditor* stoneTemplate, GameObjectEditor* record) {
  objectTemplate = stoneTemplate;
  placement = record;
  objectInfo = SheetRow(ObjectKind::StoneFall);
  infoKey = String(kInfoKey);
  // Without a template the look is -1, which matches no row, so both pictures stay empty.
  const int32_t look = stoneTemplate ? stoneTemplate->variant : -1;
  for (const StoneLook& row : kLooks) {
    if (row.variant != look) continue;
    stoneImage = LoadPicture(row.stone);
    shadowImage = LoadPicture(row.shadow);
  }
  fallDust = ParticlesObject::CreateWithRecord(String(kFallDust), String(kFallDustRecord), true);
  slapDust = ParticlesObject::CreateWithRecord(String(kSlapDust), String(kSlapDustRecord), true);
  slapDust->layer = kSlapLayer;

  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::RoadWoods);
  hasGoal = 1;
  layer = kFallLayer;
  Lock(*this);
  blocksWay = 0;
  variant = kFreeCells;
  alpha = 1.0f;
  ResetToSky();
  if (!CanBeCleared()) kqLogError("stone fall", "a stone without an enter point to be cleared from is never dropped");
}

bool StoneFall::CanBeCleared() const { return objectTemplate && !objectTemplate->enterPoints.IsEmpty(); }

float StoneFall::PictureHeight() const {
  const SpriteAnimation* sprite = stoneImage ? stoneImage->spriteAnimation.Get() : nullptr;
  return sprite ? sprite->boxHeight : height;
}

// Init calls this before the stone has its place, and ApplyPlacement again afterwards, because
// dustX copies x and the start height may come from the object's own height.
void StoneFall::ResetToSky() {
  speed = angle = timer = 0.0f;
  bounces = 0;
  drawY = segmentStartY = -PictureHeight();
  dustX = x;
}

// ---- The screen.

void StoneFall::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(std::move(screen));
  ++onScreens_;
}

void StoneFall::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(std::move(screen));
  --onScreens_;
}

void StoneFall::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void StoneFall::ApplyPlacement() {
  PlaceOverPictureOrAtRecord(*this, stoneImage.Get());
  // A stone in flight or lying still has falling set, so placing it again does not lift it back
  // into the sky.
  if (!falling) ResetToSky();
}

// ---- Falling.

void StoneFall::StartFalling(float delay) {
  armed = 1;
  timer = delay;
  // Any other delay is left to Update, which launches at the first step that brings the timer to 0
  // or below.
  if (delay == 0.0f) Launch();
  blocksWay = 1;
  SetBlockedCells(*this, kLyingCells);
}

// Expects the timer at 0, which both callers see to, and segmentStartY as ResetToSky left it.
void StoneFall::Launch() {
  speed = kLaunchSpeed;
  spin = RandomFloat(-std::numbers::pi_v<float> / 2.0f, std::numbers::pi_v<float> / 2.0f);
  bounces = 0;
  falling = 1;
  fallDust->Start(0.0f);
}

void StoneFall::Land() {
  drawY = y;
  if (bounces == 0) {
    PlaySoundAt(*this, "stone_fall");
    bounces = 1;
    segmentStartY = y;
    // Speed holds the segment's starting speed, not the speed of impact, so the bounce is the same
    // from any height: 1000 x -0.1 = -100 px/s. The stone rises 2.5 px in 0.05 s and is down again
    // after 0.1 s.
    speed *= kBounce;
    timer = 0.0f;
    fallDust->Stop();
    slapDust->Start(0.0f);
    return;
  }
  speed = 0.0f;
  layer = kGroundLayer;
  blocksWay = 1;
}

void StoneFall::Update(float dt) {
  if (!falling) {
    if (armed) {
      timer -= dt;
      if (timer <= 0.0f) {
        timer = 0.0f;
        Launch();
      }
    }
    if (cooldown > 0.0f) cooldown -= dt;
  } else if (speed == 0.0f) {
    // Repeated on each resting step, which is how a stone becomes clickable after landing or after
    // a withdrawn order. Once the pick's fade has brought alpha below 1, this no longer switches
    // clicks on.
    if (alpha == 1.0f && armed) interactive = 1;
    MapObject::Update(dt);
  } else {
    timer += dt;
    // The height is worked out from the segment's start, not added up step by step, so the timer
    // has to restart with each segment. From -80, 0.1 s after the launch: -80 + 1000 x 0.01 + 0.1
    // x 1000 = 30.
    const float fallen = segmentStartY + kHalfGravity * timer * timer + timer * speed;
    if (fallen <= y) {
      drawY = fallen;
    } else {
      Land();
    }
    angle += spin * dt;
  }
  for (ParticlesObject* dust : {fallDust.Get(), slapDust.Get()}) {
    dust->anchorX = dustX + width * 0.5f;
    dust->anchorY = drawY + height * 0.5f;
  }
}

// At 25 px above the ground f is 0.5 and the share 0.25; from 50 px up it is 0. The 2.5 px bounce
// dims the shadow only to about 0.9.
float StoneFall::ShadowShare() const {
  const float f = std::clamp((y - drawY) / kShadowRange, 0.0f, 1.0f);
  return (1.0f - f) * (1.0f - f);
}

uint8_t StoneFall::AlphaByte(float share) const { return FractionAlpha(share * alpha); }

void StoneFall::Draw(QuadBatcher& batcher) {
  // The shadow is drawn at the object's own position and the stone at drawY, so the shadow marks
  // the landing spot while the stone comes down.
  if (shadowImage && !IsOverlayPass(batcher)) shadowImage->Draw(batcher, DrawPosition(*this), Color{255, 255, 255, AlphaByte(ShadowShare())});
  if (stoneImage) {
    stoneImage->DrawRotated(batcher, x, drawY, width, height, angle, Point{0.5f, 0.5f},
                            Color{255, 255, 255, AlphaByte(1.0f)});
  }
}

// ---- The pick.

void StoneFall::OrderWork() { OrderStandardWork(*this, kPick); }

void StoneFall::OnPickStarted(Handle<Task> /*step*/) {
  Lock(*this);
  blocksWay = 0;
}

void StoneFall::OnPickProgress(Handle<Task> step) { alpha = std::clamp(1.0f - ReportProgress(*this, *step), 0.0f, 1.0f); }

// Alpha returns to 1 so that the next fall is opaque and can become clickable. Without a step, or
// with an owner that is no worker, only the profits are left out; the stone is still reset and its
// cells freed.
void StoneFall::OnPicked(Handle<Task> step) {
  if (goalItem) goalItem->AddProgress(1, Human::LevelMainBuilding());
  workProgress = -1.0f;
  alpha = 1.0f;
  cooldown = kCooldown;
  ResetToSky();
  const Handle<Worker> worker = step ? Handle<Worker>::DynamicCast(step->owner) : Handle<Worker>();
  if (worker && objectInfo) worker->CollectResources(*objectInfo, Handle<MapObject>::FromIndexCounted(selfIndex), true);
  armed = falling = 0;
  Lock(*this);
  SetBlockedCells(*this, kFreeCells);
  PlayFinishSound(*this);
}

}  // namespace Game
