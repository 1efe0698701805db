/*
 * Runs the search of cave mouths for one hidden ring, with the entrances settling among
 * themselves, through the level's object list, which of them holds it. The constructor draws for
 * the ring and the first Update repairs a draw that left it nowhere. OrderWork times the search
 * and hands over ExtendChain, which adds what the workers do afterwards: idle, or carry the ring
 * to the vendors, then go home. The step callbacks hide and show the worker, close the searched
 * entrances and count the goal.
 */
#include "game/objects/cave_entrance.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/sound/sound_lib.h"
#include "game/actors/worker.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/effects/particles_object.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "presentation/game_sound.h"
#include "runtime/log.h"
#include "runtime/random.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(CaveEntranceEditor, CaveEntrance);

namespace {

constexpr const char* kDust = "data\\particles\\build_dust_small.pyro";
constexpr int32_t kLastVariant = 5;

// Visits the entrances in list order until the visitor returns false; with no level being played
// it visits none.
template <class F>
void ForEachEntrance(F&& visit) {
  Level* level = Level::Played();
  if (!level) return;
  for (int32_t i = 0; i < level->objects.Count(); ++i) {
    if (const Handle<CaveEntrance> entrance = Handle<CaveEntrance>::DynamicCast(level->objects[i])) {
      if (!visit(*entrance)) return;
    }
  }
}

bool IsVendor(const GameObject& object) {
  return object.objectTemplate && object.objectTemplate->GetTypeId() == CaveEntrance::kVendorType;
}

}  // namespace

CaveEntrance::CaveEntrance(CaveEntranceEditor* kind) {
  const int32_t variant = kind ? kind->variant : -1;
  if (variant < 0 || variant > kLastVariant) ThrowUnknownVariant("the cave entrance", variant);
  objectInfo = SheetRow(ObjectKind::CaveEntrance);
  infoKey = String("cave entrance info");
  const std::string record = "Objects\\CaveEntrance" + std::to_string(variant) + "\\BuildDustSmall";
  dust = ParticlesObject::CreateWithRecord(String(kDust), String(record.c_str()), true);
  acceptsInput = highlightsOnHover = 0;
  interactive = 0;
  searched = 0;
  holdsRing = 1;
  DrawRing();
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::CollectQuestRing);
  hasGoal = 1;
  if (!(kind->TouchWidth > 0.0f && kind->TouchHeight > 0.0f)) {
    kqLogError("objects", "the cave entrance %s has no touch rectangle: it takes no clicks", kind->name.CStr());
  }
}

// Expects holdsRing to be 1 on entry and clears it when an earlier entrance has the ring or the
// draw is lost. With two ringless entrances before this one, left is 4 and the chance is 1 in 4;
// since both earlier draws had to fail, that is 5/6 x 4/5 x 1/4 = 1/6 overall. With five before
// it, left is 1 and the ring stays without a draw.
void CaveEntrance::DrawRing() {
  int32_t before = 0;
  ForEachEntrance([&](CaveEntrance& other) {
    // The entrance must not count itself, or left would come out one too low.
    if (&other == this) return true;
    if (other.holdsRing) {
      holdsRing = 0;
      return false;
    }
    ++before;
    return true;
  });
  if (!holdsRing) return;
  const int32_t left = kEntrances - before;
  if (left > 1) holdsRing = RandomInt(1, left) == 1 ? 1 : 0;
}

void CaveEntrance::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

// ---- Placement and the step.

void CaveEntrance::ApplyPlacement() {
  const ObjectEditor* kind = objectTemplate;
  const float px = placement ? static_cast<float>(placement->X) : 0.0f;
  const float py = placement ? static_cast<float>(placement->Y) : 0.0f;
  x = px + (kind ? kind->TouchX : 0.0f);
  y = py + (kind ? kind->TouchY : 0.0f);
  width = kind && kind->TouchWidth > 0.0f ? kind->TouchWidth : 0.0f;
  height = kind && kind->TouchHeight > 0.0f ? kind->TouchHeight : 0.0f;
}

// Returns -1 for a miss, else the distance to the rectangle's centre. The left and top edges
// belong to the rectangle, the right and bottom ones do not: for 40 x 30 at (100, 50), the point
// (100, 50) gives 25 and x = 140 misses.
float CaveEntrance::HitDistance(const Point& p) {
  if (width <= 0.0f || height <= 0.0f) return -1.0f;
  if (p.x < x || p.x >= x + width || p.y < y || p.y >= y + height) return -1.0f;
  return std::hypot(x + width * 0.5f - p.x, y + height * 0.5f - p.y);
}

void CaveEntrance::Update(float dt) {
  // This waits for an update because a constructor can only see the entrances made before it. Each
  // entrance checks once; after the first has handed out the ring, the others find it held.
  if (!ringChecked) {
    ringChecked = 1;
    bool anyHolds = false;
    CaveEntrance* last = nullptr;
    ForEachEntrance([&](CaveEntrance& entrance) {
      anyHolds = anyHolds || entrance.holdsRing;
      last = &entrance;
      return true;
    });
    if (!anyHolds && last) last->holdsRing = 1;
  }
  // Recomputed on each step, so a goal that opens or completes takes effect without a callback.
  // The -1 that a finished search leaves in workProgress counts as idle here.
  interactive = !searched && GoalOpen(goalItem) && workProgress <= 0.0f && width > 0.0f && height > 0.0f ? 1 : 0;
  MapObject::Update(dt);
  if (dust) {
    dust->anchorX = x + width * 0.5f;
    dust->anchorY = y + height * 0.5f;
  }
  if (selectionMarker) selectionMarker->showOnHover = 0;
}

// ---- The search.

float CaveEntrance::SearchSeconds() const {
  const SecondRef<SoundEffect> sound = GetSound(searchSound);
  const double length = sound && sound->sound ? sndGetDuration(sound->sound) : 0.0;
  // A sound of exactly one second, or none at all, falls through to the row's time.
  if (length > kMinimumSound) return static_cast<float>(length);
  return objectInfo ? objectInfo->timeCost : 0.0f;
}

void CaveEntrance::OrderWork() {
  WorkPlan<CaveEntrance> plan{.extend = &CaveEntrance::ExtendChain};
  plan.duration = WorkDuration::Seconds(SearchSeconds());
  OrderStandardWork(*this, plan);
}

// The steps follow from holdsRing as it stands when the chain is built. Without a level the ring
// branch adds no vendor steps, and without a main building the walk home is left out.
void CaveEntrance::ExtendChain(int32_t /*worker*/, Task& /*walk*/, Task& chain) {
  if (!holdsRing) {
    chain.steps.Append(MakeTimedActionTaskFromText({}, "idle", kIdleSeconds));
  } else if (Level* level = Level::Played()) {
    for (int32_t i = 0; i < level->objects.Count(); ++i) {
      const Handle<MapObject> vendor = Handle<MapObject>::DynamicCast(level->objects[i]);
      if (!vendor || !IsVendor(*vendor)) continue;
      chain.steps.Append(MakeCarryTask({}, vendor));
      Handle<Task> talk = MakeTimedActionTaskFromText({}, "talk", kTalkSeconds);
      talk->onFinish = MethodCallback::Bind(selfIndex, &CaveEntrance::OnTalkFinished);
      chain.steps.Append(std::move(talk));
    }
  }
  if (const Handle<MapObject> home = Human::LevelMainBuilding()) chain.steps.Append(MakeTargetTask2({}, home));
}

void CaveEntrance::OnWorkStarted(Handle<Task> step) {
  if (dust) dust->Start(0.0f);
  if (const Handle<Worker> worker = step ? Handle<Worker>::DynamicCast(step->owner) : Handle<Worker>()) {
    worker->outside = 0;
  }
  StopTakingClicks(*this);
  if (const SecondRef<SoundEffect> sound = GetSound(searchSound)) sound->PlayAt({x, y}, false);
}

void CaveEntrance::OnWorkProgress(Handle<Task> step) { ReportProgress(*this, *step); }

void CaveEntrance::OnWorkFinished(Handle<Task> step) {
  workProgress = -1.0f;
  if (dust) dust->Stop();
  // Undoes what OnWorkStarted did to the worker, who would otherwise go on with outside at 0.
  if (const Handle<Worker> worker = step ? Handle<Worker>::DynamicCast(step->owner) : Handle<Worker>()) {
    worker->outside = 1;
  }
  searched = 1;
  StopTakingClicks(*this);
  // Finding the ring ends the search everywhere: searched keeps Update from making the other
  // entrances interactive again.
  if (!holdsRing) return;
  ForEachEntrance([](CaveEntrance& entrance) {
    entrance.searched = 1;
    StopTakingClicks(entrance);
    return true;
  });
}

// Runs once for each talk of each worker, so ringCounted lets just the first one through. Three
// workers with one vendor finish three talks and add 1 to the goal.
void CaveEntrance::OnTalkFinished(Handle<Task> /*step*/) {
  if (ringCounted || !goalItem) return;
  ringCounted = 1;
  goalItem->AddProgress(1, Human::LevelMainBuilding());
}

}  // namespace Game
