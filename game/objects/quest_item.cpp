/*
 * Carries the pick-up that the quest items share. A press orders the work plan, whose callbacks
 * move pickProgress from 0 to 1; Update reads it to decide on clicks and Alpha to fade the
 * picture. A kind calls SetKind while it is made, before its goal can be tested or counted, and
 * CountOnce from its own OnPicked.
 */
#include "game/objects/quest_item.h"

#include "game/app/game.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"

namespace Game {

namespace {

// The callbacks are virtual, so calling through these base pointers still reaches a kind's own
// OnPicked.
constexpr WorkPlan<QuestItem> kPickUp{.onStart = &QuestItem::OnPickStarted,
                                      .onProgress = &QuestItem::OnPickProgress,
                                      .onFinish = &QuestItem::OnPicked,
                                      .after = WorkAfter::CarryHome};

}  // namespace

// Progress comes by reference because the flowers keep their own field and do not derive from
// QuestItem. Setting it to exactly 1 brings the fade's alpha to 0.
void FinishPickUp(MapObject& object, float& progress) {
  object.workProgress = -1.0f;
  progress = 1.0f;
  object.blocksWay = 0;
  SetBlockedCells(object, QuestItem::kPickedCells);
  AddExperience("event_quest_item_earned");
}

void DrawFaded(QuadBatcher& batcher, const GameObject& object, Animation* picture, uint8_t alpha, float dy) {
  if (!picture || !picture->spriteAnimation) return;
  picture->ComputeFrame();
  Point at = DrawPosition(object);
  at.y += dy;
  picture->Draw(batcher, at, Color{255, 255, 255, alpha});
}

void QuestItem::SetKind(ObjectKind row, const char* info, GoalKind goal) {
  objectInfo = SheetRow(row);
  infoKey = String(info);
  hasGoal = 1;
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(goal);
}

void QuestItem::CountOnce() { CountGoal(*this, Handle<GameObject>::FromIndexCounted(selfIndex)); }

void QuestItem::ApplyPlacement() { PlaceOverPictureOrAtRecord(*this, picture.Get()); }

void QuestItem::Update(float dt) {
  // Only an untouched item passes, since a pick-up under way holds a value above 0, or -1 without
  // duration.
  if (pickProgress == 0.0f && GoalOpen(goalItem)) interactive = acceptsInput = 1;
  MapObject::Update(dt);
}

// Items have no dimming, hence the factor 1: three quarters picked gives 255 x 0.5, so 127.
uint8_t QuestItem::Alpha() const { return RemovalAlpha(pickProgress, 1.0f); }

void QuestItem::DrawPicture(QuadBatcher& batcher, float dy) const { DrawFaded(batcher, *this, picture.Get(), Alpha(), dy); }

void QuestItem::Draw(QuadBatcher& batcher) { DrawPicture(batcher, 0.0f); }

// ---- The pick-up.

void QuestItem::OrderWork() { OrderStandardWork(*this, kPickUp); }

void QuestItem::OnPickStarted(Handle<Task> /*step*/) { interactive = acceptsInput = 0; }

void QuestItem::OnPickProgress(Handle<Task> step) { pickProgress = ReportProgress(*this, *step); }

void QuestItem::OnPicked(Handle<Task> /*step*/) { FinishPickUp(*this, pickProgress); }

}  // namespace Game
