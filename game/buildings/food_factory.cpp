/*
 * Supplies the two farms on top of Factory: one blends between idle and working clips, the other
 * turns a cross drawn in perspective. Each constructor takes its settings record first, hands the
 * layout inside it to Init and then loads its own pictures. In each step the factory's own part
 * runs first, and a broken farm stops there, so its animation stands still. Drawing puts the
 * moving parts over the building and covers, with the ice last on top.
 */
#include "game/buildings/food_factory.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/app/level_services.h"
#include "game/buildings/build_place.h"
#include "game/buildings/start_buildings.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// The values are positional and must follow the field order of FactoryKind. The record lives as
// long as the program, as Init keeps a pointer to it.
const FactoryKind kFarm{
    ObjectKind::FoodFactory1,
    "Objects\\Buildings\\FoodFactory1",
    "Objects\\Building\\FoodFactory1_",
    "foodfactory1 info",
    "data\\images\\objects\\buildings\\foodfactory1\\",
    "action_build_farm",
    GoalKind::BuildFoodFactory1,
    "farm_finish",
    "action_demolish_farm",
    GoalKind::DestroyFoodFactory1,
    0,
};

const FactoryKind kImprovedFarm{
    ObjectKind::FoodFactory2,
    "Objects\\Buildings\\FoodFactory2",
    "Objects\\Building\\FoodFactory2_",
    "foodfactory2 info",
    "data\\images\\objects\\buildings\\foodfactory2\\",
    "action_build_improved_farm",
    GoalKind::BuildFoodFactory2,
    "work_finish",
    "action_demolish_improved_farm",
    GoalKind::DestroyFoodFactory2,
    3,
};

// A clip without a sprite never counts as ended, so its owner goes on treating it as running.
bool AtLastFrame(const Animation& clip) {
  const SpriteAnimation* sprite = clip.spriteAnimation.Get();
  return sprite && clip.currentFrame == sprite->FrameCount() - 1;
}

Point Plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// A lot's start buildings: 7 and 20 a farm, 10 and 23 an improved farm (the lot breaks the
// latter of each).
Handle<BuildingObject> MakeStartFarm(BuildPlace& /*lot*/, int32_t /*value*/) { return FoodFactory::Make(); }
Handle<BuildingObject> MakeStartImprovedFarm(BuildPlace& /*lot*/, int32_t /*value*/) { return FoodFactory2::Make(); }

}  // namespace

KQ_START_BUILDING(7, 7, &MakeStartFarm);
KQ_START_BUILDING(20, 20, &MakeStartFarm);
KQ_START_BUILDING(10, 10, &MakeStartImprovedFarm);
KQ_START_BUILDING(23, 23, &MakeStartImprovedFarm);

// ---- The farm.

FoodFactory::FoodFactory() {
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.Buildings.Factories.Farm);
  // Needs the settings from the line above, and must run before the FolderPicture calls below,
  // which read the folder from the kind it stores.
  Init(kFarm, settings->GetFactoriesField()->GetBuildingFields());
  idleClip = FolderPicture("farm_idle");
  workClip = FolderPicture("farm_work");
  pauseClip = FolderPicture("farm_work_pause");
  for (Animation* clip : {idleClip.Get(), workClip.Get(), pauseClip.Get()}) clip->frameTime = kClipFrameTime;
}

Handle<FoodFactory> FoodFactory::Make() { return ::Create<FoodFactory>(); }

void FoodFactory::Update(float dt) {
  Factory::Update(dt);
  if (broken) return;
  FadeWorkBlend(dt);

  // The work clip plays through once and rests on its last frame; only then do the idle and pause
  // clips advance, together. With no work running it stays at rest, so the idle clip goes on alone
  // on screen.
  if (!AtLastFrame(*workClip)) {
    workClip->Update(dt);
  } else {
    idleClip->Update(dt);
    pauseClip->Update(dt);
    // During work the first of the two clips to reach its end restarts all three, which brings the
    // work clip back for another round.
    if (workProgress > 0.0f && (AtLastFrame(*idleClip) || AtLastFrame(*pauseClip))) {
      for (Animation* clip : {idleClip.Get(), workClip.Get(), pauseClip.Get()}) clip->Reset();
    }
  }
  // The flag of the foundation waves twice as fast on a farm.
  if (nullPhaseFlag) nullPhaseFlag->Update(dt);
}

void FoodFactory::Draw(QuadBatcher& batcher) {
  BuildingObject::Draw(batcher);
  DrawCoversAndLights(batcher);
  if (buildProgress == 1.0f && !broken) {
    const Material* previous = batcher.material;
    // The clips are drawn without a material; the previous one is put back afterwards for whatever
    // is drawn next.
    batcher.SetMaterial(nullptr);
    const Point origin = ClipOrigin();
    // A blend of 0.5 gives an alpha of 127, the fraction being cut off.
    const Color blended{255, 255, 255, static_cast<uint8_t>(workBlend * 255.0f)};
    // The same test as in Update, so the clip shown is the one being advanced.
    if (!AtLastFrame(*workClip)) {
      workClip->Draw(batcher, Plus(origin, ClipOffset(settings->GetWorkClip())), blended);
    } else {
      pauseClip->Draw(batcher, Plus(origin, ClipOffset(settings->GetWorkPauseClip())), blended);
    }
    if (workBlend < 1.0f) idleClip->Draw(batcher, Plus(origin, ClipOffset(settings->GetIdleClip())), kWhite);
    batcher.SetMaterial(previous);
  }
  DrawIce(batcher);
}

// ---- The improved farm.

FoodFactory2::FoodFactory2() {
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.Buildings.Factories.ImprovedFarm);
  Init(kImprovedFarm, settings->GetFactoriesField()->GetBuildingFields());
  cross = FolderPicture("cross");
  crossSpeed = kStartSpeed;
  workSound = GetSound("windmill_start_work");
  shortWorkSound = GetSound("windmill_start_work_short");
}

Handle<FoodFactory2> FoodFactory2::Make() { return ::Create<FoodFactory2>(); }

void FoodFactory2::OnCollectStarted(Handle<Task> step) {
  // Read before the handle is moved into the base's hook, after which `step` may be empty.
  const float duration = step->duration;
  Factory::OnCollectStarted(std::move(step));
  PlayWorkSound(duration);
}

void FoodFactory2::Update(float dt) {
  Factory::Update(dt);
  if (broken) return;
  // An order waiting for its worker holds the speed.
  if (workProgress != 0.0f) {
    // The speed changes by 1 a second: half a second of work adds 0.5, half a second of idling
    // takes it away, within the two limits. The exact comparison with -1 works because Factory
    // writes that very value when a step ends.
    crossSpeed = std::clamp(crossSpeed + (workProgress == -1.0f ? -dt : dt), kMinSpeed, kMaxSpeed);
  }
  // The elapsed time doubles as the cross's angle in Draw. At speed 2, factor 1.5 and a step of
  // 0.1 it grows by 0.3; a factor below 1 does not slow the cross.
  cross->elapsedTime += crossSpeed * dt * std::max(1.0f, LevelResourceGenerationSpeed);
  cross->ComputeFrame();
}

// Builds the matrix that tilts the flat cross about its own centre. Perspective is used as the
// viewing distance and as a divisor, so it must not be 0.
Matrix4 FoodFactory2::CrossTransform(float w, float h) const {
  const MetadataNative::View3D& view = *settings->GetCross()->record;
  const float depth = view.Perspective;
  const float cx = x + view.Position.x + w / 2.0f;
  const float cy = y + view.Position.y + h / 2.0f;
  // The axes cross over: the record's y angle turns the picture about X, and its x angle, negated,
  // about Y.
  const Matrix4 tilt = Matrix4::RotationX(view.Rotation.y * kDegrees) * Matrix4::RotationY(-view.Rotation.x * kDegrees);
  // Applied from left to right: the centre moves to the axis at the viewing distance, the tilt
  // turns it there, and the projection follows. The shift back comes after the projection, so the
  // vanishing point stays at the cross's centre; a centre at half the screen width shifts by 0.
  // The last factor flips y, which runs down in pixels and up in clip space.
  return Matrix4::TranslationXYZ(-cx, -cy, depth) * Matrix4::AboutPoint(tilt, Point3{0.0f, 0.0f, depth}) *
         Matrix4::PerspectiveLH(kScreenWidth / depth, kScreenHeight / depth, kNearPlane, kFarPlane) *
         Matrix4::TranslationXYZ(2.0f * cx / kScreenWidth - 1.0f, 2.0f * cy / kScreenHeight - 1.0f, 0.0f) *
         Matrix4::Scaling(1.0f, -1.0f, 1.0f);
}

void FoodFactory2::Draw(QuadBatcher& batcher) {
  BuildingObject::Draw(batcher);
  DrawCoversAndLights(batcher);
  const SpriteAnimation* sprite = cross->spriteAnimation.Get();
  // The cross is left out while the batcher has a material set, whereas the plain farm clears the
  // material and draws.
  if (buildProgress == 1.0f && !broken && !batcher.material && sprite) {
    const float w = sprite->boxWidth;
    const float h = sprite->boxHeight;
    const MetadataNative::View3D& view = *settings->GetCross()->record;
    const Matrix4 previous = batcher.transform;
    batcher.SetTransform(CrossTransform(w, h));
    // Position and size must match those used in CrossTransform, or the tilt would no longer turn
    // about the picture's centre.
    cross->DrawRotated(batcher, x + view.Position.x, y + view.Position.y, w, h, cross->elapsedTime, {0.5f, 0.5f},
                       kWhite);
    // Restored so that the ice and later drawing are not tilted as well.
    batcher.SetTransform(previous);
  }
  DrawIce(batcher);
}

}  // namespace Game
