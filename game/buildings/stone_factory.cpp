/*
 * Makes the two stone pits and shows their collects, one by a sound and the other by an elevator.
 * Both constructors fetch a settings record, hand a kind and the building fields to Init, then
 * load pictures. After that the collect callbacks drive each pit: the plain one plays a sound and
 * copies the progress, while the improved one sets `playing`, which Update runs to its end and
 * Draw shows. The extra pictures appear only on a building that is finished and not broken.
 */
#include "game/buildings/stone_factory.h"

#include <algorithm>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/actors/worker.h"
#include "game/app/level_services.h"
#include "game/buildings/build_place.h"
#include "game/buildings/start_buildings.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};

// The template, placement and settings names cross between the two pits: the data has them so.
const FactoryKind kStonePit{
    ObjectKind::StoneFactory1,
    "Objects\\Buildings\\StoneFactory2",
    "Objects\\Building\\StoneFactory2_",
    "stonefactory1 info",
    "data\\images\\objects\\buildings\\StoneFactory1\\",
    "action_build_stonepit",
    GoalKind::BuildStoneFactory1,
    "work_finish",
    "action_demolish_stonepit",
    GoalKind::DestroyStoneFactory1,
    2,
};

const FactoryKind kImprovedStonePit{
    ObjectKind::StoneFactory2,
    "Objects\\Buildings\\StoneFactory1",
    "Objects\\Building\\StoneFactory1_",
    "stonefactory2 info",
    "data\\images\\objects\\buildings\\StoneFactory2\\",
    "action_build_improved_stonepit",
    GoalKind::BuildStoneFactory2,
    "mine_finish",
    "action_demolish_improved_stonepit",
    GoalKind::DestroyStoneFactory2,
    5,
};

Point Plus(Point a, MetadataNative::IntPoint b) { return {a.x + static_cast<float>(b.x), a.y + static_cast<float>(b.y)}; }

Handle<BuildingObject> MakeStartStonePit(BuildPlace& /*lot*/, int32_t /*value*/) { return StoneFactory::Make(); }
Handle<BuildingObject> MakeStartImprovedStonePit(BuildPlace& /*lot*/, int32_t /*value*/) { return StoneFactory2::Make(); }

}  // namespace

// The creators ignore the lot and the value, so one serves both a standing value and its broken
// twin 13 higher: 9 and 22 here, 12 and 25 below.
KQ_START_BUILDING(9, 9, &MakeStartStonePit);
KQ_START_BUILDING(22, 22, &MakeStartStonePit);
KQ_START_BUILDING(12, 12, &MakeStartImprovedStonePit);
KQ_START_BUILDING(25, 25, &MakeStartImprovedStonePit);

// ---- The stone pit.

StoneFactory::StoneFactory() {
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.Buildings.Factories.ImprovedStoneFactory);
  Init(kStonePit, settings->GetFactoriesField()->GetBuildingFields());
  fence = FolderPicture("fence");
  rock = FolderPicture("rock");
}

Handle<StoneFactory> StoneFactory::Make() { return ::Create<StoneFactory>(); }

void StoneFactory::OrderCollect() { OrderCollectAt("pick", kPickPoint); }

void StoneFactory::OnCollectStarted(Handle<Task> step) {
  // The factory's own start is not called here, unlike in the improved pit. An owner that is not a
  // worker casts to null and plays nothing.
  const Handle<Worker> worker = Handle<Worker>::DynamicCast(step->owner);
  if (worker && worker->goInSound) worker->goInSound->PlayAt({x, y}, false);
}

void StoneFactory::OnCollectProgress(Handle<Task> step) { workProgress = StepFraction(*step); }

void StoneFactory::Draw(QuadBatcher& batcher) {
  BuildingObject::Draw(batcher);
  if (buildProgress == 1.0f && !broken) {
    const Point origin = ClipOrigin();
    rock->Draw(batcher, Plus(origin, settings->record->StoneOffset), kWhite);
    fence->Draw(batcher, origin, kWhite);
  }
  DrawCoversAndLights(batcher);
  DrawIce(batcher);
}

// ---- The improved stone pit.

StoneFactory2::StoneFactory2() {
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.Buildings.Factories.StoneFactory);
  Init(kImprovedStonePit, settings->GetFactoriesField()->GetBuildingFields());
  up = FolderPicture("up");
  down = FolderPicture("down");
  elevator = FolderPicture("elevator");
  workSound = GetSound("mine_work");
  shortWorkSound = GetSound("mine_work_short");
}

Handle<StoneFactory2> StoneFactory2::Make() { return ::Create<StoneFactory2>(); }

// The length at normal speed: 20 frames of 0.05 s make 1 s, even while Update plays them faster.
// Without a sprite it is 0, and the way up is then due only when the step's time is used up.
float StoneFactory2::UpLength() const {
  const SpriteAnimation* sprite = up->spriteAnimation.Get();
  return sprite ? static_cast<float>(sprite->FrameCount()) * up->frameTime : 0.0f;
}

void StoneFactory2::OnCollectStarted(Handle<Task> step) {
  // Read before the handle is moved away on the next line; `step` must not be used after that.
  const float seconds = step->duration;
  Factory::OnCollectStarted(std::move(step));
  // A new start replaces whatever animation runs, a way up included, and arms one way up for this
  // step.
  playing = down;
  upDue = 1;
  PlayWorkSound(seconds);
}

// With a 5 s step and an "up" of 1 s, the way up starts at 4 s elapsed, since 5 <= 4 + 1. If
// "down" still runs then, it waits until Update has emptied `playing`.
void StoneFactory2::OnCollectProgress(Handle<Task> step) {
  workProgress = StepFraction(*step);
  // Up in time to arrive as the step ends; not while the way down still runs, and once.
  if (!playing && upDue && step->duration <= step->elapsed + UpLength()) {
    playing = up;
    upDue = 0;
  }
}

void StoneFactory2::Update(float dt) {
  Factory::Update(dt);
  if (!playing) return;
  playing->Update(dt * std::max(1.0f, LevelResourceGenerationSpeed));
  // Emptying it brings back the resting elevator in Draw and lets OnCollectProgress send the next
  // way up.
  if (playing->IsFinished()) playing = nullptr;
}

void StoneFactory2::Draw(QuadBatcher& batcher) {
  BuildingObject::Draw(batcher);
  if (buildProgress == 1.0f && !broken) {
    Animation& shown = playing ? *playing : *elevator;
    shown.Draw(batcher, Plus(ClipOrigin(), settings->record->WorkOffset), kWhite);
  }
  DrawCoversAndLights(batcher);
  DrawIce(batcher);
}

}  // namespace Game
