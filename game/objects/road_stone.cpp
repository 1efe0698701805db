/*
 * Chooses a stone's picture, snow overlay and info row together from one table, then orders its
 * removal with the base class's callbacks. The stone adds no update or drawing of its own; the
 * base draws both pictures and fades them alike.
 */
#include "game/objects/road_stone.h"

#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(RoadStoneEditor, RoadStone);

namespace {

struct StoneLook {
  int32_t variant;
  const char* picture;
  const char* snowPicture;
  ObjectKind row;
};
// Variant 1, for example, takes stone_1, its overlay stone_1_snow and the RoadStone row; keep the
// three in step when adding a size.
constexpr StoneLook kLooks[] = {
    {0, "data\\images\\objects\\RoadObstacles\\Stone\\stone_0", "data\\images\\objects\\RoadObstacles\\Stone\\stone_0_snow",
     ObjectKind::RoadStoneSmall},
    {1, "data\\images\\objects\\RoadObstacles\\Stone\\stone_1", "data\\images\\objects\\RoadObstacles\\Stone\\stone_1_snow",
     ObjectKind::RoadStone},
    {2, "data\\images\\objects\\RoadObstacles\\Stone\\stone_2", "data\\images\\objects\\RoadObstacles\\Stone\\stone_2_snow",
     ObjectKind::RoadStoneBig},
};

// The removal finishes at the end of the picking; the carry home follows in every worker's chain.
constexpr WorkPlan<RoadObstacle> kRemoval{
    .action = "pick", .onFinish = &RoadObstacle::FinishRemoval, .after = WorkAfter::CarryHome};

}  // namespace

RoadStone::RoadStone(RoadStoneEditor* stoneTemplate) {
  const StoneLook& look = VariantRow(kLooks, stoneTemplate ? stoneTemplate->variant : -1, "Game::RoadStone");
  picture = Animation::MakeFromCString(look.picture);
  // Loaded whatever the placement, since the placement is not known here; the base's Draw decides
  // whether the overlay shows.
  snowPicture = Animation::MakeFromCString(look.snowPicture);
  objectInfo = SheetRow(look.row);
  infoKey = String(kInfoKey);
}

// RoadObstacle is named explicitly to match the plan's type; the stone is passed as its base.
void RoadStone::OrderWork() { OrderStandardWork<RoadObstacle>(*this, kRemoval); }

}  // namespace Game
