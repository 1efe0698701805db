#pragma once
// Game::QuestPresent: a new-year present that a quest level asks the workers to bring home (type id
// 79), a quest item (game/objects/quest_item.h) of the row "quest present", counting toward the
// goal "collect present goal info" (kind 86). Its template's variant 0 to 4 (the templates
// "Objects\QuestItems\present_0" .. "present_4") picks its picture
// "data\images\objects\questitems\newyear\presents\present_<variant>"; any other variant, or a
// missing picture, is refused with GameError while the
// present is made (the loader leaves it out, with its line). The quest giver of the presents may
// make them untouchable until his quest is given and touchable again; the present itself only
// ever makes itself touchable.
//
// Main thread only.

#include "game/objects/quest_item.h"
#include "game/templates/editor_classes.h"

namespace Game {

class QuestPresent final : public QuestItem {
 public:
  static constexpr int32_t kLooks = 5;  // variants 0..4

  explicit QuestPresent(QuestPresentEditor* presentTemplate);
  ~QuestPresent() override = default;

  void Init(QuestPresentEditor* presentTemplate);

  // The item's end, then one more for the goal, which the present then lets go.
  void OnPicked(Handle<Task> step) override;
};

}  // namespace Game
