#pragma once
// Game::MagicSign: a glowing rune on the ground of a power-crystal level (type id 113): the druid
// sign (template variant 0, green at alpha 127), which flashes each time a crystal is set into a
// column, or Loki's sign (variant 1, red at 255), which Loki's end scene flashes. Another variant
// has no picture and is refused (GameError; the loader leaves the sign out with its line).
//
// A flash (Flash) lasts pi seconds: the sign's visibility rises at 1 a second while its pulse runs
// sin(phase) from 0 up to 1 and back; then the flag clears, the phase goes back to 0 and the sign
// fades out at 1 a second. The drawn alpha is (sin(phase) + 1) / 2 x visibility of the tint's
// alpha, added onto what lies under it (the additive material, the one it found put back): the
// fade out starts from the value the flash ended on, and the sign never shows brighter than its
// tint. A new flash while one runs restarts the time, not the pulse. It takes no clicks and draws
// under the objects of layer 0 and up (layer -2).
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/color.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class MagicSign final : public GameObject {
 public:
  static constexpr int32_t kDruidSign = 0;
  static constexpr int32_t kLokiSign = 1;
  static constexpr int32_t kLayer = -2;
  static constexpr float kFlashSeconds = 3.14159f;

  // The picture and tint of the template's variant; GameError for another variant or a missing
  // picture.
  explicit MagicSign(MagicSignEditor* signTemplate);
  ~MagicSign() override = default;

  // A flash of pi seconds (see the header comment).
  void Flash();
  // The template's variant: kDruidSign, kLokiSign.
  int32_t Kind() const;

  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;

  // The alpha the sign draws with now.
  uint8_t Alpha() const;

  // Fields, in order.
  Handle<Animation> picture{};
  Color colour{};
  uint8_t shown{};
  float visibility{};  // 0..1
  float showTimer{};   // seconds of the flash left
  float pulsePhase{};  // seconds since the flash started
};

}  // namespace Game
