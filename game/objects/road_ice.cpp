/*
 * Gives a road obstacle its ice picture, sheet row and info key, and orders its removal.
 */
#include "game/objects/road_ice.h"

#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(RoadIceEditor, RoadIce);

namespace {
constexpr WorkPlan<RoadObstacle> kRemoval{.action = "pick"};
}  // namespace

RoadIce::RoadIce() {
  picture = Animation::MakeFromCString(kPicture);
  objectInfo = SheetRow(ObjectKind::RoadIce);
  infoKey = String(kInfoKey);
}

// The type is named because the plan is written for the base class, while *this is a RoadIce.
void RoadIce::OrderWork() { OrderStandardWork<RoadObstacle>(*this, kRemoval); }

}  // namespace Game
