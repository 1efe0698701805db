/*
 * Runs a ferry that must be repaired before walkers can cross on it. Init switches off its two
 * splines, forward and back, and OnRepaired switches them on if the forward one exists. TryBoard
 * then reserves both splines for one passenger, and Update watches which of them that passenger is
 * on to count crossings, move the boat, steer the wave and decide when to free the ferry.
 * ReleasePassenger is the one way back to the free state and must reset the trip and the
 * reservation together.
 */
#include "game/objects/shuttle_station.h"

#include <algorithm>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/actors/active_object.h"
#include "game/actors/level_map.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/effects/spline.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/color.h"
#include "runtime/geometry.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(ShuttleStationEditor, ShuttleStation);

namespace {

using MetadataNative::OtherSettings;
using FerryRecord = MetadataNative::FerrySettings OtherSettings::*;

// Variants of opposite sign share a record and pictures; Init takes `reversed` from the sign, and
// that changes which end of the boat the wave sits at. Variants 2 and -2 use the pictures
// mirrored. Variant 0 leaves `settings` null, which is why later code tests it before reading an
// offset.
struct FerryLook {
  int32_t variant;
  uint8_t mirrored;
  FerryRecord record;  // null: no record
};
constexpr FerryLook kLooks[] = {
    {1, 0, &OtherSettings::FerrySettings_30},  {-1, 0, &OtherSettings::FerrySettings_30},
    {2, 1, &OtherSettings::FerrySettings_150}, {-2, 1, &OtherSettings::FerrySettings_150},
    {0, 0, nullptr},
};

constexpr float kNoPictureSide = 50.0f;
constexpr WorkPlan<ShuttleStation> kRepair{.action = "build",
                                           .onStart = &ShuttleStation::OnRepairStarted,
                                           .onProgress = &ShuttleStation::OnRepairProgress,
                                           .onFinish = &ShuttleStation::OnRepaired};

Point Offset(const MetadataNative::IntPoint& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// A record counts as empty only when both offsets and the rotation are zero, so a real record with
// rotation 0 passes.
bool IsEmpty(const MetadataNative::FerrySettings& r) {
  const MetadataNative::IntPoint none{};
  return r.OffsetForward == none && r.OffsetBack == none && r.Rotation == 0.0f;
}

}  // namespace

ShuttleStation::ShuttleStation(ShuttleStationEditor* stationTemplate, GameObjectEditor* placementRecord) {
  Init(stationTemplate, placementRecord);
}

void ShuttleStation::Init(ShuttleStationEditor* stationTemplate, GameObjectEditor* placementRecord) {
  objectInfo = SheetRow(ObjectKind::ShuttleStation);
  infoKey = String("shuttle station info");
  const FerryLook& look = VariantRow(kLooks, stationTemplate ? stationTemplate->variant : 0, "ShuttleStation");
  if (look.record) {
    String missing;
    for (auto [picture, name] : {std::pair{&brokenPicture, "broken"}, std::pair{&stationPicture, "station"},
                                 std::pair{&boatPicture, "boat"}}) {
      *picture = OptionalPicture(String(kPictures) + name, look.mirrored);
      // Gathers the names for a single log line, such as "broken, boat" when those two are
      // missing.
      if (!*picture) missing = missing + (missing.IsEmpty() ? "" : ", ") + name;
    }
    if (!missing.IsEmpty()) {
      kqLogError("objects", "the ferry's pictures %s under \"%s\" are missing: they are not drawn", missing.CStr(),
                 kPictures);
    }
    settings = Metadata::MakeView(MetadataNative::gMetadata->Objects.OtherSettings.*look.record);
    if (IsEmpty(*settings->record)) {
      kqLogError("objects", "the ferry's settings record is empty (not in the metadata?): its offsets are 0");
    }
  } else {
    kqLogError("objects", "a ferry of variant 0 has no pictures and no settings: nothing of it is drawn");
  }
  reversed = look.variant < 0 ? 1 : 0;
  passenger = nullptr;
  releaseOnDock = underWay = 0;
  tripCount = 0;
  repairProgress = 0.0f;
  variant = 0;
  // Stays set until OnRepaired clears it.
  blocksWay = 1;

  // Without a placement record the names end in -1, as in "shuttle_forward_-1".
  const int32_t order = placementRecord ? placementRecord->order : -1;
  forwardSplineName = String("shuttle_forward_") + String::FromInt(order);
  backSplineName = String("shuttle_back_") + String::FromInt(order);
  if (LevelMap* map = CurrentLevel().map) {
    // Both links stay closed until the repair ends, so no route can use the ferry before then.
    map->SetSplineEnabled(forwardSplineName, false);  // each refreshes the map
    map->SetSplineEnabled(backSplineName, false);
    const Handle<Spline> forward = map->FindSpline(forwardSplineName);
    // The forward spline alone decides this; a lacking back spline does not make the ferry
    // unusable.
    usable = forward ? 1 : 0;
    if (forward) {
      const Point p = forward->PointAtDistance(0.0f);
      const Point o = settings ? Offset(settings->record->OffsetForward) : Point{};
      // The boat lies so that its forward offset falls on the spline's start: a start at (400,
      // 300) and an offset of (30, 10) put it at (370, 290). Update uses the same offset, so the
      // boat does not jump when a passenger whose hot spot is at that start sets off.
      boatX = p.x - o.x;
      boatY = p.y - o.y;
    }
  }
  if (!usable) {
    kqLogError("objects", "the ferry's link \"%s\" is not on the level: the ferry cannot be used",
               forwardSplineName.CStr());
    if (placementRecord) {
      boatX = static_cast<float>(placementRecord->X);
      boatY = static_cast<float>(placementRecord->Y);
    }
  }

  interactive = 1;
  dust0 = ParticlesObject::CreateWithRecord(String(kDust), String("Objects\\ShuttleDust\\Particles"), true);
  dust1 = ParticlesObject::CreateWithRecord(String(kDust), String("Objects\\ShuttleDust2\\Particles"), true);
  dust2 = ParticlesObject::CreateWithRecord(String(kDust), String("Objects\\ShuttleDust3\\Particles"), true);
  wave = BoatWave::CreateOrNone();
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::RepairShuttle);
  hasGoal = 1;
  workSound = GetSound("ferry_work");
  if (!workSound) kqLogError("objects", "the ferry's sound \"ferry_work\" is missing: its crossings are silent");
}

void ShuttleStation::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
  passenger = nullptr;
}

void ShuttleStation::ApplyPlacement() {
  // Without the picture there is no frame to take the size from, so a 50 x 50 square at the
  // placement point keeps the station clickable.
  if (stationPicture) {
    PlaceOverPicture(*this, stationPicture.Get());
    return;
  }
  const Point at = PlacementPoint(*this);
  x = at.x;
  y = at.y;
  width = height = kNoPictureSide;
}

// ---- The repair.

void ShuttleStation::OrderWork() {
  if (repairProgress >= 1.0f) return;
  OrderStandardWork(*this, kRepair);
}

void ShuttleStation::OnRepairStarted(Handle<Task> /*step*/) {
  interactive = acceptsInput = 0;
  for (ParticlesObject* dust : {dust0.Get(), dust1.Get(), dust2.Get()}) {
    dust->Start(0.0f);
    KeepWithOwner(*dust, *this);
  }
}

void ShuttleStation::OnRepairProgress(Handle<Task> step) { repairProgress = ReportProgress(*this, *step); }

void ShuttleStation::OnRepaired(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  // Set to exactly 1, whatever the last progress report was: Draw drops the broken picture only at
  // that value, and OrderWork refuses further repairs from it on.
  repairProgress = 1.0f;
  // An unusable ferry can still be repaired and count for the goal, but its links stay closed.
  if (usable) {
    if (LevelMap* map = CurrentLevel().map) {
      map->SetSplineEnabled(forwardSplineName, true);
      map->SetSplineEnabled(backSplineName, true);
    }
  }
  blocksWay = 0;
  for (ParticlesObject* dust : {dust0.Get(), dust1.Get(), dust2.Get()}) dust->Stop();
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
  hasGoal = 0;
  PlayTrackedSoundAt(*this, "work_finish");
}

// ---- Passengers.

bool ShuttleStation::TryBoard(Handle<GameObject> walker) {
  // False means the ferry is taken, and nothing has changed. The same holds when the current
  // passenger asks again.
  if (passenger) return false;
  passenger = std::move(walker);
  // Called after the move, because the slot is read from the stored passenger.
  KeepSplinesFor(passenger.Index());
  return true;
}

void ShuttleStation::ReleasePassenger() {
  passenger = nullptr;
  underWay = crossingBack = 0;
  releaseOnDock = 0;
  tripCount = 0;
  for (uint8_t& taken : enterPointTaken) taken = 0;
  variant = 0;
  LevelMap* map = CurrentLevel().map;
  // Opens again any link that was switched off during the trip. The progress test keeps an
  // unrepaired ferry's links closed.
  if (map && usable && repairProgress >= 1.0f) {
    for (const String* name : {&forwardSplineName, &backSplineName}) {
      const Handle<Spline> link = map->FindSpline(*name);
      if (link && !link->link.enabled) map->SetSplineEnabled(*name, true);
    }
  }
  // -1 stands for no passenger and ends the reservation made in TryBoard.
  KeepSplinesFor(-1);
}

void ShuttleStation::KeepSplinesFor(int32_t slot) {
  LevelMap* map = CurrentLevel().map;
  if (!map) return;
  for (const String* name : {&backSplineName, &forwardSplineName}) {
    if (name->IsEmpty()) continue;
    if (const Handle<Spline> spline = map->FindSpline(*name)) spline->link.allowedWalker = slot;
  }
  // The links' `allowedWalker` was written directly, so the map is refreshed here by hand.
  map->Refresh(true, false);
}

// Compares the name in the record of the spline the walker is on. A passenger that is not an
// ActiveObject, is on no spline, or is on one without a record counts as on neither link.
bool ShuttleStation::PassengerOn(const String& link) const {
  const auto* walker = dynamic_cast<const ActiveObject*>(passenger.Get());
  if (!walker || !walker->spline || link.IsEmpty()) return false;
  const MetadataNative::Spline* record = walker->spline->BoundRecord();
  return record && record->Name == link;
}

// ---- The step and drawing.

void ShuttleStation::Update(float dt) {
  MapObject::Update(dt);
  if (passenger) {
    const GameScreen* level = CurrentLevel().screen;
    // Covers a passenger marked for removal as well as one already gone from the screen's list.
    // Without this check the ferry would stay taken and TryBoard would refuse everyone.
    if (passenger->removeRequested || (level && level->objects.IndexOf(passenger) < 0)) {
      kqLog("objects", "the ferry's passenger left the level while aboard: the ferry is free again");
      ReleasePassenger();
    }
  }
  const bool forward = passenger && PassengerOn(forwardSplineName);
  const bool back = passenger && !forward && PassengerOn(backSplineName);
  if (passenger) {
    // Acts on changes only. Stepping onto the forward link gives tripCount 1 and underWay 1;
    // stepping off clears underWay, and the passenger keeps the ferry unless releaseOnDock is set
    // or the crossings are used up. Stepping onto the back link then gives tripCount 2 and
    // crossingBack 1, and stepping off that one releases the ferry.
    if (underWay && !forward && !back) {
      underWay = 0;
      if (releaseOnDock || tripCount >= kCrossings || crossingBack) ReleasePassenger();
    } else if (!underWay && (forward || back)) {
      tripCount += 1;
      underWay = 1;
      crossingBack = back ? 1 : 0;
    }
  }
  // The passenger is tested again because the block above may just have released it.
  if (passenger && underWay) {
    const Point hotSpot = passenger->GetHotSpotOffset();
    const Point forwardOffset = settings ? Offset(settings->record->OffsetForward) : Point{};
    const Point backOffset = settings ? Offset(settings->record->OffsetBack) : Point{};
    const float rotation = settings ? settings->record->Rotation * kBoatDegrees : 0.0f;
    // The boat hangs on the passenger's hot spot by the forward offset in both directions. Once
    // the crossing ends, nothing moves it, so it stays where it docked.
    boatX = passenger->x + hotSpot.x - forwardOffset.x;
    boatY = passenger->y + hotSpot.y - forwardOffset.y;
    // The held instance keeps the sound from starting again on each update; the branch below drops
    // it, so the next crossing plays it anew.
    if (!workSoundInstance && workSound) workSoundInstance = workSound->PlayAt({x, y}, false);
    // The wave at the boat's front, or turned a half turn at its back: forward a reversed ferry and
    // a withdrawn job's way back take the back; back, all but a reversed one.
    const bool trailing = forward ? (reversed || releaseOnDock) : !reversed;
    const Point at = trailing ? backOffset : forwardOffset;
    if (wave) {
      wave->moving = 1;
      wave->heading = trailing ? rotation + kPi : rotation;
      wave->x = boatX + at.x;
      wave->y = boatY + at.y;
    }
  } else {
    if (wave) wave->moving = 0;
    workSoundInstance = nullptr;
  }
  if (wave) wave->Update(dt);
}

void ShuttleStation::Draw(QuadBatcher& batcher) {
  if (IsOverlayPass(batcher) && !PointOutPulseRuns(*this)) return;
  if (wave && !IsOverlayPass(batcher)) wave->Draw(batcher);
  const Point at = PlacementPoint(*this);
  // Clamped because the reported progress can be -1 for work without a positive time, which then
  // draws as not begun.
  const float fraction = std::clamp(repairProgress, 0.0f, 1.0f);
  const uint8_t shown = FractionAlpha(fraction);
  if (brokenPicture && repairProgress != 1.0f) {
    // The broken picture fades out as the station and boat fade in: at progress 0.25 it has alpha
    // 191 and they have 63.
    brokenPicture->Draw(batcher, at, Color{255, 255, 255, FractionAlpha(1.0f - fraction)});
  }
  if (stationPicture) stationPicture->Draw(batcher, at, Color{255, 255, 255, shown});
  if (boatPicture) boatPicture->Draw(batcher, {boatX, boatY}, Color{255, 255, 255, shown});
}

}  // namespace Game
