#pragma once
// Game::QuestTool: one of the three lost tools that a quest level asks the workers to bring home
// (type id 55), a quest item (game/objects/quest_item.h) counting toward the goal "find tools goal
// info" (kind 75). By the template's variant: 0 the pick ("Objects\QuestItems\Tools\pick", row
// "quest pick"), 1 the spade, 2 the hammer; pictures "data\images\objects\questitems\tools\<tool>"
// and its outline "<tool>_empty", which stays on the ground at full opacity under the tool and after
// it is picked. A sparkle (game/objects/treasure_spark.h) plays over the tool from the start, placed
// by the record "Objects\QuestItems\Tools\<Tool>\Particles" (a level data set without it sparkles
// with the defaults); each tool's runs a random 0..3 s ahead, so that tools sparkle out of step.
// Picked, the sparkle stops and dies out. Any other variant, or a missing picture, is refused with
// GameError while the tool is made (the loader leaves it out, with its line).
//
// Main thread only.

#include "game/effects/particles_object.h"
#include "game/objects/quest_item.h"
#include "game/templates/editor_classes.h"

namespace Game {

class QuestTool final : public QuestItem {
 public:
  static constexpr int32_t kSparkleLeadMax = 3;  // seconds

  explicit QuestTool(QuestToolEditor* toolTemplate);
  ~QuestTool() override = default;

  void Init(QuestToolEditor* toolTemplate);

  // The map object's, then the sparkle joins (leaves) that screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  // The item's step, then the sparkle kept at the tool's centre.
  void Update(float dt) override;
  // The outline, the tool over it, then the sparkle.
  void Draw(QuadBatcher& batcher) override;
  // The item's end, the sparkle stopped, then one more for the goal (let go then).
  void OnPicked(Handle<Task> step) override;

  // Fields, in order.
  Handle<Animation> emptyPicture{};  // the outline
  Handle<ParticlesObject> sparkle{};
};

}  // namespace Game
