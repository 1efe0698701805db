#pragma once
// Game::Wisps: a group of five will-o'-the-wisps (type id 43, "Objects\Particles\Decoration\Wisps")
// circling the totem whose turn in the chain comes next; Game::Wisp: one of its lights (layer 35).
//
// - The group is its own template (hot spot 0.5, 0.5), 100 x 100; its totem moves it onto itself
//   every step (its rectangle, the placement point, the totem's hot spot and depth, the totem
//   picture as `mask`, the kind record's "FirstPoint" and "SecondPoint"). `shown` fades it in
//   over 3 s, its clearing out over 1 s. A group a layout places on its own stands at its
//   placement point and is shown from the start (no totem's turn ever comes to it).
// - A wisp circles on an ellipse half as high as wide whose radius shrinks from 30 to 10 pixels,
//   drifting from `secondX` to `firstX` and rising from 30 below to 50 above the hot spot over a
//   20-second cycle (`phase`, seconds, advanced at `speed`, 1.5 to 2.5; negative for about half
//   of them, which run the cycle the other way with their trail on the other side). On the far
//   half of its round (above its centre) it hides where the mask covers it: it is behind the
//   totem. It fades in and out at 10 per second as it comes and goes, eases in and out over the
//   first and last second of each cycle, and trails ten fainter images 0.1 s apart. Nothing is
//   drawn while `phase` is below 0 (a backward wisp after some 400 s) or the group is unseen.
//
// The group puts its wisps on its screen and takes them off with it. Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Wisp;

class Wisps final : public GameObject {
 public:
  static constexpr int32_t kLights = 5;
  static constexpr float kSide = 100.0f;
  static constexpr float kFadeIn = 3.0f;  // seconds to full

  Wisps() { Init(); }
  ~Wisps() override = default;

  // Its own template (hot spot in the middle), 100 x 100 at (0, 0), its five lights. GameError for
  // a missing wisp picture.
  void Init();

  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  void ApplyPlacement() override;

  // Fields, in order.
  WispsEditor ownTemplate{};  // its own template: it answers the type id 43
  Handle<Animation> mask{};
  int32_t firstX{};
  int32_t secondX{};
  Array<Handle<Wisp>> lights{};
  uint8_t shown{};
  float opacity{};
};

class Wisp final : public GameObject {
 public:
  static constexpr const char* kPicture = "data\\images\\particles\\Wisps\\wisp";
  static constexpr int32_t kLayer = 35;
  static constexpr float kCycle = 20.0f;  // seconds of phase
  static constexpr int32_t kTrail = 10;

  // Where a wisp is at a time offset, and whether it is in front of the mask.
  struct Spot {
    Point at{};
    bool visible = true;
  };

  // GameError for a missing picture.
  explicit Wisp(const Wisps& group);
  ~Wisp() override = default;

  static Handle<Wisp> Create(const Wisps& group) { return ::Create<Wisp>(group); }

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Copies the group's position, hot spot, opacity, mask and drift.
  void SyncWithGroup(const Wisps& group);
  Spot PositionAt(float offset) const;

  // Fields, in order.
  Handle<Animation> picture{};
  Handle<Animation> mask{};
  float phase{};
  float speed{};
  float groupX{}, groupY{};
  float hotSpotX{}, hotSpotY{};
  float opacity{};
  int32_t firstX{}, secondX{};
  float fade{};
  uint8_t visible{};
};

}  // namespace Game
