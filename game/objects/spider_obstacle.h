#pragma once
// Game::SpiderObstacle: a giant spider sitting on a road (type id 104, templates
// "Objects\SpiderObstacle\spider_sw" and "spider_ne" by the variants 0 and 1, row "spider
// obstacle"). Workers cannot clear it: a click sends the druids (as many as the row's people),
// the first one casts for one run of his "cast" set, and the spider fades away with the cast.
//
// - Idling: the idle picture loops, each spider with its own frame time (0.75 to 1 times the
//   picture's) and phase (0 to 4 s), so that spiders side by side do not move in step. Resting the
//   pointer on it makes it rear up once ("spider_idle"), at the end of the idle cycle that runs;
//   it rears again only after the pointer has left and come back. The rear-up plays back and forth.
// - Being driven away: from the first druid's cast start it takes no clicks; it fades with the
//   cast (alpha sqrt(1 - progress)). A withdrawal before the cast starts leaves it as it was.
// - Driven away (the cast's end): the road opens in the same step (the template's second list of
//   blocked points, every walk re-planned), and the goal "drive away spider" (kind 102) counts one,
//   once: the spider lets its goal item go. No resources, experience or sound. Its next update
//   asks the screen to take it off, which re-tests the building lots it covered.
// In the highlight passes it is drawn only while it is pointed out.
//
// A missing picture or "spider_idle" is logged once; the spider stays, drawing (or sounding)
// nothing for it. A variant other than 0 and 1 has no pictures (GameError; the loader leaves it
// out with its line).
//
// Main thread only; the callbacks run inside the first druid's update.

#include <cstdint>

#include "game/actors/task.h"
#include "game/objects/road_obstacle.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

// What the two spider classes share: their idle and rear-up pictures and how they switch.
struct SpiderPictures {
  static constexpr float kLongestPhase = 4.0f;  // seconds a new spider's idle is run ahead, at most
  static constexpr const char* kSound = "spider_idle";

  // Both pictures (each logged and left empty when missing), the current one the idle, its frame
  // time drawn from [0.75 f, f] and its clock run ahead by 0 to 4 s; the rear-up plays back and forth.
  void Load(const char* idle, const char* action, const char* who);
  // One step of the idling: unless the current picture has just ended a cycle it runs on; at the
  // end of one the rear-up goes back to the idle, or the idle, when hovered and not reacted yet,
  // becomes the rear-up with the sound at `at`. The new current picture then starts over.
  void Step(float dt, bool hovered, const GameObject& at);
  // The current picture at the object's drawing point at that alpha; nothing without one.
  void Draw(QuadBatcher& batcher, const GameObject& object, float opacity) const;

  Handle<Animation> idleAnimation{};
  Handle<Animation> actionAnimation{};
  Handle<Animation> currentAnimation{};
  uint8_t reacted{};  // reared up since the pointer came over it
};

// The pointer leaving a spider: not hovered; the hint pop-ups hidden unless it is being taken off;
// it may rear up again.
void SpiderPointerLeft(MapObject& spider, SpiderPictures& pictures);
// Placed: a spider whose body lies off the walk grid blocks nothing there; one log line says so.
void TellIfOffGrid(const GameObject& spider, const char* who);
// Whether a spider draws in this pass: in the highlight passes only while it is pointed out.
bool SpiderDrawsInPass(const MapObject& spider, const QuadBatcher& batcher);
// The druids' cast that drives a spider away: the row's Work costs, one run of the first druid
// hut's druid's "cast", the callbacks on the first druid's cast only. (A level whose first hut has
// no druid refuses the order: CastSeconds.)
template <class Spider>
constexpr WorkPlan<Spider> SpiderCast() {
  return {.queue = WorkQueue::Druids, .action = "cast", .duration = WorkDuration::Cast(), .speedUp = 0,
          .onStart = &Spider::OnCastStarted, .onProgress = &Spider::OnCastProgress, .onFinish = &Spider::OnCastFinished};
}

class SpiderObstacle final : public RoadObstacle {
 public:
  static constexpr const char* kInfoKey = "spider obstacle info";

  explicit SpiderObstacle(SpiderObstacleEditor* kind);
  ~SpiderObstacle() override = default;

  // The construction step, after the road obstacle's (see the header comment).
  void Init(const SpiderObstacleEditor& kind);

  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void Update(float dt) override;
  // The idle picture's box at the placement record's X and Y.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // The cast's callbacks (the first druid's).
  void OnCastStarted(Handle<Task> step);
  void OnCastProgress(Handle<Task> step);
  void OnCastFinished(Handle<Task> step);
  // The end of the cast (see the header comment).
  void OnDrivenAway();

  SpiderPictures pictures{};
};

}  // namespace Game
