#pragma once
// Game::QuestChest: a chest that a quest level asks the workers to bring home (type id 29), a
// quest item (game/objects/quest_item.h) of the row "quest_chest", counting toward the goal
// "quest chest goal" (kind 11). Variant 0 ("Objects\QuestItems\Chest") stands on land: picture
// "data\images\objects\questitems\chest", drawn 1.5 x sin(-2) (about 1.36) pixels above its
// placement point. Any other variant ("Chest_water", 1) floats: "chest_water", bobbing
// 1.5 x sin(2 t) pixels, t the seconds since it was made (at most 1.5 pixels, a period of pi
// seconds). The water chest's reflection "chest_water_reflection" is loaded and DrawOverlay draws
// it like the chest, but no pass of the level draws overlays, so it does not show. A missing
// picture throws GameError while the chest is made; the loader leaves it out.
//
// Main thread only.

#include "game/objects/quest_item.h"
#include "game/templates/editor_classes.h"

namespace Game {

class QuestChest final : public QuestItem {
 public:
  static constexpr float kBobHeight = 1.5f;  // pixels
  static constexpr float kBobPace = 2.0f;    // radians per second

  explicit QuestChest(QuestChestEditor* chestTemplate);
  ~QuestChest() override = default;

  void Init(QuestChestEditor* chestTemplate);

  // The item's step, then the bobbing clock of a water chest.
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void DrawOverlay(QuadBatcher& batcher) override;
  // The item's end, then one more for the goal, which the chest then lets go.
  void OnPicked(Handle<Task> step) override;

  // The picture's offset down from the placement point.
  float BobOffset() const;

  // Fields, in order.
  float bobTimer = -1.0f;          // seconds; -1 on land
  Handle<Animation> reflection{};  // the water chest's
};

}  // namespace Game
