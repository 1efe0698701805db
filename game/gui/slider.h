#pragma once
// Game::Slider: a horizontal track with a fill and an indicator that sets a value from 0 to 1
// where it is pressed and dragged; the options dialog's two volume sliders.
//
//   Handle<Game::Slider> music = Game::Slider::Create(player.MusicVolume);  // "data\images\gui\slider"
//   music->OnChange = MethodCallback::Bind(selfIndex, &OptionsDialog::OnMusicVolumeChanged);  // (Handle<Slider>)
//   music->SetPosition({300, 110});
//   Children.Add(music);
//
// Pictures of the template folder: "slider_begin" and "slider_end" (the track's caps),
// "slider_empty" (the track), "slider_full" (the fill, cut at the value), "indicator" and
// "indicator_over" (the knob and its highlight); a missing one throws GameError. The slider is as
// wide as the three track pieces and as high as the indicator. Sizes are those of each picture's
// bounding box.
//
// Value from a point p in the parent's frame, bL = x + begin width: (p.x - bL) / full width,
// clamped to 0..1, and 0 when the fill has no width. A press sets the value from its point, calls
// OnChange and plays "button_click"; every move while the slider holds the press does the same
// without the sound, also when the value does not change and wherever the pointer is. The pointer
// over the slider fades the indicator's highlight in at 6 per second.
//
// A start value outside 0..1 (or not a number) becomes 0. Owners read Value (and may write it).

#include <cstdint>

#include "game/gui/control.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

inline constexpr const char* kSliderFolder = "data\\images\\gui\\slider";

class Slider final : public Control {
 public:
  Slider(float value, const String& folder);
  ~Slider() override = default;

  // The options dialog's slider, from "data\images\gui\slider".
  static Handle<Slider> Create(float value) { return ::Create<Slider>(value, String(kSliderFolder)); }

  // The value a press or drag at p (parent's frame) sets.
  float ValueAt(const Point& p) const;

  void OnPress(const Point& p, int32_t button) override;
  void OnMove(const Point& p, int32_t button) override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  Handle<Animation> BeginImage{};
  Handle<Animation> EndImage{};
  Handle<Animation> EmptyImage{};
  Handle<Animation> FullImage{};
  Handle<Animation> Indicator{};
  Handle<Animation> IndicatorOver{};
  float Value{};                    // 0..1
  uint8_t PointerOverIndicator{};   // the pointer is over the slider (all of it)
  float OverFade{};                 // 0..1
  MethodCallback OnChange{};        // (Handle<Slider>) at every press and drag step
  ResourceRef<SoundEffect> ClickSound{};  // "button_click"

 private:
  void SetFromPoint(const Point& p);
  void DrawFill(QuadBatcher& batcher, float left, float top);
};

}  // namespace Game
