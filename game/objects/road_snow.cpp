/*
 * Gives a snow drift one of three looks and leaves its removal entirely to the base callbacks.
 * What it adds is on the way out: after the base detach it has the level update its road pits.
 */
#include "game/objects/road_snow.h"

#include <utility>

#include "game/app/object_factory.h"
#include "game/level/level.h"
#include "game/objects/work_order.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(RoadSnowEditor, RoadSnow);

namespace {

struct SnowLook {
  int32_t variant;
  const char* picture;
  ObjectKind row;
};
constexpr SnowLook kLooks[] = {
    {0, "data\\images\\objects\\RoadObstacles\\Snow\\snow_0", ObjectKind::RoadSnowSmall},
    {1, "data\\images\\objects\\RoadObstacles\\Snow\\snow_1", ObjectKind::RoadSnow},
    {2, "data\\images\\objects\\RoadObstacles\\Snow\\snow_2", ObjectKind::RoadSnowBig},
};

// RoadSnow has no work callbacks of its own, so the plan can be typed for the base and keep its
// defaults.
constexpr WorkPlan<RoadObstacle> kRemoval{};

}  // namespace

RoadSnow::RoadSnow(RoadSnowEditor* snowTemplate) {
  const SnowLook& look = VariantRow(kLooks, snowTemplate ? snowTemplate->variant : -1, "Game::RoadSnow");
  picture = Animation::MakeFromCString(look.picture);
  objectInfo = SheetRow(look.row);
  infoKey = String(kInfoKey);
}

void RoadSnow::DetachFromScreen(Handle<GameScreen> screen) {
  RoadObstacle::DetachFromScreen(std::move(screen));
  // Must follow the base detach, or the drift would still be on the screen when the pits are
  // weighed. With no level being played there is nothing to update.
  if (Level* level = Level::Played()) level->UpdateRoadPits();
}

void RoadSnow::OrderWork() { OrderStandardWork<RoadObstacle>(*this, kRemoval); }

}  // namespace Game
