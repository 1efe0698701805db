#pragma once
// Game::BearObstacle: a polar bear seated on a road of a winter level (type id 52, templates
// "Objects\Bear_nw", "Objects\Bear_se", "Objects\Bear_sw" by the variant 0, 1, 2). It blocks the
// road (its template's first set of blocked points) while a drawn route passes through it, since
// the work will clear it.
//
// - Seated: the seat animation plays back and forth, each bear with its own frame time (0.75 to 1
//   times the picture's) and phase, so that bears side by side do not move in step. Resting the
//   pointer on it makes it growl once ("animal_bear" at the growl's frame 14); it growls again only
//   after the pointer has left and come back.
// - Fed: a click orders the workers to carry food to it ("action", the row's "time_cost", shortened
//   by the work-speed bonus); it takes no clicks and no hover while they work.
// - Gone: when the work ends the road opens in the same step (the template's second set of blocked
//   points, every walk re-planned), the goal "drive away bear" (kind 73) counts one, and the bear
//   fades out in a third of a second; in the step in which its alpha reaches 0 the screen takes it
//   off (and the level map's lists), and the building lots it covered are tested again. No
//   experience and no finish sound.
// Its rectangle comes from the seat picture: the growl does not move it. In the red pointed-out
// pass it is drawn only while it is pointed out.
//
// Refused at construction (GameError; the loader leaves it out with its log line): a variant
// outside the three, a missing picture, an objects sheet without the row "bear".
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class BearObstacle final : public MapObject {
 public:
  static constexpr float kFadeSpeed = 3.0f;  // alpha per second
  static constexpr uint32_t kOpenCells = 1;  // the template's blocked-point list once fed
  static constexpr int32_t kGrowlFrame = 14;

  explicit BearObstacle(BearObstacleEditor* kind);
  ~BearObstacle() override = default;

  void Init(const BearObstacleEditor& kind);

  // The road obstacles' body: the map object's, then the level re-tests its building lots.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // Hovered, also while it is being taken off.
  void OnMouseEnter() override;
  // Not hovered; the hint pop-ups go (unless it is being taken off); it may growl again.
  void OnMouseLeave() override;
  void Update(float dt) override;
  // From the seat picture.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> picture{};  // the one shown: seat or growl
  Handle<Animation> seat{};
  Handle<Animation> growl{};
  uint8_t growled{};     // since the pointer came over it
  uint8_t present = 1;   // 0 once fed: it fades out
  float alpha = 1.0f;
};

}  // namespace Game
