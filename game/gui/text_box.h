#pragma once
// Game::TextBox: a one-line text entry in a framed field; the new-profile dialog asks for the
// player's name in it.
//
//   Handle<Game::TextBox> name = Game::TextBox::Create();
//   name->KeyCallback = KeyCallback::Bind(selfIndex, &NewPlayerDialog::OnNameKey);  // Enter, Escape...
//   name->SetPosition({75, 90});
//   name->width = 350;
//   name->height = 40;
//   Children.Add(name);
//   ... name->GetText() ...
//
// It edits while it is the game's focused object (a press gives it the focus: it takes the focus,
// and the new-profile dialog hands it over as well). Typed characters are taken only when they
// are ASCII letters, digits, '_' or the blank, and only while the text is shorter than
// MaximumLength (16); they go in at the anchor, which moves past them. Nothing is trimmed: leading
// and repeated blanks stay. Keys: Backspace (8) removes the unit before the anchor, Delete (46)
// the one at it; Home, End, Left and Right move the caret, the anchor following it. Every key, these
// included, then goes to KeyCallback, so the owner sees Enter and Escape; the box itself changes
// nothing for them. Every change of the text rebuilds its layout (the game's default font, one
// line) and runs the change callback.
//
// Draw: the field (a plain framed rectangle for now), the text centred in it and scrolled sideways
// to keep the caret in view, and, while the box has the focus, a 2-pixel caret as high as the
// default font's line that pulses every 2 pi / 5 seconds from full black after each edit.
//
// Still to come: selecting with Shift, the pointer and a double click, word moves with Ctrl.

#include <cstdint>
#include <string_view>

#include "game/gui/control.h"
#include "presentation/formatted_text.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/string.h"

namespace Game {

class TextBox : public Control {
 public:
  static constexpr int32_t kMaximumLength = 16;

  // 100 x 100 at (0, 0), empty.
  TextBox();
  ~TextBox() override = default;

  static Handle<TextBox> Create() { return ::Create<TextBox>(); }

  // Replaces the text (the anchor and caret stay), rebuilds the layout, runs the change callback.
  void SetText(const WString& text);
  WString GetText() const { return Text; }
  // Whether a typed unit may go into the text.
  static bool IsAccepted(int32_t unit);

  void OnChar(int32_t code, int32_t flags) override;
  void OnKeyDown(int32_t key, int32_t flags) override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // The x of the place before unit `index`, from the text's origin, with the scroll.
  int32_t CaretX(int32_t index) const;

  int32_t MaximumLength = kMaximumLength;
  MethodCallback ChangeCallback{};  // called with the box's handle when the text is set
  Handle<FormattedText> Layout{};
  float BlinkTime{};        // seconds since the last edit, key or press
  int32_t Anchor{};         // the selection's fixed end and where typing goes in
  int32_t Scroll{};         // pixels added to the text's x (0 or below)
  int32_t SelectionLength{};  // Caret - Anchor: 0 until selections come
  int32_t Caret{};          // the selection's moving end, where the caret is drawn
  WString Text{};

 private:
  bool IsFocused() const;
  // The text with `count` units at `at` replaced by `insert`, set.
  void Edit(int32_t at, int32_t count, std::u16string_view insert);
};

}  // namespace Game
