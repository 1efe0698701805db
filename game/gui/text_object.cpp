/*
 * Lays out a text, takes the layout's size as the object's own and draws it from a position first
 * read from a font template.
 */
#include "game/gui/text_object.h"

#include <utility>

#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"

namespace Game {

TextObject::TextObject(const WString& text, ResourceRef<BitmapFont> font, const String& templateName) {
  placement = GetOrCreateEditor<FontEditor>(templateName);
  if (placement) {
    x = static_cast<float>(placement->X);
    y = static_cast<float>(placement->Y);
  }
  Font = std::move(font);
  Text = text;
  RebuildText();
}

void TextObject::RebuildText() {
  // Draw shows this stored layout, so a changed Text or Font stays unseen until this runs.
  Layout = FormattedText::Create(Text, Font);
  width = static_cast<float>(Layout->Width);
  height = static_cast<float>(Layout->Height);
}

void TextObject::Draw(QuadBatcher& batcher) { batcher.DrawTextLayout(Layout, x, y, TextColor); }

}  // namespace Game
