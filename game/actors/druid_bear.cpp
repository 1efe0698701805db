/*
 * Runs an animal that acts on its own: it plays at its home, goes to revealed chests and guards
 * them until they are seen to, then walks back. Update picks one behaviour a frame from
 * pendingChests, busy, atPlayground and currentChest, and each behaviour composes tasks whose
 * callbacks change those flags for later frames. Sounds are not started by the behaviours but
 * derived each frame from the live step. The playground creates the bear, positions it once and
 * carries it on and off the screen with itself.
 */
#include "game/actors/druid_bear.h"

#include <utility>

#include "engine/sound/sound_lib.h"
#include "game/actors/level_map.h"
#include "game/actors/map_points.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/log.h"
#include "runtime/random.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(DruidBearPlaygroundEditor, DruidBearPlayground);

namespace {

constexpr const char* kArt = "Data\\Images\\druid\\";
constexpr float kBoxSize = 128.0f;       // the bear's box
constexpr float kPlaygroundSize = 64.0f;  // the playground's box
constexpr float kWalkSpeed = 125.0f;     // pixels per second: slower than people
constexpr float kRunFrameTime = 0.05f;
constexpr float kDigSeconds = 5.0f;
constexpr float kRedigSeconds = 15.0f;  // between two calls and digs at a guarded chest
constexpr float kPlayEveryMin = 15.0f, kPlayEverySpread = 5.0f;  // its own play: every 15 to 20 s
constexpr float kHoverPauseMin = 10.0f, kHoverPauseSpread = 2.0f;  // the pointer's: 10 to 12 s
constexpr float kAfterPlayPauseMin = 5.0f, kAfterPlayPauseMax = 10.0f;

// The bear runs drawn facing n, s, sw, w and nw; ne, e and se are nw, w and sw mirrored.
constexpr DirectionViews kRun = DirectionViews::Mirrored({{Direction::N, "bear_run\\n"},
                                                          {Direction::S, "bear_run\\s"},
                                                          {Direction::SW, "bear_run\\sw"},
                                                          {Direction::W, "bear_run\\w"},
                                                          {Direction::NW, "bear_run\\nw"}});
// It digs drawn from the south and the south-west: n, ne and e show those, se the south-west mirrored.
constexpr DirectionViews kDig{{{"bear_dig\\s"},
                               {"bear_dig\\sw"},
                               {"bear_dig\\sw"},
                               {"bear_dig\\sw", 1},
                               {"bear_dig\\s"},
                               {"bear_dig\\sw"},
                               {"bear_dig\\sw"},
                               {"bear_dig\\sw"}}};

Handle<OrientedAnimation> BearSet(const DirectionViews& views) { return OrientedAnimation::CreateFromViews(kArt, views); }
// A set of one picture in every direction.
Handle<OrientedAnimation> BearSet(const char* name) { return BearSet(DirectionViews::One(name)); }

// Stops the sound before letting go of the instance, and empties the handle so that StartLoop can
// begin afresh. An empty handle is left alone, which lets UpdateSounds call this every frame.
void Stop(ResourceRef<SoundInstance>& loop) {
  if (!loop) return;
  if (loop->sound) sndStop(loop->sound);
  loop = nullptr;
}

// The held instance marks the loop as running, so repeated calls do not stack sounds. Without an
// effect nothing starts and the handle stays empty.
void StartLoop(ResourceRef<SoundInstance>& loop, const ResourceRef<SoundEffect>& effect) {
  if (!loop && effect) loop = effect->Play(true);
}

bool Is(const Task* step, const char* action) { return step && step->action == action; }

}  // namespace

// ---- The bear.

DruidBear::DruidBear() { Init(); }

void DruidBear::Init() {
  x = y = 0.0f;
  width = height = kBoxSize;
  acceptsInput = 0;
  highlightsOnHover = 0;
  walkSpeed = kWalkSpeed;
  idleAnimationName = String("idle");
  walkAnimationName = String("move");
  objectTemplate = GetOrCreateEditor<DruidBearEditor>("Objects\\DruidBear");

  idleAnimation = BearSet("bear_idle\\sw");
  idleAnimation->clock = RandomFloat(0.0f, 1.0f);
  animations.Insert(String("idle"), idleAnimation);
  currentAnimation = idleAnimation;
  const Handle<OrientedAnimation> run = BearSet(kRun);
  run->SetFrameTime(kRunFrameTime);
  animations.Insert(String("move"), run);
  const Handle<OrientedAnimation> dig = BearSet(kDig);
  dig->clock = RandomFloat(0.0f, 1.0f);
  animations.Insert(String("dig"), dig);
  funAnimation = BearSet("bear_fun");
  animations.Insert(String("fun"), funAnimation);
  // A plain animation outside the actor's sets, so the bear itself has to reset, advance and draw
  // it.
  butterflyAnimation = Animation::Make(String(kArt) + "bear_fun_butterfly");

  callSound = GetSound("treasure_bear_call");
  runSound = GetSound("treasure_bear_run");
  diggingSound = GetSound("treasure_bear_digging");
  playTimer = RandomFloat(kPlayEveryMin, kPlayEveryMin + kPlayEverySpread);
}

void DruidBear::DetachFromScreen(Handle<GameScreen> screen) {
  // The loops are otherwise stopped only from UpdateSounds, which needs Update to run, so they
  // have to end here.
  Stop(runLoop);
  Stop(diggingLoop);
  ActiveObject::DetachFromScreen(std::move(screen));
}

// ---- The pointer.

void DruidBear::OnMouseEnter() {
  // The cooldown is never clamped and runs on below zero, so the test is for above zero, not for
  // equality.
  if (hoverCooldown > 0.0f) return;
  playRequested = 1;
  playTimer = kPlayEveryMin + kPlayEverySpread * RandomFloat(0.0f, 1.0f);
  hoverCooldown = kHoverPauseMin + kHoverPauseSpread * RandomFloat(0.0f, 1.0f);
}

// The pointer and the play timer share this flag, so leaving also drops a play the timer has just
// asked for. The pointer's cooldown is not given back.
void DruidBear::OnMouseLeave() { playRequested = 0; }

// ---- The update.

void DruidBear::Update(float dt) {
  acceptsInput = atPlayground;  // the pointer finds the bear only at its playground
  ActiveObject::Update(dt);
  // The live step is read after the base update, so the loops follow the step as that update left
  // it.
  UpdateSounds(LiveStep(), dt);
  hoverCooldown -= dt;
  // From taking up a chest until its first dig ends, nothing below runs: a chest revealed
  // meanwhile waits on the list.
  if (busy) return;
  // Waiting chests come before play and guarding, which are reached only while the list is empty.
  if (!pendingChests.IsEmpty()) {
    TakePendingChests();
  } else if (atPlayground) {
    UpdateAtPlay(dt);
  } else if (currentChest) {
    GuardChest(dt);
  }
}

// Each branch stops the loops that do not belong to the step, so any change of step leaves at most
// one of the two running.
void DruidBear::UpdateSounds(const Task* step, float dt) {
  if (!step) {
    Stop(diggingLoop);
    Stop(runLoop);
    return;
  }
  if (step->walking) {
    StartLoop(runLoop, runSound);
    Stop(diggingLoop);
    return;
  }
  Stop(runLoop);
  if (Is(step, "dig")) {
    // The pause menu holds the loops of objects: the digging starts again once it lets go.
    if (AmbientSoundManager::ObjectSoundsHeld()) {
      Stop(diggingLoop);
    } else {
      StartLoop(diggingLoop, diggingSound);
    }
    return;
  }
  Stop(diggingLoop);
  if (currentAnimation == funAnimation) butterflyAnimation->Update(dt);
}

// The index moves on only past a chest that stays, because RemoveAt brings the next one to the
// same index. With A and C reachable and B not, A is taken at 0, B is passed at 0, C is taken at
// 1; the list keeps B, and currentChest ends as C.
void DruidBear::TakePendingChests() {
  LevelMap* map = CurrentLevel().map;
  for (int32_t i = 0; i < pendingChests.Count();) {
    const Handle<MapObject> chest = pendingChests[i];
    const ObjectEditor* t = chest ? chest->objectTemplate : nullptr;
    if (!t || t->enterPoints.IsEmpty()) {
      kqLog("druid bear", "a revealed chest (%s) has no enter point to dig at; the bear leaves it",
            t ? t->name.CStr() : "no template");
      pendingChests.RemoveAt(i);
      continue;
    }
    // The route only proves that there is a way; it is then discarded, and AddStepTo composes the
    // walk. Without a map every chest that has an enter point stays on the list.
    Array<PathWaypoint> route;
    if (!map || !map->FindRoute(*this, PlacedPoint(*chest, t->enterPoints[0]), route, false)) {
      ++i;  // no way there yet: tried again next update
      continue;
    }
    // Leaving one chest for another sets the full 15 s wait. Going home does so too, so only the
    // first chest a bear takes gets the shorter initial 5 s.
    if (currentChest) {
      currentChest = nullptr;
      redigTimer = kRedigSeconds;
    }
    // Whatever the bear did (playing, guarding, going home) gives way to the new chest.
    ClearRunningTasks();
    // Cleared so that Update turns to guarding once the first dig is done, and the pointer is
    // refused from the next update on.
    atPlayground = 0;
    BeginTask();
    currentChest = chest;
    AddStepTo(chest)->onStart = MethodCallback::Bind(selfIndex, &DruidBear::OnRunToChestStarted);
    Dig(chest)->onFinish = MethodCallback::Bind(selfIndex, &DruidBear::OnDigDone);
    EndTask();
    // Only OnDigDone clears this flag, so code that drops this task before its dig finishes must
    // clear it too, or the bear would take up nothing more.
    busy = 1;
    pendingChests.RemoveAt(i);
  }
}

// A play takes two passes: the timer or the pointer sets the request, and a later update composes
// the step and clears it.
void DruidBear::UpdateAtPlay(float dt) {
  if (playRequested) {
    BeginTask();
    const SpriteAnimation* butterfly = butterflyAnimation->spriteAnimation.Get();
    const int32_t frames = butterfly ? butterfly->FrameCount() : 0;
    // The step lasts exactly one run of the butterfly: 40 frames at 0.05 s would give 2 s. Without
    // a sprite the length is zero.
    AddTimedStep(String("fun"), static_cast<float>(frames) * butterflyAnimation->frameTime);
    // Both animations go back to their start, so that the bear and the butterfly play in step.
    butterflyAnimation->Reset();
    funAnimation->Reset();
    EndTask();
    playRequested = 0;
    return;
  }
  // The second test sees the reduced value, so the request is made in the same update in which the
  // timer runs out: 0.01 s left less a 0.02 s frame falls through.
  if (playTimer > 0.0f) playTimer -= dt;
  if (playTimer > 0.0f) return;
  playTimer = RandomFloat(kPlayEveryMin, kPlayEveryMin + kPlayEverySpread);
  // Keeps the pointer from asking for another play right after the bear's own one.
  hoverCooldown = RandomFloat(kAfterPlayPauseMin, kAfterPlayPauseMax);
  playRequested = 1;
}

// Needs a non-empty currentChest, which Update checks before calling.
void DruidBear::GuardChest(float dt) {
  const Handle<MapObject> chest = currentChest;
  if (chest->workProgress < 0.0f && chest->interactive) {
    // The timer stands still during a dig, so the 15 s run from the end of one dig to the start of
    // the next. With 5 s of digging, the calls come about 20 s apart.
    if (LiveStep()) return;
    if (redigTimer > 0.0f) redigTimer -= dt;
    if (redigTimer > 0.0f) return;
    redigTimer = kRedigSeconds;
    if (callSound) callSound->PlayAt({x, y}, false);
    BeginTask();
    // No finish callback and no busy flag here, unlike the first dig, so a newly revealed chest
    // can interrupt this one.
    Dig(chest);
    EndTask();
    return;
  }
  // The player has seen to the chest: home to play.
  ClearRunningTasks();
  redigTimer = kRedigSeconds;
  // During the walk home currentChest is empty and atPlayground still 0, so neither play nor
  // guarding runs and only a new chest can redirect the bear.
  currentChest = nullptr;
  const LevelContext level = CurrentLevel();
  Handle<MapObject> home =
      level.services ? Handle<MapObject>::DynamicCast(level.services->BearPlayground()) : Handle<MapObject>();
  if (!home) {
    atPlayground = 1;  // no playground on the level to go back to: it plays where it stands
    return;
  }
  BeginTask();
  AddStepTo(std::move(home))->onFinish = MethodCallback::Bind(selfIndex, &DruidBear::OnBackAtPlayground);
  EndTask();
}

// Appends to the task being composed, so callers must be between BeginTask and EndTask. The step
// is returned so that a caller can hook its finish.
Handle<Task> DruidBear::Dig(const Handle<MapObject>& chest) {
  Handle<Task> dig = AddTimedStep(String("dig"), kDigSeconds);
  dig->currentTarget = chest;
  return dig;
}

void DruidBear::OnRunToChestStarted(Handle<Task>) {
  if (callSound) callSound->PlayAt({x, y}, false);
}

void DruidBear::OnDigDone(Handle<Task>) { busy = 0; }

void DruidBear::OnBackAtPlayground(Handle<Task>) { atPlayground = 1; }

void DruidBear::Draw(QuadBatcher& batcher) {
  ActiveObject::Draw(batcher);
  if (currentAnimation != funAnimation || !butterflyAnimation->spriteAnimation) return;
  // The frame is worked out from the clock that UpdateSounds advanced, so this has to come before
  // drawing.
  butterflyAnimation->ComputeFrame();
  butterflyAnimation->Draw(batcher, {x, y}, Color{255, 255, 255, 255});
}

// ---- The playground.

DruidBearPlayground::DruidBearPlayground(DruidBearPlaygroundEditor* playgroundTemplate,
                                         GameObjectEditor* placementRecord) {
  Init(playgroundTemplate, placementRecord);
}

void DruidBearPlayground::Init(DruidBearPlaygroundEditor* playgroundTemplate, GameObjectEditor* placementRecord) {
  objectTemplate = playgroundTemplate;
  placement = placementRecord;
  bear = DruidBear::Make();
  if (playgroundTemplate && !playgroundTemplate->enterPoints.IsEmpty()) {
    const OrientedPoint& door = playgroundTemplate->enterPoints[0];
    // The origin is read from the placement record, since ApplyPlacement may not yet have set the
    // playground's own position.
    const Point origin = placementRecord ? Point{static_cast<float>(placementRecord->X),
                                                 static_cast<float>(placementRecord->Y)}
                                         : Point{x, y};
    const Point hotSpot = bear->GetHotSpotOffset();  // the template's fractions of the 128 x 128 box
    // Puts the bear's hot spot, not its corner, on the enter point. With the playground at (300,
    // 200), the door at (10, 20) and a hot spot offset of (64, 100), the bear's corner goes to
    // (246, 120) and its hot spot to (310, 220).
    bear->SetPosition({origin.x + static_cast<float>(door.x) - hotSpot.x,
                       origin.y + static_cast<float>(door.y) - hotSpot.y});
  }
  width = height = kPlaygroundSize;
  acceptsInput = 0;
  highlightsOnHover = 0;
  interactive = 0;
  objectInfo = nullptr;
}

void DruidBearPlayground::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  if (!screen) return;
  // A screen that is not a level still gets the bear, but no playground is recorded for it.
  if (LevelServices* level = screen->AsLevel()) {
    level->SetBearPlayground(Handle<GameObject>::FromIndexCounted(selfIndex));
  }
  screen->AddObject(bear);
}

void DruidBearPlayground::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  if (screen) screen->RemoveObject(bear);
}

// Moves the playground alone; the bear keeps the position Init gave it.
void DruidBearPlayground::ApplyPlacement() {
  if (placement) SetPosition({static_cast<float>(placement->X), static_cast<float>(placement->Y)});
  width = height = kPlaygroundSize;
}

}  // namespace Game
