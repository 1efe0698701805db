#pragma once
// Game::TextBox: a one-line text entry in a framed field, with a caret and a selection; the
// new-profile dialog asks for the player's name in it.
//
//   Handle<Game::TextBox> name = Game::TextBox::Create();
//   name->KeyCallback = KeyCallback::Bind(selfIndex, &NewPlayerDialog::OnNameKey);  // Enter, Escape...
//   name->SetPosition({75, 90});
//   name->width = 350;
//   name->height = 40;
//   Children.Add(name);
//   ... name->GetText() ...
//
// Positions (Anchor, Caret) lie between code units, 0..length. The selection runs from the
// anchor, its fixed end and where typing goes in, to the caret, its moving end; it covers the
// units min(Anchor, Caret) to max(Anchor, Caret) - 1, and SelectionLength is Caret - Anchor.
//
// It edits while it is the game's focused object (a press gives it the focus: it takes the focus,
// and the new-profile dialog hands it over as well). Typed characters are taken only when they
// are ASCII letters, digits, '_' or the blank: one replaces the selection, then goes in at the
// anchor while the text is shorter than MaximumLength (16), or is dropped without a sign. Nothing
// is trimmed: leading and repeated blanks stay. Keys (Shift and Ctrl as the game's key table holds
// them):
// - Backspace (8) and Delete (46), on a text that is not empty: remove the selection, or else the
//   unit before (Backspace) or at (Delete) the anchor; the text is set again either way, also when
//   nothing was removed (at the start, at the end).
// - Home (36), End (35), Left (37), Right (39) move the caret: by one unit, with Ctrl to the start
//   of the previous or next word; with Shift the anchor stays and the selection grows or shrinks,
//   without it the selection collapses at the new caret.
// - Every key, these included, then goes to KeyCallback, so the owner sees Enter and Escape; the
//   box itself changes nothing for them.
// The pointer: a press puts anchor and caret at the nearest place between two glyphs (by the
// glyphs' centres), a move with the button held moves the caret, a double click selects the word
// at the caret up to the unit before the next word (to the end on the last word). Word starts are
// letters or digits after a blank of the character-class table; other characters neither end nor
// start a word.
//
// Every setting of the text (SetText and each edit) rebuilds its layout (the game's default font,
// one line) and runs the change callback; SetText keeps the anchor and caret, within the new text.
//
// Draw, without clipping: the frame of the three "text_box" pictures of "data\images\gui\textbox"
// over the box, the text centred in it, scrolled sideways to keep the caret within the box, its
// selected glyphs white on a black bar and the others black, and, while the box has the focus, a
// 2-pixel caret as high as the default font's line that pulses every 2 pi / 5 seconds from full
// black after each edit, editing key or press. A missing frame picture throws GameError from the
// constructor.

#include <cstdint>

#include "game/gui/control.h"
#include "game/gui/list_view.h"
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

  // Replaces the text, keeping the anchor and the caret where the new text has room for them (each
  // is cut to its length); rebuilds the layout and runs the change callback.
  void SetText(const WString& text);
  WString GetText() const { return Text; }
  // Whether a typed unit may go into the text.
  static bool IsAccepted(int32_t unit);

  void OnPress(const Point& p, int32_t button) override;
  void OnMove(const Point& p, int32_t button) override;
  void OnDoubleClick(const Point& p) override;
  void OnChar(int32_t code, int32_t flags) override;
  void OnKeyDown(int32_t key, int32_t flags) override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Removes the selected units, if any, and collapses the selection at its start. The layout is
  // not rebuilt (the caller sets the text).
  void DeleteSelection();
  // The x of the place before unit `index`, from the text's origin, with the scroll: the end of
  // the last glyph for an index at or past the end.
  int32_t CaretX(int32_t index) const;
  // The place nearest to px (in the parent's frame) by the glyphs' centres; 0 for an empty text.
  int32_t IndexAtX(float px) const;
  // The first letter or digit after a blank from `position` on; the length when there is none.
  int32_t NextWordStart(int32_t position) const;
  // Back from `position` to just after the first blank met once a word was entered (a letter or
  // digit, or anything but a blank when starting at the end); 0 when the start is reached.
  int32_t PrevWordStart(int32_t position) const;

  int32_t MaximumLength = kMaximumLength;
  MethodCallback ChangeCallback{};  // called with the box's handle when the text is set
  Handle<FormattedText> Layout{};
  float BlinkTime{};          // seconds since the last edit, editing key or press
  int32_t Anchor{};           // the selection's fixed end and where typing goes in
  int32_t Scroll{};           // pixels added to the centred text's x; 0 while the text fits
  int32_t SelectionLength{};  // Caret - Anchor
  int32_t Caret{};            // the selection's moving end, where the caret is drawn
  WString Text{};
  FieldFrame Frame{};

 private:
  bool IsFocused() const;
  // The text's offset from the box's corner that centres it, in whole pixels (halves down).
  int32_t CentringX() const;
  int32_t CentringY() const;
  // Collapses the selection at the caret.
  void Collapse() {
    Anchor = Caret;
    SelectionLength = 0;
  }
};

}  // namespace Game
