/*
 * Runs the ship from building work to sailing. OrderWork starts a job whose callbacks drive the
 * stage: OnBuildStarted blocks clicks, OnBuildProgress feeds the fade, and OnStageBuilt advances
 * `stage` and counts the goal at the last one. Update looks for the spline, eases the way factor
 * and turns the distance sailed into an offset. Draw adds that offset to the placement point, so x
 * and y, and with them the clickable rectangle, stay where ApplyPlacement put them.
 */
#include "game/objects/ship.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/geometry.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(ShipEditor, Ship);

namespace {

constexpr Color kOpaque{255, 255, 255, 255};
constexpr float kBobPixels = 2.0f;
constexpr float kWaveStepScale = 1.0f / 1.25f;
constexpr float kWaveScale = 2.0f;

constexpr WorkPlan<Ship> kStageWork{.action = "build",
                                    .onStart = &Ship::OnBuildStarted,
                                    .onProgress = &Ship::OnBuildProgress,
                                    .onFinish = &Ship::OnStageBuilt};
constexpr WorkPlan<Ship> kLastStageWork{.action = "build",
                                        .onStart = &Ship::OnBuildStarted,
                                        .onProgress = &Ship::OnBuildProgress,
                                        .onFinish = &Ship::OnStageBuilt,
                                        .extend = &Ship::AddCheer};

String Picture(const char* name) { return String(Ship::kPictures) + name; }

}  // namespace

void Ship::Init() {
  objectInfo = SheetRow(ObjectKind::ShipStage0);
  infoKey = String("ship stage0 info");
  stagePictures.Clear();
  // The order matters: the index in stagePictures is the stage.
  for (const char* name : {"stage_0", "stage_1", "stage_2"}) {
    stagePictures.Append(Animation::CreateWithFlip(Picture(name), 0));
  }
  stagePictures[2]->playMode = 3;
  dust0 = ParticlesObject::CreateWithRecord(String(kDust), String("Objects\\Ship\\Build_dust_0"), true);
  dust1 = ParticlesObject::CreateWithRecord(String(kDust), String("Objects\\Ship\\Build_dust_1"), true);
  sailOffsetX = sailOffsetY = sailedDistance = sailFactor = stageFraction = 0.0f;
  sailSpeed = kSailSpeed;
  bobTime = RandomFloat(0.0f, kPi);
  settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.OtherSettings.Ship);
  const MetadataNative::Ship& record = *settings->record;
  if (record.WaveOffset == MetadataNative::IntPoint{} && record.WaveRotation == 0.0f) {
    kqLogError("objects", "the \"Ship\" record is empty (not in the metadata?): the ship's wave sits at its corner");
  }
  wave = BoatWave::CreateOrNone();
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::BuildShip);
  // Cleared in OnStageBuilt once the goal is counted.
  hasGoal = 1;
}

void Ship::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
  path = nullptr;
}

void Ship::ApplyPlacement() {
  if (stagePictures.IsEmpty()) ThrowGameError("ship: no stage pictures");
  PlaceOverPicture(*this, stagePictures[0].Get());
}

String Ship::PathName() const { return String(kPathPrefix) + String::FromInt(PlacementOrder(*this)); }

// ---- The work.

void Ship::OrderWork() {
  if (stage >= kFinished) return;
  // The two plans differ only in `extend`, which adds the cheer to each worker's chain in the last
  // piece of work.
  OrderStandardWork(*this, stage == 1 ? kLastStageWork : kStageWork);
}

void Ship::AddCheer(int32_t /*worker*/, Task& /*walk*/, Task& chain) {
  const char* cheer = RandomInt(0, 1) == 0 ? "happy1" : "happy2";
  chain.steps.Append(MakeTimedActionTaskFromText({}, cheer, kCheerSeconds));
}

void Ship::OnBuildStarted(Handle<Task> /*step*/) {
  acceptsInput = interactive = 0;
  dust0->Start(0.0f);
  dust1->Start(0.0f);
}

void Ship::OnBuildProgress(Handle<Task> step) { stageFraction = ReportProgress(*this, *step); }

void Ship::OnStageBuilt(Handle<Task> /*step*/) {
  // Work is over, so the progress goes back to -1 before the ship takes clicks again.
  workProgress = -1.0f;
  acceptsInput = interactive = 1;
  dust0->Stop();
  dust1->Stop();
  stage += 1;
  // Without this reset the next stage's picture would show at full strength over the new one
  // before its work began.
  stageFraction = 0.0f;
  if (stage == 1) {
    objectInfo = SheetRow(ObjectKind::ShipStage1);
    infoKey = String("ship stage1 info");
  } else if (stage == kFinished) {
    acceptsInput = interactive = 0;
    CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
    hasGoal = 0;
  }
  PlayTrackedSoundAt(*this, "work_finish");
}

// ---- The step and drawing.

void Ship::Update(float dt) {
  bobTime += dt;
  if (!path) {
    // The wait starts at 0, so the first update with a map searches at once. Without a map it just
    // keeps falling, and the search runs as soon as there is one.
    pathSearchIn -= dt;
    LevelMap* map = CurrentLevel().map;
    if (pathSearchIn <= 0.0f && map) {
      pathSearchIn = kPathSearchSeconds;
      const String name = PathName();
      path = map->FindSpline(name);
      // The exchange sets the flag as it tests it, and `&&` keeps it untouched when the path was
      // found.
      if (!path && !std::exchange(pathMissingLogged, 1)) {
        kqLogError("objects", "the ship's path \"%s\" is not on the level: the ship stays on its slipway",
                   name.CStr());
      }
    }
  }
  for (ParticlesObject* dust : {dust0.Get(), dust1.Get()}) {
    if (!dust) continue;
    dust->anchorX = x + width * 0.5f;
    dust->anchorY = y + height * 0.5f;
  }
  // At 0.25 per second a step of 0.1 s adds 0.025, and full way takes 4 s, in which the ship
  // covers about 100 px (50 px/s at an average factor of one half). The factor grows even without
  // a path, so a spline found later than that starts the ship at full speed.
  sailFactor = std::clamp(sailFactor + (stage == kFinished ? dt : -dt) * kWayPerSecond, 0.0f, 1.0f);
  const bool sailing = sailFactor > 0.0f && path;
  if (sailing) {
    sailedDistance += sailSpeed * sailFactor * dt;
    const Point p = path->PointAtDistance(sailedDistance);
    // Kept as an offset from x and y, which do not move; Update and Draw add it to the placement
    // point for the wave and the picture.
    sailOffsetX = p.x - x;
    sailOffsetY = p.y - y;
  }
  MapObject::Update(dt);
  // Cleared after the base update on each step, so whatever that update leaves in the flags, a
  // finished ship takes no press.
  if (stage >= kFinished) acceptsInput = interactive = 0;
  if (stage < 0 || stage >= stagePictures.Count()) ThrowGameError("ship: no picture for stage %d", stage);
  stagePictures[stage]->Update(dt);

  if (!wave) return;
  const MetadataNative::Ship& record = *settings->record;
  const Point at = PlacementPoint(*this);
  wave->moving = sailing ? 1 : 0;
  wave->heading = record.WaveRotation * kBoatDegrees + kPi;
  wave->x = at.x + sailOffsetX + static_cast<float>(record.WaveOffset.x);
  wave->y = at.y + sailOffsetY + static_cast<float>(record.WaveOffset.y);
  wave->Update(dt * kWaveStepScale);
}

void Ship::Draw(QuadBatcher& batcher) {
  if (IsOverlayPass(batcher) && !PointOutPulseRuns(*this)) return;
  if (stage < 0 || stage >= stagePictures.Count()) ThrowGameError("ship: no picture for stage %d", stage);
  if (wave && !IsOverlayPass(batcher)) {
    // The doubled scale must reach the wave alone, so the projection is put back before the ship's
    // pictures are drawn. A wave 100 px wide at x = 200 has its middle at 250 and covers 150 to
    // 350.
    const Matrix3 saved = batcher.projection;
    Matrix3::AboutPoint(Matrix3::Scaling(kWaveScale), {wave->x + wave->width * 0.5f, wave->y + wave->height * 0.5f})
        .Multiply(saved, batcher.projection);
    wave->Draw(batcher);
    batcher.projection = saved;
  }
  const float bob = kBobPixels * std::sin(bobTime);
  const Point at = PlacementPoint(*this);
  // The last stage has no next picture: without this return, stage + 1 would index past the end of
  // stagePictures.
  if (stage == kFinished) {
    stagePictures[stage]->Draw(batcher, {at.x + sailOffsetX, at.y + sailOffsetY + bob}, kOpaque);
    return;
  }
  stagePictures[stage]->Draw(batcher, {at.x, at.y + bob}, kOpaque);
  // At a fraction of 0.5 the next stage is drawn at alpha 127 over the current one, which stays
  // opaque.
  stagePictures[stage + 1]->Draw(batcher, {at.x, at.y + bob}, Color{255, 255, 255, FractionAlpha(stageFraction)});
}

}  // namespace Game
