/*
 * Builds a pit from a table row chosen by the template's variant and orders its filling. The row
 * also decides the dust: IsBig looks back at the info row picked in the constructor, and the start
 * and finish callbacks use it to run the effect.
 */
#include "game/objects/road_pit.h"

#include <utility>

#include "game/app/game.h"
#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(RoadPitEditor, RoadPit);

namespace {

struct PitLook {
  int32_t variant;
  const char* picture;
  ObjectKind row;
  const char* infoKey;
};
constexpr PitLook kLooks[] = {
    {0, "data\\images\\objects\\RoadObstacles\\RoadPit\\road_pit_big", ObjectKind::RoadPitBig, "road pit big info"},
    {1, "data\\images\\objects\\RoadObstacles\\RoadPit\\road_pit", ObjectKind::RoadPit, "road pit info"},
    {2, "data\\images\\objects\\RoadObstacles\\RoadPit\\road_pit_small", ObjectKind::RoadPitSmall,
     "road pit small info"},
};

// The work callbacks are not virtual, so the plan names RoadPit as its type; a plan for
// RoadObstacle would never reach the dust code below.
constexpr WorkPlan<RoadPit> kRemoval{.walk = WorkWalk::Carry};

}  // namespace

RoadPit::RoadPit(RoadPitEditor* pitTemplate) {
  // A missing template becomes variant -1, which no row has, so it is refused like an unknown
  // variant.
  const PitLook& look = VariantRow(kLooks, pitTemplate ? pitTemplate->variant : -1, "Game::RoadPit");
  picture = Animation::MakeFromCString(look.picture);
  objectInfo = SheetRow(look.row);
  infoKey = String(look.infoKey);
}

// Compares the row's address, not its contents, and is false while there is no game.
bool RoadPit::IsBig() const { return gGame && objectInfo == &gGame->objectsInfo[ObjectKind::RoadPitBig]; }

void RoadPit::OrderWork() { OrderStandardWork(*this, kRemoval); }

void RoadPit::OnWorkStarted(Handle<Task> step) {
  RoadObstacle::OnWorkStarted(std::move(step));
  if (IsBig()) StartDust();
}

void RoadPit::OnWorkFinished(Handle<Task> step) {
  FinishRemoval(std::move(step));
  if (IsBig()) StopDust();
}

}  // namespace Game
