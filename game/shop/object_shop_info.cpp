/*
 * Prepares the empty piece slots of a shop card, makes its icons and texts, and centres a row of
 * them. Pointer events arrive at two relays bound to this record and go on to the handlers, with
 * the record's own handle in place of the button.
 */
#include "game/shop/object_shop_info.h"

#include "game/gui/frame_pieces.h"
#include "presentation/resource_caches.h"

namespace Game {

ObjectShopInfo::ObjectShopInfo() { Init(); }

void ObjectShopInfo::Init() {
  rows.ResizeZeroed(4);
  rows[kTitleRow].ResizeZeroed(1);
  rows[kPictureRow].ResizeZeroed(1);
  rows[kCostRow].ResizeZeroed(kCostPieces);
  rows[kProfitRow].ResizeZeroed(kProfitPieces);
  enterRelay = MethodCallback::Bind(selfIndex, &ObjectShopInfo::OnButtonEnter);
  leaveRelay = MethodCallback::Bind(selfIndex, &ObjectShopInfo::OnButtonLeave);
}

void ObjectShopInfo::OnButtonEnter(Handle<Control> /*button*/) {
  // With no handler bound the event is dropped.
  if (enterHandler.IsBound()) enterHandler.Invoke(HandleView{selfIndex});
}

void ObjectShopInfo::OnButtonLeave(Handle<Control> /*button*/) {
  if (leaveHandler.IsBound()) leaveHandler.Invoke(HandleView{selfIndex});
}

Handle<TextInfo> MakeShopIcon(const char* picture, Point position) { return TextInfo::Make(picture, position); }

Handle<TextInfo> MakeShopNumber(Point position) { return MakeShopText(u"0", position, kShopGrey); }

Handle<TextInfo> MakeShopText(std::u16string_view text, Point position, Color colour) {
  return TextInfo::CreateWithFont(text, GetFont(kShopFont), position, colour);
}

// Works in two passes, since the row's total width must be known before it can be centred. The
// first places the pieces from 0 and sums their widths and margins; the second shifts them. On a
// card 200 wide with a total of 120, a piece at 0 moves to 40 and one at 70 to 110.
void LayOutShopRow(Array<Handle<TextInfo>>& row, float cardWidth) {
  float running = 0.0f;
  for (Handle<TextInfo>& piece : row) {
    if (!piece || !piece->Shown) continue;
    running += piece->Margin.left;
    // The second pass reads this position back through target. Duration and easing are carried
    // over unchanged.
    piece->OffsetX = AnimatedValue{running, running, 1.0f, piece->OffsetX.duration, piece->OffsetX.easing};
    running += piece->ContentSize().w + piece->Margin.right;
  }
  const float total = running;
  for (Handle<TextInfo>& piece : row) {
    if (!piece || !piece->Shown) continue;
    const float at = Px(cardWidth * 0.5f - (total * 0.5f - piece->OffsetX.target));
    piece->OffsetX = AnimatedValue{at, at, 1.0f, piece->OffsetX.duration, piece->OffsetX.easing};
  }
}

}  // namespace Game
