/*
 * Sets up thorns with a shadow on the given screen and orders their cutting through the base
 * callbacks. When they leave, the shaded base calls RecheckCovers, which has the level update its
 * quest flowers.
 */
#include "game/objects/road_thorns.h"

#include <utility>

#include "game/app/object_factory.h"
#include "game/level/level.h"
#include "game/objects/work_order.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(RoadThornsEditor, RoadThorns);

namespace {
constexpr WorkPlan<RoadObstacle> kRemoval{.action = "axe"};
}  // namespace

RoadThorns::RoadThorns(Handle<GameScreen> screen) {
  picture = Animation::MakeFromCString(kPicture);
  objectInfo = SheetRow(ObjectKind::RoadThorns);
  infoKey = String(kInfoKey);
  PutShadow(std::move(screen), kShadow);
}

void RoadThorns::OrderWork() { OrderStandardWork<RoadObstacle>(*this, kRemoval); }

void RoadThorns::RecheckCovers() {
  if (Level* level = Level::Played()) level->UpdateQuestFlowers();
}

}  // namespace Game
