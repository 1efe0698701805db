/*
 * Builds the artefact from a table row and runs its dig, with `dug` as the value that ties the
 * parts together. OrderWork hands kDig to the druids' queue; its callbacks stop the clicks, copy
 * the dig's progress into `dug` and at the end grant the bonus. Draw turns `dug` into the fade,
 * and OrderWork refuses once it has left 0. The relax mode is tested in the constructor, in Draw
 * and in OrderWork.
 */
#include "game/objects/time_artefact.h"

#include "game/app/object_factory.h"
#include "game/app/player.h"
#include "game/effects/float_text.h"
#include "game/level/level.h"
#include "game/level/level_time.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/geometry.h"

namespace Game {

KQ_OBJECT_CLASS(TimeArtefactEditor, TimeArtefact);

namespace {

struct ArtefactKind {
  int32_t variant;
  const char* picture;
  const char* infoKey;
};
constexpr ArtefactKind kKinds[] = {
    {0, "data\\images\\objects\\questitems\\flowers_red", "magic flowers info"},
    {1, "data\\images\\objects\\questitems\\flowers_blue", "magic flowers info"},
    {2, "data\\images\\objects\\questitems\\flowers_pink", "magic flowers info"},
    {10, "data\\images\\objects\\questitems\\magic_cristal_0", "magic cristal info"},
    {11, "data\\images\\objects\\questitems\\magic_cristal_1", "magic cristal info"},
    {12, "data\\images\\objects\\questitems\\magic_cristal_2", "magic cristal info"},
};

constexpr WorkPlan<TimeArtefact> kDig{.queue = WorkQueue::Druids,
                                      .action = "dig",
                                      .speedUp = 0,
                                      .onStart = &TimeArtefact::OnDigStarted,
                                      .onProgress = &TimeArtefact::OnDigProgress,
                                      .onFinish = &TimeArtefact::OnDug};

bool Relax() { return CurrentGameMode() == GameMode::Relax; }

}  // namespace

TimeArtefact::TimeArtefact(TimeArtefactEditor* kind) {
  druidJob = 1;
  if (kind) objectTemplate = kind;
  for (const ArtefactKind& row : kKinds) {
    // A null kind skips every row, so `picture` stays empty; Draw tests for that before using it.
    if (!kind || row.variant != kind->variant) continue;
    picture = Animation::MakeFromCString(row.picture);
    infoKey = String(row.infoKey);
  }
  dug = 0.0f;
  objectInfo = SheetRow(ObjectKind::TimeArtefact);
  if (Relax()) Lock(*this);
}

void TimeArtefact::ApplyPlacement() { PlaceOverPicture(*this, picture.Get()); }

void TimeArtefact::Draw(QuadBatcher& batcher) {
  if (Relax() || !picture) return;
  picture->Draw(batcher, PlacementPoint(*this), Color{255, 255, 255, FractionAlpha(1.0f - dug)});
}

void TimeArtefact::OrderWork() {
  // The exact test works because the constructor writes 0: with `dug` at 0.4 a second order is
  // refused.
  if (Relax() || dug != 0.0f) return;
  OrderStandardWork(*this, kDig);
}

void TimeArtefact::OnDigStarted(Handle<Task> /*step*/) { StopTakingClicks(*this); }

void TimeArtefact::OnDigProgress(Handle<Task> step) { dug = ReportProgress(*this, *step); }

void TimeArtefact::OnDug(Handle<Task> /*step*/) {
  workProgress = -1.0f;
  // Set outright rather than left to the last progress report, so that Draw's fraction 1 - `dug`
  // is exactly 0.
  dug = 1.0f;
  if (Level* level = Level::Played()) level->GrantTimeBonus();
  MakeBonusText()->ShowAt({x + width * 0.5f, y});
}

Handle<FloatText> TimeArtefact::MakeBonusText() {
  return FloatText::CreateWithIcon(WString(u"+5%"), String(kTimeIcon), kFloatTextYellow);
}

}  // namespace Game
