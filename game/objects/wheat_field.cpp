/*
 * Lets one number, `restoration`, drive a field from corrupted to healed. Init loads the pictures
 * and the goal, Update opens or shuts the field to clicks while the number is 0, and OrderWork
 * files the plan whose callbacks move it on to 1. Draw turns the same number into the opacity of
 * both pictures.
 */
#include "game/objects/wheat_field.h"

#include <iterator>

#include "game/app/object_factory.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(WheatFieldEditor, WheatField);

namespace {

constexpr const char* kCorrupted[] = {
    "data\\images\\wheatFields\\corrupted_field_0",
    "data\\images\\wheatFields\\corrupted_field_1",
    "data\\images\\wheatFields\\corrupted_field_2",
};

constexpr WorkPlan<WheatField> kHealing{.queue = WorkQueue::Druids,
                                        .action = "cast",
                                        .duration = WorkDuration::Cast(),
                                        .speedUp = 0,
                                        .onStart = &WheatField::OnRestoreStarted,
                                        .onProgress = &WheatField::OnRestoreProgress,
                                        .onFinish = &WheatField::OnRestored};

Handle<Animation> FieldPicture(const char* name) {
  Handle<Animation> picture = OptionalPicture(String(name), 0);
  if (!picture) kqLogError("objects", "a wheat field's picture %s is missing: it is not drawn", name);
  return picture;
}

}  // namespace

WheatField::WheatField(WheatFieldEditor* fieldTemplate) { Init(fieldTemplate); }

void WheatField::Init(WheatFieldEditor* fieldTemplate) {
  druidJob = 1;
  const int32_t variant = fieldTemplate ? fieldTemplate->variant : 0;
  // Checked before indexing: variants 0 to 2 have an entry, while -1 or 3 is logged and leaves
  // `corruptedImage` empty, which ApplyPlacement and Draw allow for.
  if (variant >= 0 && variant < static_cast<int32_t>(std::size(kCorrupted))) {
    corruptedImage = FieldPicture(kCorrupted[variant]);
  } else {
    kqLogError("objects", "a wheat field of variant %d has no corrupted picture", variant);
  }
  fieldImage = FieldPicture(kFieldPicture);
  restoration = 0.0f;
  infoKey = String("corrupted wheat field");
  objectInfo = SheetRow(ObjectKind::WheatField);
  if (selectionMarker) selectionMarker->big = 1;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::RestoreWheatField);
  hasGoal = 1;
  interactive = 0;
}

void WheatField::ReleaseReferences() {
  MapObject::ReleaseReferences();
  goalItem = nullptr;
}

// The healthy picture stands in when the corrupted one is missing, so the field can still be
// placed by a picture.
void WheatField::ApplyPlacement() { PlaceOverPictureOrAtRecord(*this, corruptedImage ? corruptedImage.Get() : fieldImage.Get()); }

void WheatField::Update(float dt) {
  // A goal that is none of the level's (target 0) never opens the field. Unlocked by a warden's
  // quest while its goal still waits for another, it stays closed: healed then, it would count for
  // nothing and could never be healed again.
  if (restoration == 0.0f && GoalOpen(goalItem) && goalItem->Target() > 0) interactive = 1;
  if (restoration == 0.0f && goalItem && goalItem->Target() > 0 && !goalItem->PrerequisitesCompleted()) {
    interactive = 0;
  }
  // Comes last because the map object's step copies `interactive` into the other click and hover
  // flags, so they follow what was settled above in the same step.
  MapObject::Update(dt);
}

void WheatField::Draw(QuadBatcher& batcher) {
  const Point at = PlacementPoint(*this);
  // The two alphas add up to about 255: at 0.25 the corrupted picture gets trunc(191.25) = 191 and
  // the healthy one, drawn over it, 63.
  if (corruptedImage) corruptedImage->Draw(batcher, at, {255, 255, 255, FractionAlpha(1.0f - restoration)});
  if (fieldImage) fieldImage->Draw(batcher, at, {255, 255, 255, FractionAlpha(restoration)});
}

void WheatField::OrderWork() { OrderStandardWork(*this, kHealing); }

// ---- The healing.

void WheatField::OnRestoreStarted(Handle<Task> /*step*/) { interactive = acceptsInput = 0; }

void WheatField::OnRestoreProgress(Handle<Task> step) { restoration = ReportProgress(*this, *step); }

void WheatField::OnRestored(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  // At 1 both tests in Update fail, so it no longer touches `interactive`, even while the goal is
  // still open.
  restoration = 1.0f;
  CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex));
}

}  // namespace Game
