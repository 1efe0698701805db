#include "game/actors/druid.h"

#include <utility>

#include "game/actors/map_object.h"
#include "game/app/level_services.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "presentation/resource_caches.h"
#include "runtime/random.h"

namespace Game {

namespace {

constexpr const char* kSets = "Data\\Images\\druid\\";
constexpr float kBaseFrameTime = 0.05f;  // the move set's time a frame at the speed of 175
constexpr int32_t kSpellFrame = 1;       // the cast set's frame on which a spell sounds
constexpr int32_t kDigFrames[] = {1, 5};  // the dig set's frames on which the hands take hold

// The art's view of each direction, in direction order, and whether it is its mirror image: the
// druid is drawn facing n, nw, e, sw and s.
struct View {
  const char* suffix;
  uint8_t mirrored;
};
constexpr View kViews[OrientedAnimation::kDirectionCount] = {
    {"n", 0}, {"nw", 1}, {"e", 0}, {"sw", 1}, {"s", 0}, {"sw", 0}, {"e", 1}, {"nw", 0},
};

// A set of the eight views of the folder.
Handle<OrientedAnimation> DruidSet(const char* folder) {
  Handle<OrientedAnimation> set = OrientedAnimation::Create();
  const String base = String(kSets) + folder + "\\";
  for (int32_t d = 0; d < OrientedAnimation::kDirectionCount; ++d) {
    set->entries[d] = Animation::CreateWithFlip(base + kViews[d].suffix, kViews[d].mirrored);
  }
  return set;
}

}  // namespace

Druid::Druid(Handle<MapObject> home) { Init(std::move(home)); }

void Druid::Init(Handle<MapObject> home) {
  hut = std::move(home);
  const auto add = [this](const char* key, const char* folder) {
    Handle<OrientedAnimation> set = DruidSet(folder);
    animations.Insert(String(key), set);
    return set;
  };
  const Handle<OrientedAnimation> idle = add("idle", "stand");
  // A random phase, so that druids standing together do not breathe as one.
  idle->clock = RandomFloat(0.0f, 1.0f);
  currentAnimation = idle;
  moveAnimation = add("move", "run");
  add("cast", "cast");
  add("dig", "dig");
  magicAnimation = DruidSet("magika");
  idleAnimationName = String("idle");
  walkAnimationName = String("move");
  moveAnimation->SetFrameTime(kBaseFrameTime);
  objectTemplate = GetOrCreateEditor<WorkerEditor>("Objects\\Druid");
  castSound = GetSound("druid_cast");
  firstCastSound = GetSound("druid_first_cast");
  grabSound = GetSound("worker_grab");
}

void Druid::ReleaseReferences() {
  hut = nullptr;
  // The tasks too: each holds the druid, which would otherwise outlive its screen.
  ActiveObject::ReleaseReferences();
}

Handle<MapObject> Druid::Home() const { return hut ? hut : LevelMainBuilding(); }

// ---- Walking, casting and digging.

void Druid::ApplyWalkSpeed() {
  walkSpeed = LevelWalkSpeed;
  moveAnimation->SetFrameTime(WalkFrameTime());
}

void Druid::Update(float dt) {
  Human::Update(dt);
  const Task* step = LiveStep();
  if (!step || !currentAnimation) return;
  if (Is(step, "cast")) {
    UpdateCast(dt);
  } else if (Is(step, "dig")) {
    for (const int32_t frame : kDigFrames) {
      if (currentAnimation->HasJustReachedFrame(frame) && grabSound) grabSound->PlayAt({x, y}, false);
    }
  }
  // The feet come down on frames 2 and 8 (one foot) and 5 and 11 (the other) of the run.
  static constexpr FootFall kFeet[] = {{2, -1}, {8, -1}, {5, 1}, {11, 1}};
  LeaveFootprints(*step, kFeet);
}

void Druid::UpdateCast(float dt) {
  magicAnimation->clock = currentAnimation->clock - dt;
  magicAnimation->Advance(currentAnimation->direction, dt);
  if (!currentAnimation->HasJustReachedFrame(kSpellFrame)) return;
  const ResourceRef<SoundEffect>& spell = firstCastPlayed ? castSound : firstCastSound;
  firstCastPlayed = 1;
  if (spell) spell->PlayAt({x, y}, false);
}

void Druid::Draw(QuadBatcher& batcher) {
  Human::Draw(batcher);
  if (Is(LiveStep(), "cast")) magicAnimation->Draw(batcher, {x, y}, this);
}

void Druid::DropCarried() {
  if (Is(LiveStep(), "cast")) ClearCarried();
}

void Druid::OnStepStarted(Handle<Task> step) {
  Human::OnStepStarted(std::move(step));
  firstCastPlayed = 0;
  DropCarried();
}

void Druid::MarkBusy(float seconds) { MarkBusyWithOwnStep(seconds); }

// ---- The way home.

void Druid::GoHome(const String& action) {
  AddHomeStep(Home(), action)->onFinish = MethodCallback::Bind(selfIndex, &Human::NotifyHomeStepFinished);
}

void Druid::OnJobStarted(Handle<Task> step) {
  if (!step || !step->target || outside) return;
  outside = 1;
  if (comeOutSound) comeOutSound->PlayAt({x, y}, false);
}

void Druid::OnJobFinished(Handle<Task> step) {
  if (!step || !step->target) return;
  const MapObject* target = step->target.Get();
  // Somebody else's hut is no home: a druid without one goes on to the main building.
  if (!hut && IsDruidHut(target)) OnIdle();
  if (!outside) return;
  if (target != hut.Get() && target != LevelMainBuilding().Get()) return;
  outside = 0;
  if (goInSound) goInSound->PlayAt({x, y}, false);
}

void Druid::OnIdle() {
  if (HasNotSetOut()) {
    Human::OnIdle();  // withdrawn before it left: it only drops its tasks
    return;
  }
  const Handle<MapObject> home = Home();
  if (hut || !home) {
    Human::OnIdle();  // the tasks dropped, busy while carrying
  } else {
    idleDone = 1;
  }
  if (home) SetOffHome(home);  // without one, nowhere to go: it stays outside
}

}  // namespace Game
