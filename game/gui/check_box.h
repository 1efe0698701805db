#pragma once
// Game::CheckBox: a box with a caption to its right that flips between checked and unchecked on
// each click. The options dialog (full screen, tips), the mode dialog and the tutorial's
// "disable tips" box use it.
//
//   Handle<Game::CheckBox> box = Game::CheckBox::Create(0, gGame->stringsInfo.GetText("options fullscreen"));
//   box->OnToggled = MethodCallback::Bind(selfIndex, &OptionsDialog::OnFullScreenToggled);  // (Handle<CheckBox>)
//   box->SetPosition({45, 200});
//   Children.Add(box);
//
// Template. The sprite animations <folder>\normal, \over and \checked are looked up among the
// registered ones; a missing "over" or "checked" stands in by "normal", a missing "normal" throws
// GameError. The box takes the normal picture's bounding box as its rectangle (and draws its
// pictures at its own x and y); a caption made with the box widens it by the caption's width in
// the game's default font plus Gap.
//
// Clicks. A press of an enabled box holds it (Held) and plays "button_click"; the release that
// follows flips Checked wherever the pointer is then. Becoming checked calls OnChecked, then every
// change calls OnToggled, each with the box's handle. A disabled box ignores presses, releases and
// the pointer, does not animate and draws its normal picture grey, without highlight or check
// mark, its caption grey. Owners read and write Checked and Enabled directly (no callback runs).
//
// Drawing: the normal picture, the over picture faded in by OverFade (6 per second while hovered
// or held), the checked picture centred on the normal one faded in by CheckFade (10 per second
// while checked), then the caption in black, Gap to the right of the normal picture and centred on
// the box's height, all at whole pixels (an exact half going down).

#include <cstdint>

#include "game/gui/control.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

inline constexpr const char* kBigCheckBoxFolder = "data\\images\\gui\\checkBox\\big";
inline constexpr const char* kSmallCheckBoxFolder = "data\\images\\gui\\checkbox\\small";

class CheckBox final : public Control {
 public:
  static constexpr float kDefaultGap = 4.0f;

  // Unchecked, without a caption.
  explicit CheckBox(const String& folder);
  // Checked or not, with a caption `gap` pixels right of the box (the width grows by both).
  CheckBox(const String& folder, uint8_t checked, const WString& caption, float gap);
  ~CheckBox() override = default;

  // The options dialog's box: "data\images\gui\checkBox\big" with a caption, 4 pixels apart.
  static Handle<CheckBox> Create(uint8_t checked, const WString& caption) {
    return ::Create<CheckBox>(String(kBigCheckBoxFolder), checked, caption, kDefaultGap);
  }
  // The tutorial's small box: "data\images\gui\checkbox\small", unchecked, no caption.
  static Handle<CheckBox> MakeSmall() { return ::Create<CheckBox>(String(kSmallCheckBoxFolder)); }
  static Handle<CheckBox> CreateSmall() { return MakeSmall(); }

  // Replaces the caption; the width changes by the difference of the two captions' widths.
  void SetText(const WString& text);

  void OnPress(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  Handle<Animation> NormalImage{};
  Handle<Animation> OverImage{};
  Handle<Animation> CheckedImage{};
  uint8_t Enabled = 1;
  uint8_t Checked{};
  uint8_t Held{};  // between a press and its release
  float Gap = kDefaultGap;
  WString Caption{};
  MethodCallback OnChecked{};  // (Handle<CheckBox>) when it becomes checked
  MethodCallback OnToggled{};  // (Handle<CheckBox>) on every change, after OnChecked
  float OverFade{};            // 0..1
  float CheckFade{};           // 0..1
  ResourceRef<SoundEffect> ClickSound{};  // "button_click"

 private:
  void InitFromTemplate(const String& folder);
};

}  // namespace Game
