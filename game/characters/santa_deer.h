#pragma once
// Game::SantaDeer: one of Santa's deer on the new-year level (type 84), cared for by a druid: the
// druid casts over it, and it then eats for a while. Each deer cared for counts one for the goal
// "care deers" (kind 90), the deer itself the contributor.
//
//   variant  template                 pictures under "data\images\NPCs\SantaDeer\"
//   0        "Objects\SantaDeer_nw"   idle_nw, eat_nw
//   1        "Objects\SantaDeer_s"    idle_s, eat_s
//   2        "Objects\SantaDeer_sw"   idle_sw, eat_sw
//   3        "Objects\SantaDeer_se"   idle_sw, eat_sw mirrored left to right
// Any other variant is refused at construction (GameError; the loader leaves the deer out).
//
// - Each deer idles at its own pace: its idle frame time is the picture's times RandomFloat(0.9,
//   1.1), and it starts RandomFloat(0, 3) seconds into its cycle (both from the game's generator).
// - Clickable once its goal is open (prerequisites done, not completed) while not cared for; the
//   quest giver of the level may lock it (work_order.h), and it takes clicks again in the step after
//   the goal's prerequisites are done.
// - The job: a druid's "cast" (the length of the druid's cast set, not shortened). At its start the
//   deer's eat timer runs 20 seconds; the care follows the cast; at its end the goal counts once and
//   the deer never takes clicks again.
// - The picture: at the end of each cycle the deer switches to eating while cared for (care above 0)
//   and its eat timer runs, else to idling, rewound. So it eats whole cycles for 20 seconds from the
//   cast's start; after a cast longer than that it only idles.
//
// Main thread only; the callbacks run inside the first druid's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class SantaDeer final : public MapObject {
 public:
  static constexpr float kEatSeconds = 20.0f;

  explicit SantaDeer(SantaDeerEditor* deerTemplate) { Init(deerTemplate); }
  ~SantaDeer() override = default;

  void Init(SantaDeerEditor* deerTemplate);

  void ReleaseReferences() override;
  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  bool Eating() const { return currentAnimation && currentAnimation.Get() == eatAnimation.Get(); }

  // Fields, in order.
  Handle<Animation> idleAnimation{};
  Handle<Animation> eatAnimation{};
  Handle<Animation> currentAnimation{};
  float eatTimer = -1.0f;  // seconds of eating left; -1 when not running
  float care{};            // the cast's fraction; 1 once cared for
};

}  // namespace Game
