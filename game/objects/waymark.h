#pragma once
// Game::Waymark: a waymark stone with an inscription (type id 42; templates "Objects\waymark_0" to
// "_2"). The player sends a worker to it once ("action" for the row's time); when the work is done
// the stone is read: its inscription pops up beside it for 3 s, its hover panel shows the
// inscription from then on, and it counts once for the goal "find right path goal info" (kind 64),
// unless its placement says "decor".
//
//   variant  stone picture                              inscription       title
//   0        data\images\objects\Waymarks\waymark_0     "waymark_0_text"  "waymark_0"
//   1        ...\waymark_1                              "waymark_1_text"  "waymark_1"
//   2        ...\waymark_2                              "waymark_2_text"  "waymark_2"
//
// - Idle: clickable, its hover panel the row's costs; the ring green while its workers can reach
//   it, red otherwise.
// - Ordered: a right click withdraws the work (the costs come back).
// - Read (from the worker's start on): presses do nothing; from the end on the hover panel shows
//   the inscription, green (74, 141, 61), wrapped at 150 pixels and justified.
// Presses in demolition mode do nothing. A key without a text shows as itself (text lookup). Another
// variant, or a missing stone picture, leaves the stone undrawn (one log line); it is read all the
// same.
//
// GameError for a missing row (the loader leaves it out). Main thread only; the callbacks run
// inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class Waymark final : public MapObject {
 public:
  static constexpr float kFirstShowSeconds = 3.0f;
  static constexpr int32_t kWrapWidth = 150;
  static constexpr float kTextTop = 6.0f;  // the inscription's margin above its first line
  static constexpr Color kTextColour{74, 141, 61, 255};

  explicit Waymark(WaymarkEditor* waymarkTemplate);
  ~Waymark() override = default;

  void Init(WaymarkEditor* waymarkTemplate);

  // Nothing once its reading has begun, nor in demolition mode; else the map object's.
  void OnPress(const Point& p, int32_t button) override;
  // The map object's step, then the ring: green while reachable, red otherwise.
  void Update(float dt) override;
  void ApplyPlacement() override;
  // The stone at the placement point; nothing without a picture.
  void Draw(QuadBatcher& batcher) override;
  void ReleaseReferences() override;
  void OrderWork() override;
  // Before it is read, the map object's panels; after, the inscription (see the header).
  void FillResourcePanel(const WString& profitTitle, const WString& costTitle) override;
  void ShowHintPanel(float time) override;

  void OnActivationStarted(Handle<Task> step);
  void OnActivationProgress(Handle<Task> step);
  void OnActivated(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> stoneImage{};
  String textKey{};
  uint8_t firstShow = 1;  // the next panel is the timed one of the reading
  float activation{};     // 0 until read, then the work's fraction, 1 when read
};

}  // namespace Game
