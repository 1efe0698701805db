/*
 * Keeps a column of text rows, turns presses, keys and the wheel into a selection and a scroll
 * request, and draws the rows inside a frame. Input changes SelectedIndex at once but only books
 * distance in PendingScroll; Update later moves that distance into ScrollOffset a part at a time.
 * RowTop turns ScrollOffset into a row position, and both the hit test and the drawing start from
 * it, so a press lands on the row that is seen there. Items holds the texts and Rows their layouts
 * under the same index, and the two arrays must stay the same length.
 */
#include "game/gui/list_view.h"

#include "engine/app/keys.h"
#include "game/app/game.h"
#include "game/gui/frame_pieces.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kSelectionBar{0, 0, 0, 127};

constexpr const char* kTextField = "data\\images\\gui\\dialog_window\\text_field_";

}  // namespace

// ---- The frame.

FieldFrame FieldFrame::Load(const char* prefix) {
  return {LoadPiece(prefix, "corner"), LoadPiece(prefix, "border"), LoadPiece(prefix, "background")};
}

void FieldFrame::Draw(QuadBatcher& batcher, const QuadRect& a) const {
  // Without a corner picture the corner size counts as 0, so the borders run the full sides and
  // the background fills the whole rectangle.
  const PieceSize corner = Corner ? SizeOf(*Corner) : PieceSize{};
  const float borderHeight = Px(Border ? SizeOf(*Border).h : 0.0f);
  const float cw = Px(corner.w), ch = Px(corner.h);
  const float left = Px(a.x), top = Px(a.y);
  const float right = Px(a.x + a.width - corner.w), bottom = Px(a.y + a.height - corner.h);
  const float innerLeft = Px(a.x + corner.w), innerTop = Px(a.y + corner.h);
  // With a width of 200 and corners 16 wide, the top border is 168 long and the right corners
  // start at 184.
  const float across = Px(a.width - 2.0f * corner.w), down = Px(a.height - 2.0f * corner.h);
  constexpr Point kCentre{0.5f, 0.5f}, kOrigin{0.0f, 0.0f};
  struct Piece {
    Animation* picture;
    QuadRect rect;
    float angle;
    Point pivot;
  };
  // The side borders turn about their top-left corner: a quarter turn lays the right one down
  // from the top right, its thickness inwards, and the left one up from the bottom left.
  const Piece pieces[] = {
      {Corner.Get(), {left, top, cw, ch}, 0.0f, kCentre},
      {Corner.Get(), {right, top, cw, ch}, kPi / 2.0f, kCentre},
      {Corner.Get(), {right, bottom, cw, ch}, kPi, kCentre},
      {Corner.Get(), {left, bottom, cw, ch}, -kPi / 2.0f, kCentre},
      {Border.Get(), {innerLeft, top, across, borderHeight}, 0.0f, kCentre},
      {Border.Get(), {Px(a.x + a.width), innerTop, down, borderHeight}, kPi / 2.0f, kOrigin},
      {Border.Get(), {innerLeft, bottom, across, borderHeight}, kPi, kCentre},
      {Border.Get(), {left, bottom, down, borderHeight}, -kPi / 2.0f, kOrigin},
      {Background.Get(), {innerLeft, innerTop, across, down}, 0.0f, kOrigin},
  };
  // Array order is drawing order: the background comes last, over whatever part of a border
  // reaches into the inside.
  for (const Piece& piece : pieces) {
    if (piece.picture) DrawPieceIn(batcher, *piece.picture, piece.rect, false, kWhite, piece.angle, piece.pivot);
  }
}

// ---- Construction.

ListView::ListView() {
  Items.SetGrowStep(16);
  Rows.SetGrowStep(16);
  x = y = 0.0f;
  width = height = 200.0f;
  Frame = FieldFrame::Load(kTextField);
  // The area is set once here; nothing in this class adjusts it when width or height changes
  // later.
  TextArea = QuadRect{0.0f, 0.0f, width, 200.0f};
  PendingScroll = ScrollOffset = 0.0f;
  // Index 0 names nothing while the list is empty, so the first item added becomes the selected
  // one without a callback.
  SelectedIndex = 0;
  acceptsInput = 1;
  takesFocus = 1;
}

// Gives 0 while there is no game or no default font. Update then computes a total of 0, takes the
// list as fitting and clears the scroll.
float ListView::LineHeight() {
  const BitmapFont* font = gGame ? gGame->defaultFont.Get() : nullptr;
  return font ? static_cast<float>(font->maxGlyphHeight) : 0.0f;
}

// ---- Items and selection.

void ListView::AddItem(const WString& text) {
  // A text and its layout are found by the same index, so an addition or a removal has to change
  // both arrays.
  Items.Append(text);
  Rows.Append(FormattedText::Create(text, DefaultFont()));
}

void ListView::RemoveItem(int32_t index) {
  if (index < 0 || index >= Items.Count()) return;
  Items.RemoveAt(index);
  Rows.RemoveAt(index);
}

void ListView::SetSelectedIndex(int32_t index, bool notify) {
  // -1 passes as "none"; in an empty list it is the only index that does.
  if (index < -1 || index >= Items.Count()) return;
  SelectedIndex = index;
  if (notify) NotifySelection();
}

bool ListView::SelectItemByText(const WString& text, bool notify) {
  const int32_t index = Items.IndexOf(text);
  if (index < 0) return false;
  // The distance is measured from the present offset and replaces whatever was still pending. With
  // a line height of 20, index 5 and an offset of -40 it is -100 + 40 = -60, which ends at -100.
  // Update still stops at the last row, so an item near the end may not reach the top.
  PendingScroll = -(LineHeight() * static_cast<float>(index)) - ScrollOffset;
  SetSelectedIndex(index, notify);
  return true;
}

WString ListView::GetSelectedText() const {
  return SelectedIndex >= 0 && SelectedIndex < Items.Count() ? Items[SelectedIndex] : WString();
}

void ListView::NotifySelection() { SelectionCallback.Invoke(HandleView(selfIndex)); }

// ---- Input.

float ListView::RowTop(int32_t row) const {
  // A negative ScrollOffset lifts the rows. The loop adds up the heights of the rows before this
  // one, so code that walks the whole list asks for row 0 once and keeps its own running top.
  float top = y + TextArea.y + kFirstRowGap + ScrollOffset;
  for (int32_t i = 0; i < row; ++i) top += static_cast<float>(Rows[i]->Height);
  return top;
}

int32_t ListView::RowAtPoint(const Point& p) const {
  const float left = x + TextArea.x;
  if (p.x < left || p.x >= left + TextArea.width) return -1;
  float top = RowTop(0);
  for (int32_t i = 0; i < Rows.Count(); ++i) {
    const float bottom = top + static_cast<float>(Rows[i]->Height);
    // The top edge belongs to the row and the bottom edge does not, so a point on the line between
    // two rows hits only the lower one.
    if (top <= p.y && p.y < bottom) return i;
    top = bottom;
  }
  return -1;
}

void ListView::OnPress(const Point& p, int32_t button) {
  Control::OnPress(p, button);
  const int32_t row = RowAtPoint(p);
  if (row < 0) return;
  SelectedIndex = row;
  NotifySelection();
}

void ListView::OnWheel(float notches) {
  Control::OnWheel(notches);
  PendingScroll += LineHeight() * notches;
}

void ListView::OnKeyDown(int32_t key, int32_t flags) {
  if (key == vk::kDown) {
    if (SelectedIndex < Items.Count() - 1) SetSelectedIndex(SelectedIndex + 1, true);
    PendingScroll -= LineHeight();
  } else if (key == vk::kUp) {
    // SetSelectedIndex checks the range again, which matters after removals. If the index is still
    // 2 when two items are left, Up selects 1; with one item left, 1 is out of range and nothing
    // changes.
    if (SelectedIndex > 0) SetSelectedIndex(SelectedIndex - 1, true);
    PendingScroll += LineHeight();
  }
  KeyCallback.Invoke(key, flags);
}

// ---- Scroll.

void ListView::Update(float dt) {
  Control::Update(dt);
  // The scroll range counts whole line heights and not the laid-out heights that RowTop uses, so
  // the two agree only while a row is one default line high.
  const float total = static_cast<float>(static_cast<int32_t>(LineHeight()) * Items.Count());
  const float area = TextArea.height;
  if (PendingScroll != 0.0f && total > area) {
    // The step is a share of what is left, so the scroll slows down as it nears its goal. With -60
    // pending and dt = 1/60 the step is -6, leaving -54, and the next step is -5.4.
    const float step = PendingScroll * dt * kScrollRate;
    const float bottom = y + TextArea.y + total + ScrollOffset;
    const float areaBottom = y + TextArea.y + area;
    if (ScrollOffset + step > 0.0f) {
      ScrollOffset = PendingScroll = 0.0f;  // the top
    } else if (areaBottom >= bottom + step) {
      // `bottom` is taken before the step, so this lands exactly on the end. With a total of 300
      // and an area of 200 the offset becomes -100, whatever it was before.
      ScrollOffset += areaBottom - bottom;  // the end
      PendingScroll = 0.0f;
    } else {
      ScrollOffset += step;
      PendingScroll -= step;
    }
  } else if (area > total) {
    // This also brings a scrolled list back to the top when removals have made it short enough.
    ScrollOffset = PendingScroll = 0.0f;  // it all fits
  }
}

// ---- Draw.

void ListView::Draw(QuadBatcher& batcher) {
  Control::Draw(batcher);
  const int32_t saved[4] = {batcher.clipRect[0], batcher.clipRect[1], batcher.clipRect[2], batcher.clipRect[3]};
  const float left = Px(x + TextArea.x), top = Px(y + TextArea.y);
  int32_t screenLeft = static_cast<int32_t>(left), screenTop = static_cast<int32_t>(top);
  // Rows are drawn in the parent's frame but the clip is in screen pixels, hence the walk up the
  // parents. Fractions are dropped at each level: a parent at 10.9 adds 10.
  for (Handle<Control> parent = GetParent(); parent; parent = parent->GetParent()) {
    screenLeft += TruncToInt32(parent->x);
    screenTop += TruncToInt32(parent->y);
  }
  batcher.SetClipRect(screenLeft, screenTop, TruncToInt32(TextArea.width), TruncToInt32(TextArea.height));

  Frame.Draw(batcher, {x + TextArea.x, y + TextArea.y, TextArea.width, TextArea.height});

  const float areaTop = y + TextArea.y, areaBottom = areaTop + TextArea.height, areaRight = x + TextArea.x + TextArea.width;
  float rowTop = RowTop(0);
  for (int32_t i = 0; i < Rows.Count(); ++i) {
    const Handle<FormattedText>& row = Rows[i];
    const float rowHeight = static_cast<float>(row->Height);
    const float drawTop = Px(rowTop);
    // The running top keeps its fraction while only drawTop is rounded, so rounding errors do not
    // add up down the list. It must advance before the tests below, because `continue` would
    // otherwise leave it behind.
    rowTop += rowHeight;
    // Tops only grow, so the first row below the area ends the loop. Rows wholly above are
    // skipped, and those partly inside are drawn and cut by the clip.
    if (drawTop > areaBottom) break;
    if (areaTop > drawTop + rowHeight) continue;
    const bool selected = i == SelectedIndex;
    // The bar goes in before the glyphs so that the white text lies on top of it.
    if (selected) batcher.DrawFullImage({}, {left, drawTop, TextArea.width, rowHeight}, kSelectionBar);
    // An 80-pixel row in a 200-pixel area starts 60 pixels in. A 260-pixel row starts 30 pixels
    // left of the area, where the clip cuts it.
    const float originX = left + (TextArea.width - static_cast<float>(row->Width)) * 0.5f;
    for (int32_t item = 0; item < row->Items.Count(); ++item) {
      const FormattedTextItem& glyph = row->Items[item];
      if (originX + static_cast<float>(glyph.x + glyph.width) > areaRight) break;
      batcher.DrawGlyphAt(row, item, originX, drawTop, selected ? kWhite : kBlack);
    }
  }
  // Quads still in the batch have to go out under the list's own clip, so the flush comes before
  // the old clip returns.
  batcher.Flush();
  batcher.SetClipRect(saved[0], saved[1], saved[2], saved[3]);
}

}  // namespace Game
