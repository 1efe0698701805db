#pragma once
// Game::TextObject: a plain game object that shows a text in a font at the place a named font
// template gives. The level HUD's counters show their numbers through it:
//
//   Handle<Game::TextObject> wood = Game::TextObject::Create(GetFont(...), "Level\\GUI\\WoodValue");
//   wood->TextColor = Color{255, 255, 255, 255};   // transparent until the owner sets it
//   wood->Text = WString::FromInt(120);
//   wood->RebuildText();                           // after every change of Text
//
// The template is the font placement record of that name in the editor registry, made there when
// it is missing; the object starts at its X and Y. An empty name gives no template and the object
// stays at (0, 0) until its owner moves it. RebuildText lays Text out on one line and takes the
// layout's size. Draw puts the layout at the object's (x, y), not rounded. It takes no input and
// has no update of its own.
//
// The colour member is named TextColor (Color is the colour type).

#include <cstdint>

#include "game/app/game_object.h"
#include "presentation/bitmap_font.h"
#include "presentation/formatted_text.h"
#include "runtime/color.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

class TextObject : public GameObject {
 public:
  TextObject(const WString& text, ResourceRef<BitmapFont> font, const String& templateName);
  ~TextObject() override = default;

  // With an empty text.
  static Handle<TextObject> Create(ResourceRef<BitmapFont> font, const String& templateName) {
    return ::Create<TextObject>(WString(), std::move(font), templateName);
  }
  static void Make(Handle<TextObject>& out, ResourceRef<BitmapFont> font, const String& templateName) {
    out = Create(std::move(font), templateName);
  }

  // Lays Text out again in Font and takes its size.
  void RebuildText();
  void Draw(QuadBatcher& batcher) override;

  WString Text{};
  ResourceRef<BitmapFont> Font{};
  Handle<FormattedText> Layout{};
  Color TextColor{};  // 0: transparent until the owner sets it
};

}  // namespace Game
