/*
 * Sets up a puddle with its single look and wraps the shared removal in dust, started after the
 * base has turned clicks off and stopped after the removal is finished.
 */
#include "game/objects/road_puddle.h"

#include <utility>

#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(RoadPuddleEditor, RoadPuddle);

namespace {
// Typed for RoadPuddle because the callbacks are not virtual; a RoadObstacle plan would skip the
// dust.
constexpr WorkPlan<RoadPuddle> kRemoval{.walk = WorkWalk::Carry};
}  // namespace

RoadPuddle::RoadPuddle() {
  picture = Animation::MakeFromCString(kPicture);
  objectInfo = SheetRow(ObjectKind::RoadPuddle);
  infoKey = String(kInfoKey);
}

void RoadPuddle::OrderWork() { OrderStandardWork(*this, kRemoval); }

void RoadPuddle::OnWorkStarted(Handle<Task> step) {
  RoadObstacle::OnWorkStarted(std::move(step));
  StartDust();
}

void RoadPuddle::OnWorkFinished(Handle<Task> step) {
  FinishRemoval(std::move(step));
  StopDust();
}

}  // namespace Game
