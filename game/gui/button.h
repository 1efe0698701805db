#pragma once
// Game::Button: the toolkit's push button. A control drawn from up to four state pictures of a
// template folder, with an optional centred caption, a click sound and three callbacks (click,
// pointer enter, pointer leave). Every dialog, menu and panel builds its buttons from it:
//
//   Handle<Game::Button> ok = Game::CreateDialogButton();        // "data\images\gui\dialog_button"
//   ok->Caption = gGame->stringsInfo.GetText("button ok");
//   ok->OnClick = MethodCallback::Bind(selfIndex, &MyDialog::OnOk);  // void OnOk(Handle<Button>)
//   ok->SetPosition({40, 140});
//   Children.Add(ok);
//
// Template. The sprite animations <folder>\normal, \over, \pressed and \innactive (spelled so) are
// looked up among the registered ones (nothing is loaded); a missing one stands in by "normal", a
// missing "normal" throws GameError. The button takes the normal picture's bounding box as its
// rectangle, and its pictures are drawn so that the box lands on the button's x and y. The folder
// "data\images\gui\large_menu_button" (or extra_large_menu_button), compared byte for byte, gives
// the menu caption: "Data\Fonts\myriadpro24regular05.font" in (78, 31, 3), 5 pixels above centre.
// Other buttons caption in the game's default font in opaque black.
//
// Clicks. A press of an enabled button holds it down (Pressed) and plays "button_click"; while it
// holds the press, moving out lets it up and moving back presses it again; a release inside calls
// OnClick with the button's handle. So a click is a press and a release inside the rectangle
// (x <= px < x + width, y <= py < y + height, in the parent's frame). A toggle latches (Toggled)
// on a click and unlatches on the next click inside; a latched toggle stays down. A disabled
// button ignores presses, moves and releases, never sounds and never calls OnClick; its update
// clears acceptsInput (a screen no longer hits it) and it shows its "innactive" picture, or the
// normal one tinted grey. Enter and leave always run, disabled or not. Buttons never take the
// keyboard focus, and a button passes nothing to children of its own.
//
// Drawing: the normal layer, then the over picture faded in by OverFade and the pressed one by
// PressFade (each moving at 6 per second, so a fade takes 1/6 s). The caption is centred in the
// rectangle, moved by CaptionOffsetX/Y: embossed in CaptionColor on the normal layer, in the
// batcher's vertical gradient (99, 24, 17)-(239, 31, 31) on the over layer and (152, 40, 26)-
// (228, 33, 29) on the pressed one, embossed grey (90, 90, 90) on the inactive picture. A button
// made without a template fills its rectangle (light grey, grey outline) instead of pictures.
// Last come the extra caption lines (Texts, a shop button's price and name), drawn at the button's
// (x, y) and stepped only while the button is enabled.

#include <cstdint>

#include "game/gui/control.h"
#include "game/gui/text_info.h"
#include "presentation/animation_player.h"
#include "presentation/bitmap_font.h"
#include "presentation/formatted_text.h"
#include "presentation/game_sound.h"
#include "runtime/array.h"
#include "runtime/color.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

inline constexpr const char* kDialogButtonFolder = "data\\images\\gui\\dialog_button";
inline constexpr const char* kLargeMenuButtonFolder = "data\\images\\gui\\large_menu_button";
inline constexpr const char* kExtraLargeMenuButtonFolder = "data\\images\\gui\\extra_large_menu_button";
inline constexpr const char* kMenuCaptionFont = "Data\\Fonts\\myriadpro24regular05.font";
inline constexpr Color kMenuCaptionColor{78, 31, 3, 255};

class Button : public Control {
 public:
  // Without pictures: 100 x 100 at (0, 0), drawn as a plain rectangle.
  Button();
  // From a template folder (see the header comment); GameError without its "normal" picture.
  // With flipX set every picture is drawn mirrored left to right.
  Button(const String& folder, uint8_t toggle, uint8_t flipX);
  ~Button() override = default;

  static Handle<Button> Create() { return ::Create<Button>(); }
  static Handle<Button> MakeFromTemplate(const String& folder) { return ::Create<Button>(folder, 0, 0); }
  static Handle<Button> CreateFromTemplate(const char* folder) { return MakeFromTemplate(String(folder)); }

  void OnPress(const Point& p, int32_t button) override;
  void OnMove(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // The layers of Draw, each a picture and its caption.
  virtual void DrawNormal(QuadBatcher& batcher);
  virtual void DrawOver(QuadBatcher& batcher);
  virtual void DrawPressed(QuadBatcher& batcher);
  virtual void DrawInactive(QuadBatcher& batcher);

  // Where the pictures' origin goes: the normal picture's box lands on (x, y).
  Point PictureOrigin() const;

  MethodCallback OnClick{};  // called with the button's handle on a click
  MethodCallback OnEnter{};
  MethodCallback OnLeave{};
  int32_t Pressed{};  // 1 while held down inside (or latched, for a toggle)
  Handle<Animation> NormalImage{};
  Handle<Animation> PressedImage{};
  Handle<Animation> OverImage{};
  Handle<Animation> InactiveImage{};
  Color CaptionColor{0, 0, 0, 255};
  ResourceRef<BitmapFont> Font{};
  ResourceRef<SoundEffect> ClickSound{};  // "button_click"
  Array<Handle<TextInfo>> Texts{};        // extra caption lines, drawn at (x, y)
  WString Caption{};                      // owners write it directly
  uint8_t IsToggle{};
  uint8_t Toggled{};
  uint8_t Enabled = 1;
  float OverFade{};   // 0..1
  float PressFade{};  // 0..1
  int32_t CaptionOffsetX{};
  int32_t CaptionOffsetY{};

 private:
  void InitCommon();
  bool Inside(const Point& p) { return GameObject::ContainsPoint(p); }
  bool Latched() const { return IsToggle && Toggled; }
  // The caption laid out in Font (kept while neither changes); empty without a caption.
  Handle<FormattedText> CaptionLayout();
  void DrawCaption(QuadBatcher& batcher, Color colour, uint8_t embossed, int32_t gradientMode, Color from, Color to);

  Handle<FormattedText> captionLayout_{};
  WString captionLaidOut_{};  // the text captionLayout_ holds
};

// The standard dialog button: a Button from "data\images\gui\dialog_button" without caption or
// click, at (0, 0).
Handle<Button> CreateDialogButton();
// The menu screens' button: a Button from "data\images\gui\large_menu_button".
Handle<Button> CreateLargeMenuButton();
// The level-completed dialog's big button: a Button from "data\images\gui\extra_large_menu_button".
Handle<Button> CreateExtraLargeMenuButton();

}  // namespace Game
