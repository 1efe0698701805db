#pragma once
// Game::MagicAcorn: an acorn that falls from the sky onto a forest level (type id 75) when the
// druid warden's quest releases it, bounces once, rests and is dug up by a druid for the goal
// "collect acorns goal info" (kind 81).
//
// - Waiting above the screen (layer 6), never clickable, until released: the releasing druid sets
//   `released` and the delay in `flightTime`, and the fall starts once the delay has run out (at
//   once for a delay of 0; StartFalling starts it directly).
// - Falling: from 800 pixels a second downward under a gravity of 2000, spinning at a fixed rate
//   drawn from the game's generator (-pi/2 .. pi/2 radians a second). Its shadow on the ground
//   firms up over the last 50 pixels: alpha (1 - a)² with a the height above the ground / 50.
// - At its first ground contact "acorn_fall" sounds and it bounces up at a fifth of the speed it
//   started the fall with (160); at the second it rests, sorts with the ground objects (layer 0)
//   and takes clicks.
// - Dug: a druid's "dig" for the row's time (the work-speed bonus shortens it) fades it out; at the
//   end the goal counts from the main building, it blocks the template's second list of cells and
//   never takes a click again.
// The ground line is the top of its rectangle (the placement's Y plus the picture's offset).
//
// GameError for a missing picture or row. Main thread only; the callbacks run inside the first
// druid's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class MagicAcorn final : public MapObject {
 public:
  static constexpr int32_t kSkyLayer = 6;
  static constexpr float kFallSpeed = 800.0f;  // pixels a second, downward
  static constexpr float kHalfGravity = 1000.0f;  // of 2000 pixels a second squared
  static constexpr float kBounce = -0.2f;  // of the segment's starting speed
  static constexpr float kShadowHeight = 50.0f;
  static constexpr uint32_t kDugCells = 1;
  static constexpr const char* kFallSound = "acorn_fall";

  // GameError for a missing picture or row.
  explicit MagicAcorn(GameObjectEditor* placementRecord);
  ~MagicAcorn() override = default;

  // The fall starts now (see the header comment).
  void StartFalling();

  void ReleaseReferences() override;
  void ApplyPlacement() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // A druid's dig.
  void OrderWork() override;

  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // The shadow's alpha factor now: 0 at 50 pixels or more above the ground, 1 on it.
  float ShadowFactor() const;

  // Fields, in order.
  Handle<Animation> acornPicture{}, shadowPicture{};
  float acornX{}, acornY{};
  float bounceStartY{};  // where the current flight segment started
  uint8_t released{};
  uint8_t falling{};
  int32_t bounces{};
  float alpha = 1.0f;    // 1; 0 once dug
  float flightTime{};    // seconds into the segment; before the fall, the release delay left
  float angle{};         // radians
  float speed{};         // pixels a second at the segment's start, downward positive; 0 at rest
  float spin{};          // radians a second
};

}  // namespace Game
