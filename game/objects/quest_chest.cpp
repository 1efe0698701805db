/*
 * Picks the chest's pictures and goal at construction, then lets one clock drive the floating
 * look. The sign of bobTimer tells Update whether to advance it, and BobOffset turns it into the
 * shift that the picture and its reflection share. Picking runs through the base item's steps and
 * ends here with the goal's count.
 */
#include "game/objects/quest_chest.h"

#include <cmath>
#include <utility>

#include "game/app/object_factory.h"

namespace Game {

KQ_OBJECT_CLASS(QuestChestEditor, QuestChest);

QuestChest::QuestChest(QuestChestEditor* chestTemplate) { Init(chestTemplate); }

void QuestChest::Init(QuestChestEditor* chestTemplate) {
  bobTimer = -1.0f;
  drawsOverlay = 1;  // a water chest's reflection
  if (!chestTemplate || chestTemplate->variant == 0) {
    picture = Animation::MakeFromCString("data\\images\\objects\\questitems\\chest");
  } else {
    picture = Animation::MakeFromCString("data\\images\\objects\\questitems\\chest_water");
    reflection = Animation::MakeFromCString("data\\images\\objects\\questitems\\chest_water_reflection");
    // Zero is enough to start the clock, since Update leaves only a negative timer alone.
    bobTimer = 0.0f;
  }
  SetKind(ObjectKind::QuestChest, "quest chest info", GoalKind::QuestChest);
}

void QuestChest::Update(float dt) {
  QuestItem::Update(dt);
  if (bobTimer >= 0.0f) bobTimer += dt;
}

// After a quarter of a second this is 1.5 x sin(0.5), about 0.72 pixels down.
float QuestChest::BobOffset() const { return kBobHeight * std::sin(kBobPace * bobTimer); }

void QuestChest::Draw(QuadBatcher& batcher) { DrawPicture(batcher, BobOffset()); }

void QuestChest::DrawOverlay(QuadBatcher& batcher) {
  DrawFaded(batcher, *this, reflection.Get(), Alpha(), BobOffset());
}

void QuestChest::OnPicked(Handle<Task> step) {
  QuestItem::OnPicked(std::move(step));
  CountOnce();
}

}  // namespace Game
