#pragma once
// Game::QuestFlowers: a clump of flowers that a forest druid's quest asks the workers to gather
// (type id 34, row "quest flowers"). By the template's variant: 0 red (the template
// "Objects\QuestItems\Flowers_red"), 1 pink, 2 blue; picture
// "data\images\objects\questitems\flowers_<colour>", info key "quest flowers <colour> info", its
// sparkle (game/objects/treasure_spark.h) placed by the record "Objects\QuestItems\Flowers\<Colour>";
// any other variant, or a missing picture, is
// refused with GameError while the clump is made (the loader leaves it out, with its line).
//
// - It sparkles from the start, each clump a random 0..6 s ahead, so that clumps sparkle out of step.
// - It takes clicks only once the quest is given (SetQuestActive, by the quest giver), while no
//   other object covers it and before it is picked; that is worked out every step, so a clump
//   covered again stops taking clicks at once (a pick-up ordered before stays ordered).
// - Covered, it dims to half brightness at once (the level's cover pass of quest flowers writes
//   `free` through CoveredObstacle and points a freed clump out); free, it brightens again at 1
//   per second.
// - Picked like a quest item (game/objects/quest_item.h): "action" by the first worker, fading
//   out, every worker carrying a load home, the way through opened and "event_quest_item_earned";
//   then its sparkle stops and it counts once toward the goal "find flowers goal info" (kind 56).
// Drawn at alpha trunc(255 x sqrt(1 - pick-up) x brightness), 127 when covered.
//
// Main thread only; the pick-up's callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "game/level/cover_view.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class QuestFlowers final : public MapObject, public CoveredObstacle {
 public:
  static constexpr float kCoveredBrightness = 0.5f;
  static constexpr int32_t kSparkleLeadMax = 5;  // whole seconds, with up to a second either way

  // Without a template: the red clump.
  explicit QuestFlowers(QuestFlowersEditor* flowersTemplate = nullptr);
  ~QuestFlowers() override = default;

  void Init(QuestFlowersEditor* flowersTemplate);

  // CoveredObstacle.
  bool IsUncovered() const override { return free != 0; }
  void SetUncovered(bool uncovered) override {
    free = uncovered ? 1 : 0;
    if (!uncovered) brightness = kCoveredBrightness;
  }

  // The quest giver's switch: whether the clump may be gathered (see the header comment).
  void SetQuestActive(bool active) { questActive = active ? 1 : 0; }

  // The map object's, then the sparkle joins (leaves) that screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ApplyPlacement() override;
  // The map object's step, the brightness, the clicks, the sparkle kept at the centre.
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // The pick-up, on the first worker's "action".
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // The drawing's alpha byte.
  uint8_t Alpha() const;

  // Fields, in order.
  Handle<Animation> picture{};
  Handle<ParticlesObject> sparkle{};
  float brightness = 1.0f;  // 0.5..1: the drawing's alpha factor
  float pickProgress{};     // 0..1 as a quest item's
  uint8_t questActive{};    // the quest that asks for the flowers has been given
  uint8_t free = 1;         // no other object covers the clump
};

}  // namespace Game
