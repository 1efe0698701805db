/*
 * Builds a fallen tree or a cave root from a table of looks in which snow and shadow are optional.
 * The constructor loads only what the row names, and the shaded base copes with a shadow that was
 * never made. Removal uses the base callbacks, and after the detach RecheckCovers updates what the
 * tree may have covered.
 */
#include "game/objects/road_woods.h"

#include <utility>

#include "game/app/object_factory.h"
#include "game/level/level.h"
#include "game/objects/work_order.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(RoadWoodsEditor, RoadWoods);

namespace {

struct WoodsLook {
  int32_t variant;
  const char* picture;
  const char* snowPicture;  // null: none
  const char* shadow;       // null: none
  ObjectKind row;
  const char* infoKey;
};
// The normal tree stands for every variant the table lacks.
constexpr WoodsLook kNormalTree = {0, "data\\images\\objects\\RoadObstacles\\RoadWoods\\road_woods", "data\\images\\objects\\RoadObstacles\\RoadWoods\\road_woods_snow", "data\\images\\objects\\RoadObstacles\\RoadWoods\\road_woods_shadow",
                                   ObjectKind::RoadWoods, "road woods info"};
// Variant 0 is left out on purpose of the search: it reaches the normal tree through the fallback
// in LookOf.
constexpr WoodsLook kLooks[] = {
    {1, "data\\images\\objects\\RoadObstacles\\RoadWoods\\road_woods_big", "data\\images\\objects\\RoadObstacles\\RoadWoods\\road_woods_big_snow", "data\\images\\objects\\RoadObstacles\\RoadWoods\\road_woods_shadow_big",
     ObjectKind::RoadWoodsBig, "road woods big info"},
    {10, "data\\images\\objects\\RoadObstacles\\RoadWoods\\cave_root_0", nullptr, nullptr, ObjectKind::Tree, "cave roots info"},
    {11, "data\\images\\objects\\RoadObstacles\\RoadWoods\\cave_root_1", nullptr, nullptr, ObjectKind::Tree, "cave roots info"},
    {12, "data\\images\\objects\\RoadObstacles\\RoadWoods\\cave_root_2", nullptr, nullptr, ObjectKind::Tree, "cave roots info"},
    {13, "data\\images\\objects\\RoadObstacles\\RoadWoods\\cave_root_3", nullptr, nullptr, ObjectKind::Tree, "cave roots info"},
    {14, "data\\images\\objects\\RoadObstacles\\RoadWoods\\cave_root_4", nullptr, nullptr, ObjectKind::Tree, "cave roots info"},
};

// Never fails, unlike the strict lookup of the other kinds: 11 gives cave_root_1, while 5 or -1
// gives the normal tree. The returned reference stays valid because the rows are constants of
// static lifetime.
const WoodsLook& LookOf(int32_t variant) {
  for (const WoodsLook& look : kLooks) {
    if (look.variant == variant) return look;
  }
  return kNormalTree;
}

// Unlike the stone's plan, this one names no finish callback and keeps the plan's default.
constexpr WorkPlan<RoadObstacle> kRemoval{.action = "axe", .after = WorkAfter::CarryHome};

}  // namespace

RoadWoods::RoadWoods(Handle<GameScreen> screen, RoadWoodsEditor* woodsTemplate) {
  // A missing template takes variant 0 and so becomes a normal tree rather than an error.
  const WoodsLook& look = LookOf(woodsTemplate ? woodsTemplate->variant : kNormalTree.variant);
  picture = Animation::MakeFromCString(look.picture);
  // Cave roots have a null path here; snowPicture then stays empty and Draw skips the overlay even
  // on a snowy placement.
  if (look.snowPicture) snowPicture = Animation::MakeFromCString(look.snowPicture);
  objectInfo = SheetRow(look.row);
  infoKey = String(look.infoKey);
  // The screen handle is given away only when there is a shadow to put on it.
  if (look.shadow) PutShadow(std::move(screen), look.shadow);
}

void RoadWoods::OrderWork() { OrderStandardWork<RoadObstacle>(*this, kRemoval); }

void RoadWoods::RecheckCovers() {
  // Without a level being played, as when none is loaded, both passes are skipped.
  if (Level* level = Level::Played()) {
    level->UpdateRoadPits();
    level->UpdateQuestFlowers();
  }
}

}  // namespace Game
