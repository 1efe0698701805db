/*
 * Runs the clickable yeti on top of a second object, the walking Yeti, which it creates, adds to
 * the screen and draws. The first update claims a waypoint; a finished feeding claims the next
 * one, frees the one left behind and queues the walk, until GoToCave ends the cycle. Update copies
 * the rectangle into the walker while it stands and out of it while it walks.
 */
#include "game/objects/yeti_map_object.h"

#include <utility>

#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "game/objects/yeti_cave.h"
#include "game/templates/game_object_editor.h"
#include "presentation/sprite_animation.h"

namespace Game {

KQ_OBJECT_CLASS(YetiEditor, YetiMapObject);

namespace {

constexpr WorkPlan<YetiMapObject> kFeeding{.walk = WorkWalk::Carry,
                                           .onStart = nullptr,
                                           .onProgress = nullptr,
                                           .onFinish = &YetiMapObject::OnFed};

}  // namespace

void YetiMapObject::Init(YetiEditor* yetiTemplate, GameObjectEditor* placementRecord) {
  objectInfo = SheetRow(ObjectKind::Yeti);
  infoKey = String("yeti info");
  yeti = Yeti::Create();
  yeti->objectTemplate = yetiTemplate;
  yeti->placement = placementRecord;
  if (placementRecord) placementRecord->objectTemplate = yetiTemplate;
  // The walker's x already holds the idle_power box offset: an offset of 10 and a placement X of
  // 300 give 310. Once Update has copied this to the walker, Yeti::Anchor takes the 10 off again
  // and the picture lands at 300.
  x = yeti->x + (placementRecord ? static_cast<float>(placementRecord->X) : 0.0f);
  y = yeti->y + (placementRecord ? static_cast<float>(placementRecord->Y) : 0.0f);
  width = yeti->width;
  height = yeti->height;
  feedable = 1;
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::FeedYeti);
  hasGoal = 1;
}

// ---- The screen.

void YetiMapObject::AttachToScreen(Handle<GameScreen> screen) {
  MapObject::AttachToScreen(screen);
  if (screen && yeti) screen->AddObject(yeti);
}

void YetiMapObject::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  if (!screen || !yeti) return;
  // A negative index means the walker is not on this screen's list, so there is nothing to remove.
  if (const int32_t at = screen->objects.IndexOf(yeti); at >= 0) screen->RemoveObjectAt(at);
}

void YetiMapObject::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
  waypoint = nullptr;
  yeti = nullptr;
}

// ---- The waypoints.

Handle<YetiWaypoint> YetiMapObject::FindNextWaypoint() {
  YetiWaypoint* best = nullptr;
  int32_t left = 0;
  if (GameScreen* screen = CurrentScreen()) {
    for (const Handle<GameObject>& object : screen->objects) {
      auto* point = dynamic_cast<YetiWaypoint*>(object.Get());
      if (!point || point->visited) continue;
      const int32_t order = point->placement ? point->placement->order : 0;
      if (order >= kNeverChosen) continue;
      ++left;
      if (!best || order < best->placement->order) best = point;
    }
  }
  // The waypoint about to be returned is counted as well. With waypoints 1, 2 and 3 the first
  // search counts 3, the second 2 and the third 1, so feedable drops just as the yeti is sent to
  // the last one. Nothing after Init sets it back to 1.
  if (left < 2) feedable = 0;
  return best ? Handle<YetiWaypoint>::FromIndexCounted(best->selfIndex) : Handle<YetiWaypoint>();
}

// Uses yeti unchecked; both callers test it first.
void YetiMapObject::WalkTo(const Handle<MapObject>& target) {
  yeti->BeginTask();
  yeti->AddStepTo(target);
  yeti->EndTask();
}

// ---- The step and drawing.

void YetiMapObject::Update(float dt) {
  // Repeated in each update until a waypoint is found. It must be marked visited at once, or the
  // next search would choose it again.
  if (!waypoint) {
    waypoint = FindNextWaypoint();
    if (waypoint) waypoint->visited = 1;
  }
  // Standing, this object leads and the walker is pinned to it; walking, the roles swap. This
  // comes before the base update, so that one already works with the current rectangle.
  if (yeti && !yeti->IsWalking()) {
    yeti->x = x;
    yeti->y = y;
    yeti->width = width;
    yeti->height = height;
    interactive = feedable;
  } else if (yeti) {
    x = yeti->x;
    y = yeti->y;
    width = yeti->width;
    height = yeti->height;
    interactive = 0;
  }
  MapObject::Update(dt);
}

void YetiMapObject::Draw(QuadBatcher& batcher) {
  if (!yeti) return;
  if (IsOverlayPass(batcher) && !PointOutPulseRuns(*this)) return;
  yeti->DrawFigure(batcher);
}

// ---- The feeding.

void YetiMapObject::OrderWork() {
  if (!feedable || homeward) return;
  OrderStandardWork(*this, kFeeding);
}

void YetiMapObject::OnFed(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  if (homeward || !yeti || !waypoint) return;
  const Handle<YetiWaypoint> next = FindNextWaypoint();
  // The goal counts even when no next waypoint was found, because that test comes afterwards.
  if (goalItem) {
    LevelServices* level = CurrentLevel().services;
    goalItem->AddProgress(1, level ? level->MainBuilding() : Handle<GameObject>());
  }
  if (!next) {
    feedable = 0;
    return;
  }
  // The old waypoint must be freed before the handle is overwritten, as the handle is the way to
  // reach it here.
  if (waypoint) waypoint->Free();
  waypoint = next;
  waypoint->visited = 1;
  WalkTo(waypoint);
}

void YetiMapObject::GoToCave() {
  goalItem = nullptr;
  // Set before the early returns below, so feeding stops even without a screen or a cave. The
  // waypoint handle is kept after Free, which stops Update from claiming another waypoint.
  homeward = 1;
  feedable = 0;
  if (waypoint) waypoint->Free();
  GameScreen* screen = CurrentScreen();
  if (!screen || !yeti) return;
  for (const Handle<GameObject>& object : screen->objects) {
    if (auto* cave = dynamic_cast<YetiCave*>(object.Get())) {
      WalkTo(Handle<MapObject>::FromIndexCounted(cave->selfIndex));
      return;
    }
  }
}

}  // namespace Game
