/*
 * Takes a block of ice through three chopping orders and releases a treasure key at the end. The
 * count of finished chops steers the rest: ordering, drawing and the hint all branch on it, and
 * OnChopped raises it. While a chop runs, OnWorkProgress stores its fraction for Draw to
 * cross-fade by, and OnChopped sets that fraction back before the next stage.
 */
#include "game/objects/frozen_key.h"

#include "game/app/game.h"
#include "game/app/object_factory.h"
#include "game/app/objects_info.h"
#include "game/objects/treasure.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(FrozenKeyEditor, FrozenKey);

namespace {

constexpr WorkPlan<FrozenKey> kChop{
    .action = "axe", .onStart = nullptr, .onProgress = &FrozenKey::OnWorkProgress, .onFinish = &FrozenKey::OnChopped};

Color Faded(float fraction) { return Color{255, 255, 255, FractionAlpha(fraction)}; }

}  // namespace

void FrozenKey::Init() {
  objectInfo = SheetRow(ObjectKind::FrozenKey0);
  infoKey = String("frozen key info");
  if (selectionMarker) selectionMarker->big = 1;
  ice0 = Animation::MakeFromCString("data\\images\\objects\\questitems\\frozenkey_0");
  ice1 = Animation::MakeFromCString("data\\images\\objects\\questitems\\frozenkey_1");
  ice2 = Animation::MakeFromCString("data\\images\\objects\\questitems\\frozenkey_2");
  chops = 0;
  stageProgress = 0.0f;
}

WString FrozenKey::HintNote() const {
  if (!gGame || chops <= 0 || chops >= kChops) return WString();
  return gGame->stringsInfo.GetText(chops == 1 ? "frozen key chops left 2" : "frozen key chops left 1");
}

void FrozenKey::ApplyPlacement() { PlaceOverPicture(*this, ice0.Get()); }

void FrozenKey::Draw(QuadBatcher& batcher) {
  const Point at = DrawPosition(*this);
  const float f = stageProgress;
  if (chops == 0) {
    ice0->Draw(batcher, at, Faded(1.0f - f));
    ice1->Draw(batcher, at, Faded(f));
  } else if (chops == 1) {
    ice1->Draw(batcher, at, Faded(1.0f - f));
    ice2->Draw(batcher, at, Faded(f));
  } else {
    ice2->Draw(batcher, at, Faded(1.0f - f));
  }
}

void FrozenKey::OrderWork() {
  if (chops >= kChops) return;
  OrderStandardWork(*this, kChop);
}

void FrozenKey::OnWorkProgress(Handle<Task> step) { stageProgress = ReportProgress(*this, *step); }

void FrozenKey::OnChopped(Handle<Task> /*step*/) {
  chops += 1;
  workProgress = -1.0f;
  // Goes with the raised count: at chops 0 and fraction 1 ice1 is drawn in full, and at chops 1
  // and fraction 0 it is again, so the stage changes without a jump.
  stageProgress = 0.0f;
  if (chops == 1) objectInfo = SheetRow(ObjectKind::FrozenKey1);
  if (chops == 2) objectInfo = SheetRow(ObjectKind::FrozenKey2);
  if (chops < kChops) {
    ShowNoteHint();  // the ice holds the key yet: the player is told that it wants more chops
    return;
  }
  // Draw now takes its last branch, where 1 - 1 = 0 leaves ice2 fully transparent; a fraction of 0
  // would show the ice whole again.
  stageProgress = 1.0f;
  interactive = acceptsInput = 0;
  TreasureKey::Create(Handle<GameObject>::FromIndexCounted(selfIndex));
}

}  // namespace Game
