/*
 * Keeps a crate from taking clicks until its goal's prerequisites are completed: Init switches
 * clicks off, Update switches them on, and OnPicked switches them off again.
 */
#include "game/objects/quest_crate_box.h"

#include <utility>

#include "game/app/object_factory.h"
#include "game/level/goal_item.h"
#include "game/objects/work_order.h"
#include "game/templates/game_object_editor.h"

namespace Game {

KQ_OBJECT_CLASS(QuestCrateBoxEditor, QuestCrateBox);

QuestCrateBox::QuestCrateBox() { Init(); }

void QuestCrateBox::Init() {
  SetKind(ObjectKind::CrateBox, "crate box info", GoalKind::CollectCrateBoxes);
  picture = Animation::MakeFromCString("data\\images\\objects\\questitems\\crate_box");
  snow = Animation::MakeFromCString("data\\images\\objects\\questitems\\crate_box_snow");
  StopTakingClicks(*this);
}

void QuestCrateBox::Update(float dt) {
  // The goal item may be empty, as on a level without a goals panel, so it is tested before it is
  // asked.
  if (pickProgress < 1.0f && goalItem && goalItem->PrerequisitesCompleted()) {
    interactive = acceptsInput = highlightsOnHover = 1;
  }
  QuestItem::Update(dt);
}

void QuestCrateBox::Draw(QuadBatcher& batcher) {
  QuestItem::Draw(batcher);
  if (placement && placement->snow) DrawFaded(batcher, *this, snow.Get(), Alpha());
}

void QuestCrateBox::OnPicked(Handle<Task> step) {
  QuestItem::OnPicked(std::move(step));
  CountOnce();
  // The base has set pickProgress to 1 by now, so neither Update's test nor the base's turns
  // clicks back on.
  StopTakingClicks(*this);
}

}  // namespace Game
