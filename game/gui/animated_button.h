#pragma once
// Game::AnimatedButton: a button that pops in and out, growing from nothing and turning upright
// about its centre. The pause menu's large buttons use it, each starting a little later:
//
//   Handle<Game::AnimatedButton> resume = Game::AnimatedButton::Create();  // large_menu_button
//   resume->Delay = resume->DelayCap = 0.1f;   // waits Delay / 3 seconds
//   resume->Appearing = 1;                     // pops in over 1/3 s; cleared, pops out again
//
// Each update steps the button, then either counts the delay down by 3 per second (within
// 0..DelayCap; Progress keeps still in that step) or, once the delay is 0, moves Progress by 3 per
// second toward 1 while Appearing, else toward 0. Drawn at Progress p, the button is scaled by
// ScaleCurve(p) (0 at 0, 1.1 at 0.75, 1 at 1) and turned by AngleCurve(p) radians (-0.1 at 0, 0
// at 1), both sine ease-in-out, about the centre of its rectangle; at Progress 0 nothing is drawn,
// yet presses routed to it still count.

#include <cstdint>

#include "game/gui/button.h"
#include "runtime/curves.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

class AnimatedButton : public Button {
 public:
  static constexpr float kRate = 3.0f;  // per second, for the delay and the progress

  explicit AnimatedButton(const String& folder);
  ~AnimatedButton() override = default;

  // The pause menu's: from "data\images\gui\large_menu_button".
  static Handle<AnimatedButton> Create() { return ::Create<AnimatedButton>(String(kLargeMenuButtonFolder)); }

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  KeyframeCurve ScaleCurve{kEaseSineInOut};
  KeyframeCurve AngleCurve{kEaseSineInOut};  // radians
  uint8_t Appearing{};  // set: appear; clear: disappear
  float DelayCap{};     // the largest value Delay keeps
  float Delay{};        // while not 0 the appearance waits
  float Progress{};     // 0..1 along both curves
};

}  // namespace Game
