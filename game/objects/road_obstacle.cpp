/*
 * Carries a road obstacle from standing to cleared, with fade as the state its steps share. The
 * work callbacks move fade from 0 to 1, UpdateStanding refuses clicks once it is no longer 0, Draw
 * turns it into transparency, and Update asks to leave the screen when it reaches 1. A kind fills
 * in its picture, info row and info key after Init has run.
 */
#include "game/objects/road_obstacle.h"

#include <algorithm>
#include <utility>

#include "game/actors/worker.h"
#include "game/app/animation_object.h"
#include "game/app/goal_kind.h"
#include "game/app/shared_pictures.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

void DetachAndFreeLots(MapObject& object, Handle<GameScreen> screen) {
  // The qualified name bypasses virtual dispatch; a plain call would land in
  // RoadObstacle::DetachFromScreen, which calls back here, and recurse without end.
  object.MapObject::DetachFromScreen(std::move(screen));
  if (Level* level = Level::Played()) level->UpdateBuildPlaces();
}

void RoadObstacle::Init() {
  picture = nullptr;
  fade = 0.0f;
  SetWorkIcon(*this, kWorkIcon);
  anchorX = 0.5f;
  anchorY = -0.1f;
  blocksWay = 1;
  brightness = 1.0f;
  available = 1;
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::RoadWoods);
  hasGoal = 1;
}

// ---- The screen.

void RoadObstacle::DetachFromScreen(Handle<GameScreen> screen) { DetachAndFreeLots(*this, std::move(screen)); }

void RoadObstacle::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void RoadObstacle::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

// ---- The step and drawing.

void RoadObstacle::Update(float dt) {
  UpdateStanding(dt);
  // Exact equality works here because FinishRemoval stores 1.0f itself and does not rely on a sum
  // reaching it.
  if (fade == 1.0f) removeRequested = 1;
}

void RoadObstacle::UpdateStanding(float dt) {
  MapObject::Update(dt);
  // A freed obstacle at 0.5 with dt 0.1 goes to 0.6 and is full after half a second; the clamp
  // holds a covered one at 0.5.
  brightness = std::clamp(available ? brightness + dt : brightness - dt, kCoveredBrightness, 1.0f);
  acceptsInput = interactive = available && fade == 0.0f ? 1 : 0;
}

void RoadObstacle::Draw(QuadBatcher& batcher) {
  if (!picture) return;
  const Point at = DrawPosition(*this);
  const Color colour{255, 255, 255, RemovalAlpha(fade, brightness)};
  picture->Draw(batcher, at, colour);
  if (snowPicture && placement && placement->snow) snowPicture->Draw(batcher, at, colour);
}

// ---- The removal.

void RoadObstacle::OnWorkStarted(Handle<Task> /*step*/) { acceptsInput = interactive = 0; }

void RoadObstacle::OnWorkProgress(Handle<Task> step) { fade = ReportProgress(*this, *step); }

void RoadObstacle::OnWorkFinished(Handle<Task> step) { FinishRemoval(std::move(step)); }

void RoadObstacle::FinishRemoval(Handle<Task> step) {
  workProgress = -1.0f;
  fade = 1.0f;
  blocksWay = 0;
  SetBlockedCells(*this, kClearedCells);
  const Handle<MapObject> self = Handle<MapObject>::FromIndexCounted(selfIndex);
  // Stays empty for a null step or an owner that is not a worker; then no resources are collected,
  // but experience and the goal still count.
  const Handle<Worker> worker = step ? Handle<Worker>::DynamicCast(step->owner) : Handle<Worker>();
  if (worker && objectInfo) worker->CollectResources(*objectInfo, self, true);
  AddExperience(kExperience);
  CountGoal(*this, self);
  PlayFinishSound(*this);
}

}  // namespace Game
