#pragma once
// Game::QuestCrateBox: a crate that a quest level asks the workers to bring home (type id 94), a
// quest item (game/objects/quest_item.h) of the row "crate box", counting toward the goal "collect
// crate boxes goal info" (kind 97). Unlike the other items it waits for its goal: it takes no
// clicks and does not light up under the pointer until the goal's prerequisites are completed,
// then from the next step on (also while it is picked up; a press then orders nothing, the work
// being under way). Picture "data\images\objects\questitems\crate_box", and on a snowy placement
// "crate_box_snow" over it, fading with it. A missing picture throws GameError while the box is
// made; the loader leaves it out.
//
// Main thread only.

#include "game/objects/quest_item.h"

namespace Game {

class QuestCrateBox final : public QuestItem {
 public:
  QuestCrateBox();
  ~QuestCrateBox() override = default;

  void Init();

  // Touchable while its goal's prerequisites are completed and it is not picked, then the item's
  // step.
  void Update(float dt) override;
  // The item's picture, then the snow on a snowy placement.
  void Draw(QuadBatcher& batcher) override;
  // The item's end, one more for the goal (let go then), and no more clicks.
  void OnPicked(Handle<Task> step) override;

  Handle<Animation> snow{};
};

}  // namespace Game
