/*
 * Turns a web into its remains instead of taking it away. The constructor loads both pictures for
 * the variant, Draw blends them by fade, and Update leaves out the base's request to leave the
 * screen. Once the shared removal is finished, the object only changes layer and goes on being
 * drawn.
 */
#include "game/objects/road_web.h"

#include <utility>

#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/string.h"

namespace Game {

KQ_OBJECT_CLASS(RoadWebEditor, RoadWeb);

namespace {

struct WebLook {
  int32_t variant;
  const char* picture;
};
constexpr WebLook kLooks[] = {
    {0, "data\\images\\Web\\web36_0"},    {1, "data\\images\\Web\\web36_1"},    {2, "data\\images\\Web\\web37_0"},
    {3, "data\\images\\Web\\web37_1"},    {4, "data\\images\\Web\\web37_2"},    {5, "data\\images\\Web\\web37_3"},
    {6, "data\\images\\Web\\web37_4"},    {7, "data\\images\\Web\\bigweb36_0"}, {8, "data\\images\\Web\\bigweb37_0"},
    {9, "data\\images\\Web\\bigweb39_0"},
};

constexpr WorkPlan<RoadWeb> kRemoval{};

}  // namespace

RoadWeb::RoadWeb(RoadWebEditor* webTemplate) {
  const int32_t variant = webTemplate ? webTemplate->variant : -1;
  const WebLook& look = VariantRow(kLooks, variant, "Game::RoadWeb");
  picture = Animation::MakeFromCString(look.picture);
  // The remains sit beside the web under the same name plus a suffix: web36_0 pairs with
  // web36_0_null, so each new web needs both pictures.
  remainsPicture = Animation::Make(String(look.picture) + "_null");
  const bool big = variant >= kFirstBig;
  objectInfo = SheetRow(big ? ObjectKind::BigRoadWeb : ObjectKind::RoadWeb);
  infoKey = String(big ? "big road web info" : "road web info");
  // The base constructor has already taken the RoadWoods goal; without this replacement a torn web
  // would count toward that one.
  goalItem = nullptr;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::RemoveWeb);
  hasGoal = 1;
}

// Calling RoadObstacle::Update here would set removeRequested at fade 1 and lose the remains.
void RoadWeb::Update(float dt) { UpdateStanding(dt); }

void RoadWeb::Draw(QuadBatcher& batcher) {
  const Point at = DrawPosition(*this);
  if (picture) picture->Draw(batcher, at, Color{255, 255, 255, RemovalAlpha(fade, brightness)});
  // Passing 1 - fade reverses the curve. At fade 0.25 and full brightness the web has alpha 220
  // and the remains 127; at fade 0 the remains are invisible.
  if (remainsPicture) remainsPicture->Draw(batcher, at, Color{255, 255, 255, RemovalAlpha(1.0f - fade, brightness)});
}

void RoadWeb::OrderWork() { OrderStandardWork(*this, kRemoval); }

void RoadWeb::OnWorkFinished(Handle<Task> step) {
  FinishRemoval(std::move(step));
  layer = kRemovedLayer;
}

}  // namespace Game
