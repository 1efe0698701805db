#pragma once
// Game::Label: a control that shows one text in a font and a colour, sized to its text, fading in
// and out. Dialogs put labels among their children for headers, prompts and values; screens add
// them directly (the main menu's greeting).
//
//   Handle<Game::Label> hello = Game::Label::Create(u"Hello", Color{0, 0, 0, 255});  // default font
//   hello->SetText(u"Hello Ann", -1);        // one line; the label takes the text's size
//   hello->x = NearestPixel((1024.0f - hello->width) * 0.5f);  // centring is the caller's
//   hello->TextShown = 0;                    // fades out over FadeTime seconds
//
// The label's size is always its laid-out text's Width x Height (an empty text: 0 wide, one line
// high); SetText never moves it. While TextShown is set Alpha rises by dt / FadeTime, else it
// falls, within 0..1; a FadeTime of 0 or less shows or hides at once. Alpha multiplies the
// colour's own alpha when the text is drawn, at the label's position truncated to whole pixels.
// Children draw below the text. A label takes no input of its own (acceptsInput stays clear), so
// a screen never hits it; inside a control it is routed to like any child and ignores the events.
//
// The default font is the game's (Game::Game::defaultFont); without a game object a label has no
// font and lays out no glyphs. The colour member is named TextColor (Color is the colour type).

#include <cstdint>
#include <utility>

#include "game/gui/control.h"
#include "presentation/bitmap_font.h"
#include "presentation/formatted_text.h"
#include "runtime/color.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

class Label : public Control {
 public:
  Label(const WString& text, ResourceRef<BitmapFont> font, Color colour);
  // In the game's default font.
  Label(const WString& text, Color colour);
  ~Label() override = default;

  // In the game's default font.
  static Handle<Label> Create(const WString& text, Color colour) { return ::Create<Label>(text, colour); }
  static Handle<Label> CreateWithFont(const WString& text, ResourceRef<BitmapFont> font, Color colour) {
    return ::Create<Label>(text, std::move(font), colour);
  }
  static Handle<Label> CreateEmpty(ResourceRef<BitmapFont> font, Color colour) {
    return ::Create<Label>(WString(), std::move(font), colour);
  }
  // In the game's default font, opaque black.
  static Handle<Label> MakeFromWideText(const char16_t* text) { return ::Create<Label>(WString(text), kBlack); }
  static Handle<Label> CreateFromWideText(const char16_t* text) { return MakeFromWideText(text); }

  // Replaces the text: one line when maximumWidth is below 1, else wrapped at that width, left
  // aligned. The label takes the new layout's size; its position stays.
  void SetText(const WString& text, int32_t maximumWidth);
  // As SetText, kept to at most maximumLines lines: a longer text is cut after the last word that
  // fits with "..." ending the last line (within a word only when the line holds a single one);
  // no lines left: the empty text.
  void SetTextWithin(const WString& text, int32_t maximumWidth, int32_t maximumLines);

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  static constexpr Color kBlack{0, 0, 0, 255};

  Handle<FormattedText> Layout{};
  ResourceRef<BitmapFont> Font{};
  Color TextColor{};
  uint8_t TextShown = 1;  // fades in while set, out while clear
  float Alpha = 1.0f;     // 0..1
  float FadeTime = 1.0f;  // seconds for a whole fade
  WString Text{};

 private:
  void Init(const WString& text, ResourceRef<BitmapFont> font, Color colour);
};

}  // namespace Game
