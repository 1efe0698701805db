#pragma once
// Game::ListView: a vertical list of one-line text items in a framed field, with one selected item
// and a smooth scroll; the profiles dialog lists the players' names in it. Game::FieldFrame: the
// nine-piece frame of the entry fields, which the list and the text box draw.
//
//   Handle<Game::ListView> list = Game::ListView::Create();
//   list->SelectionCallback = MethodCallback::Bind(selfIndex, &PlayerDialog::OnListSelection);
//   list->KeyCallback = KeyCallback::Bind(selfIndex, &PlayerDialog::HandleKey);
//   list->SetPosition({52, 80});
//   Children.Add(list);
//   list->AddItem(u"Ann");
//   list->SelectItemByText(u"Ann", false);   // selected and scrolled to the top, no callback
//
// Selection. SelectedIndex is 0 after construction and -1 means none. A press on a row selects it
// and runs the selection callback, also when that row was already selected; a press does not
// scroll. Down (40) and Up (38) move the selection by one while there is an item that way (Down
// with nothing selected takes the first, Up selects nothing), running the callback when it moved,
// and ask for one line of scroll either way; then every key the list gets, these two included,
// goes to KeyCallback. A notifying SetSelectedIndex or SelectItemByText runs the callback too, a
// silent one does not. RemoveItem leaves SelectedIndex as it is: it then names the item that moved
// up into its place, or nothing valid (GetSelectedText is then empty). Indices outside the list
// are ignored.
//
// Scroll. The scroll works in lines of the game's default font, L = its tallest glyph, over a
// list of count x L; rows are drawn and hit at their own laid-out heights (the same for one-line
// items), the first one 20 pixels below the top of the text area. The wheel (L per notch, away
// from the player toward the first item), the arrows and SelectItemByText add to a pending
// distance, of which each update covers 6 x dt, stopping at the first row at the top and at the
// last row at the bottom (measured without the 20-pixel gap, so the lowest 20 pixels of a long
// list stay below the area and are clipped); a list that fits does not scroll, and what it was
// asked to scroll is dropped. SmoothScrolling is the owner's choice kept with the list; the
// scroll is always smooth.
//
// Draw: the frame of the three "text_field" pictures of "data\images\gui\dialog_window" over the
// text area, then the rows clipped to it, each centred (at a fraction of a pixel) in opaque black,
// the selected one white on a black bar of alpha 127; a row wider than the area stops at the first
// glyph that crosses its right edge. The clip is the text area on the screen, every ancestor's
// position added, and the batcher's previous clip is put back afterwards.
//
// The list takes input and the focus when pressed; it has no children of its own and draws no
// scroll bar. A missing frame picture throws GameError from the constructor.

#include <cstdint>

#include "game/gui/control.h"
#include "presentation/animation_player.h"
#include "presentation/formatted_text.h"
#include "presentation/quad_batcher.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/string.h"

namespace Game {

// Nine pieces around a rectangle, in opaque white: the corner picture (the top-left corner) in
// each corner turned by a quarter turn more, clockwise; the border picture (the top edge)
// stretched along each side between the corners, turned so that its thickness points inwards; the
// background stretched over the inside. Sizes are the pictures' boxes and every edge is at a whole
// pixel (halves down). A piece without a sprite is skipped.
struct FieldFrame {
  // The registered pictures `prefix` + "corner", "border" and "background"; GameError when one
  // is missing.
  static FieldFrame Load(const char* prefix);
  // Around `area`, in the batcher's current frame.
  void Draw(QuadBatcher& batcher, const QuadRect& area) const;

  Handle<Animation> Corner{};
  Handle<Animation> Border{};
  Handle<Animation> Background{};
};

class ListView : public Control {
 public:
  static constexpr float kFirstRowGap = 20.0f;
  static constexpr float kScrollRate = 6.0f;  // of the pending distance per second

  // 200 x 200 at (0, 0), the text area the whole control.
  ListView();
  ~ListView() override = default;

  static Handle<ListView> Create() { return ::Create<ListView>(); }

  // Appends the item and its layout (default font, one line); selection and scroll stay.
  void AddItem(const WString& text);
  void RemoveItem(int32_t index);
  int32_t ItemCount() const { return Items.Count(); }
  // index in 0..count-1, or -1 for none; any other index is ignored.
  void SetSelectedIndex(int32_t index, bool notify);
  // Selects the first item of exactly that text and scrolls it to the top; false, and nothing
  // changed, when no item has it.
  bool SelectItemByText(const WString& text, bool notify);
  // The selected item's text; empty when nothing valid is selected.
  WString GetSelectedText() const;
  // The row under p (a point in the parent's frame), or -1.
  int32_t RowAtPoint(const Point& p) const;

  void OnPress(const Point& p, int32_t button) override;
  void OnWheel(float notches) override;
  void OnKeyDown(int32_t key, int32_t flags) override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  Array<WString> Items{};
  Array<Handle<FormattedText>> Rows{};  // the items laid out, one per item
  QuadRect TextArea{};                  // relative to the list's position
  float PendingScroll{};                // still to scroll; positive moves toward the first item
  float ScrollOffset{};                 // added to every row's y; 0 shows the first row at the top
  int32_t SelectedIndex{};
  MethodCallback SelectionCallback{};  // called with the list's handle
  FieldFrame Frame{};
  uint8_t SmoothScrolling{};

 private:
  // The default font's line height.
  static float LineHeight();
  void NotifySelection();
  float RowTop(int32_t row) const;
};

}  // namespace Game
