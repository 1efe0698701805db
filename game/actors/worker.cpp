#include "game/actors/worker.h"

#include <utility>

#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/actors/worker_home.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "presentation/resource_caches.h"
#include "runtime/random.h"

namespace Game {

namespace {

constexpr const char* kSets = "Data\\Images\\skarnd\\";
constexpr float kBaseFrameTime = 0.05f;    // the walk sets' time a frame at the speed of 175
constexpr float kHappyFrameTime = 0.075f;

// The sounds of work, by the step's action and the frames of its set on which they fall. "action"
// has no sound of its own: it depends on what the hands are at.
struct WorkSoundRule {
  const char* action;
  int32_t frame;
  int32_t secondFrame;  // -1 for none
  ResourceRef<SoundEffect> Worker::*sound;
};
constexpr WorkSoundRule kWorkSounds[] = {
    {"build", 4, -1, &Worker::buildSound}, {"demolish", 5, -1, &Worker::demolishSound},
    {"axe", 4, -1, &Worker::chopSound},    {"pick", 6, -1, &Worker::mineSound},
    {"action", 4, 9, nullptr},
};

// The actions whose start uses up what the worker carries.
bool UsesUpTheLoad(const String& action) {
  return action == "build" || action == "demolish" || action == "action" || action == "axe";
}

String SetName(const char* name) { return String(kSets) + name; }

// A set showing one player in all eight directions, made when the set is first shown.
Handle<OrientedAnimation> OnePlayerSet(const char* name, float frameTime = 0.0f) {
  Handle<OrientedAnimation> set = OrientedAnimation::Create();
  const SecondRef<SpriteAnimation> picture = FindSpriteAnimation(SetName(name));
  if (!picture) Animation::Make(SetName(name));  // throws the missing picture's error
  set->entries.SetOnePicture(picture);
  if (frameTime > 0.0f) set->entries.frameTime = frameTime;
  return set;
}

}  // namespace

Worker::Worker() {
  objectTemplate = GetOrCreateEditor<WorkerEditor>("Objects\\Human");
  AddAnimations();
  idleAnimationName = String("idle");
  walkAnimationName = String("move");
  currentAnimation = *animations.Find(idleAnimationName);
  buildSound = GetSound("worker_build");
  chopSound = GetSound("worker_chop");
  grabSound = GetSound("worker_grab");
  grabBerrySound = GetSound("worker_grab_berry");
  demolishSound = GetSound("worker_demolish");
  mineSound = GetSound("worker_mine");
}

void Worker::AddAnimations() {
  const auto add = [this](const char* key, Handle<OrientedAnimation> set) {
    animations.Insert(String(key), set);
    return set;
  };
  const auto folder = [&](const char* key, const char* name) {
    return add(key, OrientedAnimation::CreateFromFolder(SetName(name)));
  };

  // Idle: facing right the picture as drawn, facing left (and away) mirrored, at a random phase
  // so that people standing together do not breathe as one.
  Handle<OrientedAnimation> idle = OrientedAnimation::Create();
  const Handle<Animation> right = Animation::Make(SetName("idle"));
  const Handle<Animation> left = Animation::CreateWithFlip(SetName("idle"), 1);
  for (int32_t d = 0; d < OrientedAnimation::kDirectionCount; ++d) idle->entries[d] = d >= 1 && d <= 4 ? right : left;
  idle->clock = RandomFloat(0.0f, 1.0f);
  add("idle", idle);

  moveAnimation = folder("move", "run");
  carryAnimation = folder("carry", "carry");
  moveAnimation->SetFrameTime(kBaseFrameTime);
  carryAnimation->SetFrameTime(kBaseFrameTime);
  folder("build", "build");
  folder("demolish", "build");
  add("action", OrientedAnimation::CreateActionSet());
  folder("axe", "axe");
  folder("pick", "pick");
  folder("talk", "talk");
  folder("wait", "wait");
  add("sword", OnePlayerSet("sword_animation"));
  add("happy1", OnePlayerSet("happy1", kHappyFrameTime));
  add("happy2", OnePlayerSet("happy2", kHappyFrameTime));
  add("ferry", OnePlayerSet("ferry"));
}

// ---- Walking and work.

void Worker::ApplyWalkSpeed() {
  walkSpeed = LevelWalkSpeed;
  const float frameTime = WalkFrameTime();
  moveAnimation->SetFrameTime(frameTime);
  carryAnimation->SetFrameTime(frameTime);
}

void Worker::Update(float dt) {
  const Task* working = LiveStep();
  workSpeedFactor = LevelWorkSpeed > 1.0f && working && working->workStep ? LevelWorkSpeed : 1.0f;
  Human::Update(dt);
  const Task* step = LiveStep();
  if (busyTime != 0.0f || !currentAnimation || !step) return;
  if (const ResourceRef<SoundEffect>* sound = WorkSound(*step); sound && *sound) (*sound)->PlayAt({x, y}, false);
  // The walk set's frames on which a foot comes down.
  static constexpr FootFall kFeet[] = {{1, 1}, {6, -1}};
  LeaveFootprints(*step, kFeet);
}

const ResourceRef<SoundEffect>* Worker::WorkSound(const Task& step) const {
  for (const WorkSoundRule& rule : kWorkSounds) {
    if (!(step.action == rule.action)) continue;
    const bool reached = currentAnimation->HasJustReachedFrame(rule.frame) ||
                         (rule.secondFrame >= 0 && currentAnimation->HasJustReachedFrame(rule.secondFrame));
    if (!reached) return nullptr;
    if (rule.sound) return &(this->*rule.sound);
    const MapObject* at = step.currentTarget.Get();
    if (at && at->infoKey == "bush info") return &grabBerrySound;
    return at && at->isBuilding ? nullptr : &grabSound;
  }
  return nullptr;
}

void Worker::DropCarried() {
  const Task* step = LiveStep();
  if (step && UsesUpTheLoad(step->action)) ClearCarried();
}

void Worker::OnStepStarted(Handle<Task> step) {
  Human::OnStepStarted(std::move(step));
  DropCarried();
}

void Worker::MarkBusy(float seconds) { MarkBusyWithOwnStep(seconds); }

// ---- The way home.

void Worker::GoHome(const String& action) { AddHomeStep(LevelMainBuilding(), action); }

void Worker::OnJobStarted(Handle<Task> step) {
  // Work where the worker stands (inside a factory) does not take it out.
  if (!step || !step->target || outside || (step->workStep && !step->walking)) return;
  outside = 1;
  const Handle<MapObject> home = LevelMainBuilding();
  if (auto* door = dynamic_cast<WorkerHome*>(home.Get())) door->WorkerComesOut();
}

void Worker::OnJobFinished(Handle<Task> step) {
  if (!step || !step->target || !outside || step->workStep) return;
  const Handle<MapObject> home = LevelMainBuilding();
  if (!home || step->target.Get() != home.Get()) return;
  outside = 0;
  if (auto* door = dynamic_cast<WorkerHome*>(home.Get())) door->WorkerGoesIn();
  NotifyDeliver(std::move(step));
}

void Worker::OnIdle() {
  const bool stillHome = HasNotSetOut();
  Human::OnIdle();
  if (stillHome) return;  // nothing to walk back: no door opens
  const Handle<MapObject> home = LevelMainBuilding();
  if (home) SetOffHome(home);  // without one, nowhere to go: it stays outside
}

}  // namespace Game
