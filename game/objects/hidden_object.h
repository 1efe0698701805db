#pragma once
// Game::HiddenObject: scenery that lies on a level unseen until something reveals it (the totem in
// its radius, a druid's quest step), and then fades: the secret road to a cave, the road pieces of
// a later level, the cover over a hidden cave mouth. Neither kind takes clicks or work.
//
// - Game::HiddenPath (type id 35, layer -9; variants 0 and 10 to 13): starts invisible. Appear(d)
//   fades it in linearly over d seconds (1 s when d is not above 0); it is drawn at alpha
//   trunc(fade^4 x 255), faint for most of the fade and firm at its end. The appeared callback
//   (set by the revealer) runs once per Appear, with the path's handle, at the step the fade
//   reaches 1; a repeated Appear on a visible path runs it once more. Disappear fades it out.
// - Game::HiddenEntrance (type id 36, layer 0; variant 0): a cover that starts visible. Appear
//   fades it out over its own 6 s, whatever duration the revealer passes, and runs no callback;
//   Disappear fades it back in.
// A template of another variant has no picture and is refused at construction (the loader leaves
// it out). Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"

class QuadBatcher;

namespace Game {

class HiddenObject : public GameObject {
 public:
  static constexpr float kDefaultFade = 6.0f;  // seconds, from construction
  static constexpr float kMinimumAppear = 1.0f;

  HiddenObject() = default;
  ~HiddenObject() override = default;

  virtual void Appear(float seconds);
  virtual void Disappear() { showing = 0; }
  // The picture at full opacity, or at the fade's alpha (fade^4).
  virtual void DrawOpaque(QuadBatcher& batcher);
  virtual void DrawFaded(QuadBatcher& batcher);

  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override { DrawFaded(batcher); }

  // The alpha byte the fade draws with: trunc(fade^4 x 255).
  uint8_t FadeAlpha() const;

  // Fields, in order.
  Handle<Animation> picture{};
  uint8_t appearedPending{};
  uint8_t showing{};
  float fade{};
  float fadeDuration = kDefaultFade;
  MethodCallback onAppeared{};  // called with the piece's handle when an Appear's fade-in completes
};

class HiddenPath final : public HiddenObject {
 public:
  static constexpr int32_t kLayer = -9;
  // GameError for a variant without a road picture, or a missing picture.
  explicit HiddenPath(HiddenPathEditor* kind);
  ~HiddenPath() override = default;
};

class HiddenEntrance final : public HiddenObject {
 public:
  // GameError for a variant other than 0, or a missing picture.
  explicit HiddenEntrance(HiddenEntranceEditor* kind);
  ~HiddenEntrance() override = default;

  // The cover fades out at its own duration; no callback.
  void Appear(float /*seconds*/) override { showing = 0; }
  void Disappear() override { showing = 1; }
};

}  // namespace Game
