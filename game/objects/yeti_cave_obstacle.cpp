/*
 * Ties the removal of the stones to the yeti's walk home. OrderWork starts a standard job from
 * kPicking, whose finish callback is OnRemoved; that completes the road obstacle's own removal and
 * then searches the current screen for a yeti. The yeti is looked up only at that moment, so the
 * obstacle stores no link to it.
 */
#include "game/objects/yeti_cave_obstacle.h"

#include <utility>

#include "game/actors/object_selection.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "game/objects/yeti_map_object.h"

namespace Game {

KQ_OBJECT_CLASS(YetiCaveObstacleEditor, YetiCaveObstacle);

namespace {

constexpr WorkPlan<YetiCaveObstacle> kPicking{
    .action = "pick", .onFinish = &YetiCaveObstacle::OnRemoved, .after = WorkAfter::CarryHome};

}  // namespace

// Called from the constructor's body, after the base part is built, so these values replace those
// set there.
void YetiCaveObstacle::Init() {
  picture = Animation::MakeFromCString(kPicture);
  objectInfo = SheetRow(ObjectKind::CaveObstacle);
  infoKey = String("cave obstacle info");
  if (selectionMarker) selectionMarker->big = 1;
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::RemoveCaveObstacle);
  hasGoal = 1;
}

void YetiCaveObstacle::OrderWork() { OrderStandardWork(*this, kPicking); }

void YetiCaveObstacle::OnRemoved(Handle<Task> step) {
  // The step is moved away here and must not be used afterwards.
  FinishRemoval(std::move(step));
  GameScreen* screen = CurrentScreen();
  if (!screen) return;
  for (const Handle<GameObject>& object : screen->objects) {
    if (auto* yeti = dynamic_cast<YetiMapObject*>(object.Get())) {
      yeti->GoToCave();
      return;
    }
  }
}

}  // namespace Game
