/*
 * Lets workers pick a statue piece off the ground and counts it once it reaches the main building.
 * Init turns the template's variant into a picture, a sheet row and an info text. OrderWork starts
 * a plan of two parts: the pick drives pickFraction, from which Alpha and Draw fade the piece, and
 * the carry home ends in OnDelivered. The object has to outlast its visible picture, because its
 * goal is still uncounted when the pick ends.
 */
#include "game/objects/statue_fragment.h"

#include <algorithm>

#include "game/actors/human.h"
#include "game/app/goal_kind.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"

namespace Game {

KQ_OBJECT_CLASS(StatueFragmentEditor, StatueFragment);

namespace {

struct FragmentKind {
  int32_t variant;
  const char* picture;
  bool big;
};
constexpr FragmentKind kKinds[] = {
    {0, "data\\images\\objects\\questitems\\fragmentsofstatue\\head", true},
    {1, "data\\images\\objects\\questitems\\fragmentsofstatue\\chest", true},
    {2, "data\\images\\objects\\questitems\\fragmentsofstatue\\larm", true},
    {3, "data\\images\\objects\\questitems\\fragmentsofstatue\\rarm", false},
    {4, "data\\images\\objects\\questitems\\fragmentsofstatue\\lleg", true},
    {5, "data\\images\\objects\\questitems\\fragmentsofstatue\\rleg", true},
    {6, "data\\images\\objects\\questitems\\fragmentsofstatue\\lpalm", false},
    {7, "data\\images\\objects\\questitems\\fragmentsofstatue\\rpalm", false},
    {8, "data\\images\\objects\\questitems\\fragmentsofstatue\\belt", false},
    {9, "data\\images\\objects\\questitems\\fragmentsofstatue\\sword", false},
};

// onFinish closes the pick and onAfterFinish the carry behind it, so the cells are free before the
// goal counts.
constexpr WorkPlan<StatueFragment> kPickUp{.onStart = &StatueFragment::OnPickStarted,
                                           .onProgress = &StatueFragment::OnPickProgress,
                                           .onFinish = &StatueFragment::OnPicked,
                                           .after = WorkAfter::CarryHome,
                                           .onAfterFinish = &StatueFragment::OnDelivered};

}  // namespace

StatueFragment::StatueFragment(StatueFragmentEditor* fragmentTemplate) { Init(fragmentTemplate); }

// A null template leaves objectTemplate alone and takes variant 0, the head. The object's own
// variant is a different number from the template's: it selects the blocked-point list and starts
// at 0 for every piece.
void StatueFragment::Init(StatueFragmentEditor* fragmentTemplate) {
  if (fragmentTemplate) objectTemplate = fragmentTemplate;
  const FragmentKind& kind =
      VariantRow(kKinds, fragmentTemplate ? fragmentTemplate->variant : 0, "StatueFragment");
  picture = Animation::MakeFromCString(kind.picture);
  objectInfo = SheetRow(kind.big ? ObjectKind::BigStatueFragment : ObjectKind::StatueFragment);
  infoKey = String(kind.big ? "big statue fragment info" : "statue fragment info");
  interactive = acceptsInput = highlightsOnHover = 1;
  variant = 0;
  blocksWay = 1;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::CollectStatueFragments);
  hasGoal = 1;
  pickFraction = 0.0f;
}

void StatueFragment::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

void StatueFragment::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

// A fraction of 0.25, for example, leaves 0.75 x 255 = 191.25, drawn as 191. The clamp keeps a
// fraction beyond 1 from turning the share negative.
uint8_t StatueFragment::Alpha() const { return FractionAlpha(1.0f - std::clamp(pickFraction, 0.0f, 1.0f)); }

void StatueFragment::Draw(QuadBatcher& batcher) {
  const uint8_t alpha = Alpha();
  if (alpha == 0) return;
  picture->Draw(batcher, DrawPosition(*this), Color{255, 255, 255, alpha});
}

// ---- The pick-up and the carry home.

void StatueFragment::OrderWork() {
  if (!Human::LevelMainBuilding()) {
    // Nowhere to carry it: the press is refused as for a piece out of reach.
    if (!noPathHint) ShowNoPathHint();
    if (noPathHint) noPathHint->Open = 1;
    return;
  }
  OrderStandardWork(*this, kPickUp);
}

void StatueFragment::OnPickStarted(Handle<Task> /*step*/) { StopTakingClicks(*this); }

void StatueFragment::OnPickProgress(Handle<Task> step) { pickFraction = ReportProgress(*this, *step); }

// Sets the fraction to 1 itself instead of relying on the last progress report, so Draw skips the
// piece from here on even when the pick never reported a full fraction.
void StatueFragment::OnPicked(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  pickFraction = 1.0f;
  blocksWay = 0;
  SetBlockedCells(*this, kPickedCells);
}

void StatueFragment::OnDelivered(Handle<Task> /*step*/) {
  // The building is looked up at delivery, not remembered from the order.
  CountGoal(*this, Handle<GameObject>(Human::LevelMainBuilding()));
}

}  // namespace Game
