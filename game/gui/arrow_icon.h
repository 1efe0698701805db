#pragma once
// Game::ArrowIcon: the tutorial's bobbing arrow, pointing at a place for a few seconds.
//
//   arrow->ShowAt({420, 300}, 0.5f);   // ignored while the arrow is still busy with a point
//
// Asked to show, it waits its delay, fades in at 3 per second, stays until 3 s after the fade-in
// began, fades out at 3 per second and goes idle; an idle arrow fades at 4 per second. It bobs 10
// pixels up and down at 3 radians per second, counted from the fade-in. Once all the goals of the
// current level are met it goes idle at once. Drawn on layer 501 (over the level, under pop-ups);
// never hit.

#include <cstdint>

#include "game/app/game_object.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

namespace Game {

inline constexpr const char* kTutorialArrowImage = "data\\images\\gui\\tutorial\\arrow";

class ArrowIcon final : public GameObject {
 public:
  static constexpr int32_t kLayer = 501;
  static constexpr float kShownTime = 3.0f;  // seconds from the fade-in to the fade-out
  static constexpr float kFadeRate = 3.0f;   // per second, while active
  static constexpr float kIdleFadeRate = 4.0f;
  static constexpr float kBob = 10.0f;      // pixels
  static constexpr float kBobRate = 3.0f;   // radians per second

  // GameError when the arrow's picture is not registered.
  ArrowIcon();
  ~ArrowIcon() override = default;

  static Handle<ArrowIcon> Create() { return ::Create<ArrowIcon>(); }

  // Points at p after `delay` seconds; nothing while active.
  void ShowAt(const Point& p, float delay);

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  Handle<Animation> Picture{};
  uint8_t Active{};
  float Alpha{};
  float Delay{};
  float Elapsed{};  // seconds since the fade-in began
};

}  // namespace Game
