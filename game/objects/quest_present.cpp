/*
 * Turns the template's variant into a picture name and leaves clicks, fade and pick-up to the base
 * item, adding only the goal's count at the end.
 */
#include "game/objects/quest_present.h"

#include <string>
#include <utility>

#include "game/app/object_factory.h"
#include "game/objects/work_order.h"

namespace Game {

KQ_OBJECT_CLASS(QuestPresentEditor, QuestPresent);

QuestPresent::QuestPresent(QuestPresentEditor* presentTemplate) { Init(presentTemplate); }

void QuestPresent::Init(QuestPresentEditor* presentTemplate) {
  const int32_t look = presentTemplate ? presentTemplate->variant : 0;
  // The range is checked before the number goes into the file name: 4 gives "present_4", while 5
  // and -1 throw.
  if (look < 0 || look >= kLooks) ThrowUnknownVariant("QuestPresent", look);
  SetKind(ObjectKind::QuestPresent, "quest present info", GoalKind::CollectPresent);
  const std::string name = "data\\images\\objects\\questitems\\newyear\\presents\\present_" + std::to_string(look);
  picture = Animation::MakeFromCString(name.c_str());
}

void QuestPresent::OnPicked(Handle<Task> step) {
  QuestItem::OnPicked(std::move(step));
  CountOnce();
}

}  // namespace Game
