/*
 * Gives the two sawmills their pictures, smoke and saw sound on top of the collect logic they
 * inherit. Both fade between rest and work by `workBlend`, which Update moves and Draw turns into
 * an alpha. They differ in what starts the saw: the sawmill looks at the blend in each update and
 * runs smoke and sound by it, while the improved one reacts to the start and the finish of a
 * collect step. Both hold the loop in `workSoundInstance` and stop it on leaving a screen and on
 * release, since a looping sound does not end by itself.
 */
#include "game/buildings/wood_factory.h"

#include <algorithm>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/buildings/build_place.h"
#include "game/buildings/start_buildings.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/color.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};

// The sheet keys of the two sawmills' completion; older sheets lack them and award the farm's.
constexpr const char* kOlderBuildKey = "action_build_farm";

const FactoryKind kSawmill{
    ObjectKind::WoodFactory1,
    "Objects\\Buildings\\WoodFactory1",
    "Objects\\Building\\WoodFactory1_",
    "woodfactory1 info",
    "data\\images\\objects\\buildings\\woodfactory1\\",
    "action_build_lumbermill",
    GoalKind::BuildWoodFactory1,
    "woodfactory_finish",
    "action_demolish_lumbermill",
    GoalKind::DestroyWoodFactory1,
    1,
};

const FactoryKind kImprovedSawmill{
    ObjectKind::WoodFactory2,
    "Objects\\Buildings\\WoodFactory2",
    "Objects\\Building\\WoodFactory_2",
    "woodfactory2 info",
    "data\\images\\objects\\buildings\\woodfactory2\\",
    "action_build_improved_lumbermill",
    GoalKind::BuildWoodFactory2,
    "woodfactory_finish",
    "action_demolish_improved_lumbermill",
    GoalKind::DestroyWoodFactory2,
    4,
};

// The kind with its own build key when the experience sheet holds it, else with the farm's.
template <const FactoryKind& Own>
const FactoryKind& WithBuildKey() {
  // Built once for each kind, on the first call. It has to be static because the function returns
  // a reference to it.
  static const FactoryKind older = [] {
    FactoryKind k = Own;
    k.buildExperience = kOlderBuildKey;
    return k;
  }();
  // Looked up at each call. Without a game, without a sheet, or with a sheet that lacks the key,
  // the farm's key is used.
  const ExpirienceManager* sheet = gGame ? gGame->experience.Get() : nullptr;
  return sheet && sheet->points.IndexOf(Own.buildExperience) >= 0 ? Own : older;
}

// The blend is clamped before the cast, because converting a float outside a byte's range is
// undefined. The fraction is cut off: 0.5 gives 127.
Color Alpha(float blend) { return Color{255, 255, 255, static_cast<uint8_t>(std::clamp(blend, 0.0f, 1.0f) * 255.0f)}; }

Point Plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

Handle<BuildingObject> MakeStartSawmill(BuildPlace& /*lot*/, int32_t /*value*/) { return WoodFactory::Make(); }
Handle<BuildingObject> MakeStartImprovedSawmill(BuildPlace& /*lot*/, int32_t /*value*/) { return WoodFactory2::Make(); }

}  // namespace

// Standing and broken values lie 13 apart, 8 and 21, then 11 and 24. The creators ignore the
// value, as the lot does the breaking.
KQ_START_BUILDING(8, 8, &MakeStartSawmill);
KQ_START_BUILDING(21, 21, &MakeStartSawmill);
KQ_START_BUILDING(11, 11, &MakeStartImprovedSawmill);
KQ_START_BUILDING(24, 24, &MakeStartImprovedSawmill);

// ---- The sawmill.

WoodFactory::WoodFactory() {
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.Buildings.Factories.Sawmill);
  Init(WithBuildKey<kSawmill>(), settings->GetFactoriesField()->GetBuildingFields());
  idleClip = FolderPicture("sawmill_idle");
  workClip = FolderPicture("sawmill_work");
  idleClip->frameTime = workClip->frameTime = kClipFrameTime;
  smoke = ParticlesObject::CreateWithRecord(String("data\\particles\\house_smoke.pyro"),
                                            String("Objects\\WoodFactorySmoke\\Particles"), false);
  smokeTimer = 0.0f;
  workSound = GetSound("saw");
}

Handle<WoodFactory> WoodFactory::Make() { return ::Create<WoodFactory>(); }

void WoodFactory::AttachToScreen(Handle<GameScreen> screen) {
  Factory::AttachToScreen(screen);
  // The smoke is a screen object of its own, so what is added here has to be removed again in
  // DetachFromScreen.
  if (GameScreen* on = ScreenOr(screen)) on->AddObject(smoke);
}

void WoodFactory::DetachFromScreen(Handle<GameScreen> screen) {
  Factory::DetachFromScreen(screen);
  StopWork();
  if (GameScreen* on = ScreenOr(screen)) on->RemoveObject(smoke);
}

void WoodFactory::ReleaseReferences() {
  Factory::ReleaseReferences();
  StopLoop(workSoundInstance);
}

void WoodFactory::StopWork() {
  // A full timer makes the next update at full blend puff at once; from 0 the first puff would
  // come 2 s late.
  smokeTimer = 1.0f;
  smoke->Stop();
  StopLoop(workSoundInstance);
}

void WoodFactory::Update(float dt) {
  Factory::Update(dt);
  if (broken || buildProgress != 1.0f) {
    // Nothing works in a ruin or a building site; a saw left running would loop for ever.
    if (workSoundInstance || smoke->running) StopWork();
    return;
  }
  FadeWorkBlend(dt);
  // Set in each update, so that the smoke stays at the middle of the building if its position or
  // size changes.
  smoke->anchorX = x + width * 0.5f;
  smoke->anchorY = y + height * 0.5f;
  // Only a blend of exactly 1 counts as working. Below it StopWork runs in each update, which also
  // keeps the timer full.
  if (workBlend == 1.0f) {
    // Coming from StopWork the timer is 1, so the first pass puffs and sets it to 0. It then gains
    // 0.5 a second and reaches 1 again after 2 s.
    smokeTimer = std::clamp(smokeTimer + dt * kSmokeRate, 0.0f, 1.0f);
    if (smokeTimer >= 1.0f) {
      smokeTimer = 0.0f;
      smoke->Stop();
      smoke->Start(0.0f);
    }
    // An instance already held blocks a second one, so a long step keeps a single loop.
    if (!workSoundInstance && workSound) workSoundInstance = workSound->PlayAt({x, y}, true);
  } else {
    StopWork();
  }
  idleClip->Update(dt);
  workClip->Update(dt);
}

void WoodFactory::Draw(QuadBatcher& batcher) {
  BuildingObject::Draw(batcher);
  DrawCoversAndLights(batcher);
  if (buildProgress == 1.0f && !broken) {
    // The clips and the smoke are drawn without a material. The earlier one is put back before the
    // ice, so that the ice and later objects are drawn with it.
    const Material* previous = batcher.material;
    batcher.SetMaterial(nullptr);
    const Point origin = ClipOrigin(kLotRise);
    idleClip->Draw(batcher, Plus(origin, ClipOffset(settings->GetIdleClip())), kWhite);
    workClip->Draw(batcher, Plus(origin, ClipOffset(settings->GetWorkClip())), Alpha(workBlend));
    smoke->DrawItems(batcher);
    batcher.SetMaterial(previous);
  }
  DrawIce(batcher);
}

// ---- The improved sawmill.

WoodFactory2::WoodFactory2() {
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.Buildings.Factories.ImprovedSawmill);
  Init(WithBuildKey<kImprovedSawmill>(), settings->GetFactoriesField()->GetBuildingFields());
  worker = FolderPicture("worker");
  saw = FolderPicture("saw");
  wood = FolderPicture("wood");
  fence = FolderPicture("fence");
  rollStatic = FolderPicture("roll_static");
  sawStatic = FolderPicture("saw_static");
  workSound = GetSound("saw_circular");
}

Handle<WoodFactory2> WoodFactory2::Make() { return ::Create<WoodFactory2>(); }

void WoodFactory2::DetachFromScreen(Handle<GameScreen> screen) {
  Factory::DetachFromScreen(screen);
  StopLoop(workSoundInstance);
}

void WoodFactory2::ReleaseReferences() {
  Factory::ReleaseReferences();
  StopLoop(workSoundInstance);
}

void WoodFactory2::OnCollectStarted(Handle<Task> step) {
  // The handle is given away here, so nothing below may use `step`.
  Factory::OnCollectStarted(std::move(step));
  if (!workSound) return;
  // One loop at a time: a second worker's start must not orphan the first one's.
  StopLoop(workSoundInstance);
  workSoundInstance = workSound->PlayAt({x, y}, true);
}

void WoodFactory2::OnCollectFinished(Handle<Task> step) {
  Factory::OnCollectFinished(std::move(step));
  StopLoop(workSoundInstance);
}

void WoodFactory2::Update(float dt) {
  Factory::Update(dt);
  if (broken) return;
  FadeWorkBlend(dt);
  const float speed = std::max(1.0f, LevelResourceGenerationSpeed);
  // They run at rest too, when their alpha hides them. All three pictures must have loaded, as the
  // pointers are used unchecked. A generation factor of 0.5 still plays at normal speed, 2 at
  // twice that.
  for (Animation* moving : {worker.Get(), saw.Get(), wood.Get()}) moving->Update(dt * speed);
}

void WoodFactory2::Draw(QuadBatcher& batcher) {
  BuildingObject::Draw(batcher);
  DrawCoversAndLights(batcher);
  if (buildProgress == 1.0f && !broken) {
    const Material* previous = batcher.material;
    batcher.SetMaterial(nullptr);
    const Point at = Plus(ClipOrigin(), ClipOffset(settings->GetWorkClip()));
    // The two alphas complement each other: a blend of 0.25 gives the moving pictures 63 and the
    // still ones 191.
    const Color working = Alpha(workBlend), resting = Alpha(1.0f - workBlend);
    saw->Draw(batcher, at, working);
    sawStatic->Draw(batcher, at, resting);
    wood->Draw(batcher, at, working);
    worker->Draw(batcher, at, working);
    rollStatic->Draw(batcher, at, resting);
    // Drawn after the other pictures, so it covers them, and opaque at any blend.
    fence->Draw(batcher, at, kWhite);
    batcher.SetMaterial(previous);
  }
  DrawIce(batcher);
}

}  // namespace Game
