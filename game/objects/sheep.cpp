/*
 * Steps one animal through a state machine: Update runs the handler of the current state, and the
 * finish callbacks of its walks move it on. LookForFood reserves a feeder and starts the walk
 * there, OnFeederReached begins the meal, and Eat and TryToBreakOut both end in a walk to the end
 * zone. Its companion map object calls back into it for a catch: HoldAtFeeder and RestoreFeedTimer
 * change feedTimer, Caught hides it, and Pen brings it back. Init leaves it inactive at the
 * origin, so it stays hidden until Start places it.
 */
#include "game/objects/sheep.h"

#include <utility>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/tutorial_services.h"
#include "game/objects/treasure.h"
#include "game/objects/work_order.h"
#include "game/templates/editor_registry.h"
#include "game/templates/object_editor.h"
#include "runtime/random.h"

namespace Game {

namespace {

// n, nw, w, sw and s drawn; ne, e and se show nw, w and sw mirrored.
constexpr DirectionViews kViews = DirectionViews::Mirrored({{Direction::N, "n"},
                                                            {Direction::NW, "nw"},
                                                            {Direction::W, "w"},
                                                            {Direction::SW, "sw"},
                                                            {Direction::S, "s"}});

constexpr const char* kIdleSet = "idle";
constexpr const char* kEatSet = "eat";
// Only the key the set is registered under; its pictures come from the folder "run".
constexpr const char* kMoveSet = "move";

const MetadataNative::Sheep& Record() { return MetadataNative::gMetadata->Objects.OtherSettings.Sheep; }

// A time of RandomFloat(low x mean, high x mean).
float Around(float mean, float low, float high) { return RandomFloat(low * mean, high * mean); }

Handle<OrientedAnimation> MakeSet(const char* folder) {
  return OrientedAnimation::CreateFromViews(String::Concat("Data\\Images\\sheep\\", folder), kViews);
}

// The first enter point of the object, placed: its truncated position plus the point.
bool DoorOf(const GameObject& object, MapGrid::Point& door) {
  if (!object.objectTemplate || object.objectTemplate->enterPoints.IsEmpty()) return false;
  const OrientedPoint& point = object.objectTemplate->enterPoints[0];
  // At x 100.7 a point of 12 gives a door at 112: the fraction is cut before the sum.
  door = {static_cast<int32_t>(object.x) + point.x, static_cast<int32_t>(object.y) + point.y};
  return true;
}

// Whether the animation set's shown picture has just ended a cycle.
bool CycleEnded(OrientedAnimation& set) {
  const Handle<Animation>& shown = set.entries[set.direction];
  return shown && shown->IsFinished();
}

}  // namespace

bool Sheep::HasSettings() {
  const MetadataNative::Sheep& record = Record();
  return record.FeedTime != 0.0f || record.SilverTime != 0.0f || record.JailBreakTime != 0.0f;
}

void Sheep::Init() {
  idleSet = MakeSet(kIdleSet);
  idleSet->clock = RandomFloat(0.0f, 1.0f);
  idleAnimationName = String(kIdleSet);
  currentAnimation = idleSet;
  animations.Insert(String(kIdleSet), idleSet);

  eatSet = MakeSet(kEatSet);
  eatSet->clock = RandomFloat(0.0f, 1.0f);
  animations.Insert(String(kEatSet), eatSet);

  walkAnimationName = String(kMoveSet);
  const Handle<OrientedAnimation> run = MakeSet("run");
  run->SetFrameTime(kRunFrameTime);
  animations.Insert(String(kMoveSet), run);

  penDirection = 0;
  SheepMapObject::Make(mapObject);
  mapObject->interactive = 0;
  mapObject->owner = Handle<Sheep>::FromIndexCounted(selfIndex);
  const LevelContext level = CurrentLevel();
  if (level.map) {
    level.map->blockers.Append(mapObject);
    level.map->reachTracked.Append(mapObject);
  }
  if (level.screen) level.screen->AddObject(mapObject);

  active = 0;
  state = kFree;
  settings = Metadata::MakeView(Record());
  const MetadataNative::Sheep& times = *settings->record;
  // Feed and break-out times are drawn again in OnFeederReached and Pen; the silver time from here
  // lasts until the first token. A FeedTime of 10 gives 5 to 15 seconds, a SilverTime of 20 gives
  // 15 to 25.
  feedTimer = Around(times.FeedTime, 0.5f, 1.5f);
  jailBreakTimer = Around(times.JailBreakTime, 0.5f, 1.5f);
  silverTimer = Around(times.SilverTime, 0.75f, 1.25f);

  walkSpeed = kWalkSpeed;
  objectTemplate = GetOrCreateEditor<SheepEditor>("Objects\\Sheep");
  x = y = 0.0f;
  width = height = kSize;
}

void Sheep::Start(Point p, int32_t orderValue) {
  active = 1;
  state = kFree;
  const Point hotSpot = GetHotSpotOffset();
  x = p.x - hotSpot.x;
  y = p.y - hotSpot.y;
  order = orderValue;
  feeders.Clear();
  const GameScreen* screen = CurrentLevel().screen;
  if (!screen) return;
  feeders = SameOrder<SheepFeeder>(*screen, order);
  for (const Handle<SheepEndZone>& zone : SameOrder<SheepEndZone>(*screen, order)) {
    endZone = zone;
    BeginTask();
    AddStepTo(zone)->onFinish = MethodCallback::Bind(selfIndex, &Sheep::OnEndZoneReached);
    EndTask();
  }
}

// ---- The screen.

void Sheep::DetachFromScreen(Handle<GameScreen> screen) {
  // Taken into a local first, so that the companion can still be removed whatever the base call
  // does to the fields; mapObject is empty from here on.
  const Handle<SheepMapObject> companion = std::move(mapObject);
  ActiveObject::DetachFromScreen(screen);
  if (screen && companion) screen->RemoveObject(companion);
}

void Sheep::ReleaseReferences() {
  ActiveObject::ReleaseReferences();
  mapObject = nullptr;
  feeders.Clear();
  feeder = nullptr;
  endZone = nullptr;
  plant = nullptr;
}

void Sheep::Draw(QuadBatcher& batcher) {
  if (active) ActiveObject::Draw(batcher);
}

// ---- The step.

void Sheep::Update(float dt) {
  // Walks run in the base update, so a callback fired there can change state or clear active, and
  // the lines below then act on the new values.
  ActiveObject::Update(dt);
  if (!active) return;
  switch (state) {
    case kFree:
      LookForFood();
      break;
    case kEating:
      Eat(dt);
      break;
    case kPenned:
      Graze(dt);
      break;
    default:
      break;
  }
}

bool Sheep::HasRouteTo(const GameObject& target) {
  LevelMap* map = CurrentLevel().map;
  MapGrid::Point door{};
  if (!map || !DoorOf(target, door)) return false;
  Array<PathWaypoint> route;
  return map->FindRoute(*this, door, route, false);
}

void Sheep::LookForFood() {
  for (const Handle<SheepFeeder>& food : feeders) {
    // The route search comes last, so that feeders without food to offer cost none.
    if (!food || !food->OffersFood() || !HasRouteTo(*food)) continue;
    state = kGoingToFeeder;
    feeder = food;
    // Reserved at departure, not on arrival: OffersFood is false from now on, so no second sheep
    // sets out for the same trough.
    feeder->occupied = 1;
    ClearRunningTasks();
    BeginTask();
    AddStepTo(feeder)->onFinish = MethodCallback::Bind(selfIndex, &Sheep::OnFeederReached);
    EndTask();
    return;
  }
}

void Sheep::OnFeederReached(Handle<Task> /*step*/) {
  state = kEating;
  feedTimer = Around(settings ? settings->record->FeedTime : 0.0f, 0.5f, 1.5f);
  heldFeedTimer = -1.0f;
  if (mapObject) {
    mapObject->interactive = 1;
    GoalsPanel* goals = GoalsPanel::OfLevel();
    mapObject->goalItem = goals ? goals->GoalOfKind(GoalKind::GetSheep) : Handle<GoalItem>();
    mapObject->hasGoal = 1;
  }
  if (LevelMap* map = CurrentLevel().map) map->Refresh(true, false);
  Level* level = Level::Played();
  auto* tutorial = level ? dynamic_cast<TutorialServices*>(level->tutorial.Get()) : nullptr;
  // The tutorial's time replaces the one drawn above, so this has to stay after it.
  if (tutorial && mapObject && tutorial->PointWaitingTipAt(mapObject)) feedTimer = kTutorialFeedTime;
}

void Sheep::Eat(float dt) {
  currentAnimation = eatSet;
  if (feedTimer > 0.0f) {
    feedTimer -= dt;
    return;
  }
  // With the time up but a worker on the way, the sheep stays in this state and asks again each
  // step.
  if (mapObject && mapObject->WorkerComing()) return;
  state = kFree;
  if (mapObject) mapObject->WithdrawCatch();
  if (LevelMap* map = CurrentLevel().map) map->Refresh(true, false);
  WalkToEndZone();
  if (feeder) feeder->Empty();
  // Dropped together with the emptying: Caught empties whatever feeder still holds, and that
  // trough may serve another sheep by then.
  feeder = nullptr;
}

void Sheep::Graze(float dt) {
  // The facing is set on the current set too, since each set has its own direction and the idle
  // and eating sets alternate here.
  direction = penDirection;
  if (currentAnimation) currentAnimation->direction = penDirection;
  if (currentAnimation == idleSet && CycleEnded(*idleSet)) {
    if (RandomInt(0, kGrazeOdds - 1) == 0) {
      currentAnimation = eatSet;
      eatSet->Reset();
    }
  } else if (currentAnimation == eatSet && CycleEnded(*eatSet)) {
    currentAnimation = idleSet;
    idleSet->Reset();
  }

  if (silverTimer > 0.0f) {
    // Once run out, the timer waits at or below zero while the goals are met; a token comes in the
    // first step that finds them open.
    silverTimer -= dt;
  } else if (LevelServices* level = CurrentLevel().services; level && !level->GoalsMet() && mapObject) {
    const Handle<TreasureSilver> token = TreasureSilver::Create(mapObject);
    if (token) {
      token->amount = mapObject->objectInfo ? mapObject->objectInfo->silverProfit : 0;
      token->expires = 1;
    }
    silverTimer = Around(settings ? settings->record->SilverTime : 0.0f, 0.75f, 1.25f);
  }

  if (jailBreakTimer > 0.0f) {
    jailBreakTimer -= dt;
    return;
  }
  TryToBreakOut();
}

void Sheep::TryToBreakOut() {
  if (!endZone || !HasRouteTo(*endZone)) {
    jailBreakTimer = RandomFloat(kShortestRetry, kLongestRetry);
    return;
  }
  state = kFree;
  if (plant) plant->occupied = 0;
  plant = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) {
    if (const Handle<GoalItem> goal = goals->GoalOfKind(GoalKind::GetSheep)) goal->AddProgressFromMainBuilding(-1);
  }
  WalkToEndZone();
}

void Sheep::WalkToEndZone() {
  ClearRunningTasks();
  if (!endZone) return;
  BeginTask();
  AddStepTo(endZone)->onFinish = MethodCallback::Bind(selfIndex, &Sheep::OnEndZoneReached);
  EndTask();
}

void Sheep::OnEndZoneReached(Handle<Task> /*step*/) {
  // The screen takes it off, with its map object, right after this update.
  active = 0;
  removeRequested = 1;
}

// ---- What the map object does.

void Sheep::HoldAtFeeder() {
  // May run more than once for one catch. The first call saves, say, 7.2 and sets 9999; Eat then
  // counts down to 9998.9, so a second call passes the first test, and only the saved 7.2, not
  // being negative, keeps itself from being overwritten.
  if (feedTimer != SheepMapObject::kHeldAtFeeder && heldFeedTimer < 0.0f) heldFeedTimer = feedTimer;
  feedTimer = SheepMapObject::kHeldAtFeeder;
}

void Sheep::RestoreFeedTimer() {
  if (heldFeedTimer >= 0.0f) feedTimer = heldFeedTimer;
  heldFeedTimer = -1.0f;
}

void Sheep::Caught() {
  // Stops the drawing and the state machine, while state keeps its old value until Pen sets it.
  active = 0;
  heldFeedTimer = -1.0f;
  ClearRunningTasks();
  if (feeder) feeder->Empty();
  feeder = nullptr;
}

void Sheep::Pen(const Handle<SheepPlant>& pen) {
  state = kPenned;
  jailBreakTimer = Around(settings ? settings->record->JailBreakTime : 0.0f, 0.5f, 1.5f);
  active = 1;
  penDirection = RandomInt(0, 7);
  const Point penSpot = pen->GetHotSpotOffset();
  const Point ownSpot = GetHotSpotOffset();
  // Puts hot spot on hot spot: a pen at 300 with offset 80 and an own offset of 64 give x 316.
  x = pen->x + penSpot.x - ownSpot.x;
  y = pen->y + penSpot.y - ownSpot.y;
  plant = pen;
  // The map object's OrderWork has marked the pen already; from here the sheep holds it, and
  // TryToBreakOut frees it.
  plant->occupied = 1;
  currentAnimation = idleSet;
}

}  // namespace Game
