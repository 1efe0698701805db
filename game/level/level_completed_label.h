#pragma once
// Game::LevelCompletedLabel: the big title of a won level, the text "level completed label" in
// Data\Fonts\cooper46bold.font on one line, centred on the 1024 x 768 screen. Its letters drop in
// from above, each from its own height (the text's height plus 100 to 220 pixels, in steps of 10,
// above its place), fall under a gravity of 2500 pixels per second squared and bounce on the line
// three times (750, 375 and 187.5 pixels per second) before they rest. It fades in at 2 per second
// while `shown` is set and out at 2 per second once it is cleared; while fully transparent the
// letters stand still.
//
//   Handle<Game::LevelCompletedLabel> label = Game::LevelCompletedLabel::Create();
//   screen->AddObject(label);  label->shown = true;   // ...  label->shown = false;
//
// Layer 520. A missing font throws GameError while it is made. Main thread only.

#include "game/app/game_object.h"
#include "game/effects/particle_bounce.h"
#include "presentation/formatted_text.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class LevelCompletedLabel final : public GameObject {
 public:
  static constexpr int32_t kLayer = 520;
  static constexpr float kGravity = 2500.0f;  // pixels per second squared
  static constexpr float kFadeRate = 2.0f;    // opacity per second

  LevelCompletedLabel() { Init(); }
  ~LevelCompletedLabel() override = default;

  static Handle<LevelCompletedLabel> Create() { return ::Create<LevelCompletedLabel>(); }
  // The construction step: the text laid out and centred, one raised letter per glyph.
  void Init();

  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  void ReleaseReferences() override { text = nullptr; }

  // Fields, in order.
  Handle<FormattedText> text{};
  Array<Particle> letters{};  // the bounce of glyph item i; x is the label's, y the glyph's line
  bool shown{};
  float alpha{};  // 0..1
};

}  // namespace Game
