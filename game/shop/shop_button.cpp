/*
 * Draws one shop card and lets pointer input through only while Enabled is set. Init loads the
 * pictures and takes the card's size from the selected frame, which ShopDialog reads to size
 * itself and lay out its grid. The pieces in Texts are made by ShopDialog and shared with the
 * card's record, so colours and fades changed there show at the next Draw. Update raises the druid
 * card, and Draw chooses between the locked and the open look.
 */
#include "game/shop/shop_button.h"

#include "game/app/game.h"
#include "game/gui/dialog.h"
#include "game/gui/frame_pieces.h"
#include "game/level/level.h"
#include "game/shop/object_shop_info.h"
#include "game/shop/shop_dialog.h"
#include "presentation/resource_caches.h"

namespace Game {

namespace {

constexpr const char* kFolder = "data\\images\\gui\\shop\\";
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlack{0, 0, 0, 255};
constexpr float kLockRise = 20.0f;        // the lock sits this much above the card's middle
constexpr float kAvailabilityDrop = 30.0f; // the availability line's top, up from the card's bottom
constexpr float kDruidTextRoom = 40.0f;    // the druid text is wrapped this much narrower than its back

Handle<Animation> Piece(const char* name) { return LoadPiece(kFolder, name); }

}  // namespace

ShopButton::ShopButton() { Init(); }

void ShopButton::Init() {
  inactiveCorner = Piece("item_corner_inactive");
  inactiveBackground = Piece("item_background_inactive");
  lock = Piece("item_lock");
  normalCorner = Piece("item_corner_normal");
  normalBackground = Piece("item_background_normal");
  selectedCorner = Piece("item_corner_selected");
  selectedBackground = Piece("item_background_selected");
  selectedFrame = Piece("item_frame_selected");
  druidTextBack = Piece("druid_text_back");
  // The frame is dereferenced unchecked, so item_frame_selected has to load before a card can be
  // made. Its size goes to width and height, which ShopDialog lays out by, and to fullWidth and
  // fullHeight, which the drawing here uses.
  const PieceSize frame = SizeOf(*selectedFrame);
  fullWidth = width = frame.w;
  fullHeight = height = frame.h;
  druidText = 0;
}

void ShopButton::OnRelease(const Point& p, int32_t button) {
  if (Enabled) Button::OnRelease(p, button);
}

void ShopButton::OnHover(const Point& p) {
  if (Enabled) Control::OnHover(p);
}

void ShopButton::OnMouseEnter() {
  if (Enabled) Button::OnMouseEnter();
}

// A locked card drops the leave as well, so code that clears Enabled on a hovered card must call
// this first, as ShopDialog::SetCardLocked does.
void ShopButton::OnMouseLeave() {
  if (Enabled) Button::OnMouseLeave();
}

void ShopButton::Update(float dt) {
  Button::Update(dt);
  // Computed from baseY instead of subtracted from y, so the lift does not add up: a card placed
  // at y 200 stands at 125 however many steps have run.
  if (druidText && Enabled) y = baseY - kDruidLift;
}

// The comparison is between ranks, not raw level numbers. On level 41 the rank is 10, so a card
// with availableLevel 20 names level 20. Without a played level the rank is set equal to
// availableLevel, which gives the "not available now" text.
WString ShopButton::AvailabilityText() const {
  const Level* level = gGame ? Handle<Level>::DynamicCast(gGame->levelScreen).Get() : nullptr;
  const int32_t rank = level ? ShopDialog::LevelRank(level->levelNumber) : availableLevel;
  if (rank < availableLevel) {
    return DialogText("shop available info") + u" " + WString::FromInt(availableLevel) + u" " +
           DialogText("shop available level");
  }
  return DialogText("shop not available now info");
}

const Handle<FormattedText>& ShopButton::LaidOut(Handle<FormattedText>& layout, WString& laidOut, const WString& text,
                                                 const ResourceRef<BitmapFont>& font, int32_t wrap) {
  // Only the text decides whether to lay out again. Font and wrap are not compared, so a layout
  // and laidOut pair must be kept to one font and one wrap width.
  if (!layout || laidOut.View() != text.View()) {
    layout = wrap > 0 ? FormattedText::CreateWrapped(text.View(), font, wrap, false)
                      : FormattedText::Create(text.View(), font);
    laidOut = text;
  }
  return layout;
}

void ShopButton::DrawTile(QuadBatcher& batcher, const Handle<Animation>& corner, const Handle<Animation>& background,
                          Color colour) const {
  if (!corner || !background) return;
  const PieceSize c = SizeOf(*corner), g = SizeOf(*background);
  const float W = fullWidth, H = fullHeight;
  const float cw = Px(c.w), ch = Px(c.h), gw = Px(g.w), gh = Px(g.h);
  const Point middle{0.5f, 0.5f};
  // The middle is inset by one corner on each side: on a card 200 wide with a corner 20 wide it
  // runs from x + 20 to x + 180.
  DrawPieceIn(batcher, *background, {x + cw, y + ch, W - 2.0f * cw, H - 2.0f * ch}, false, colour);
  DrawPieceIn(batcher, *corner, {x + W - cw, y, cw, ch}, false, colour, 0.0f, middle);
  DrawPieceIn(batcher, *corner, {x, y, cw, ch}, false, colour, -kHalfPi, middle);
  DrawPieceIn(batcher, *corner, {x + W - cw, y + H - ch, cw, ch}, false, colour, kHalfPi, middle);
  DrawPieceIn(batcher, *corner, {x, y + H - ch, cw, ch}, false, colour, kPi, middle);
  DrawPieceIn(batcher, *background, {x + cw, y, W - 2.0f * cw, gh}, false, colour);
  DrawPieceIn(batcher, *background, {x + cw, y + H - gh, W - 2.0f * cw, gh}, false, colour);
  DrawPieceIn(batcher, *background, {x + W - gw, y + ch, gw, H - 2.0f * ch}, false, colour);
  DrawPieceIn(batcher, *background, {x, y + ch, gw, H - 2.0f * ch}, false, colour);
}

void ShopButton::Draw(QuadBatcher& batcher) {
  const float W = fullWidth, H = fullHeight;
  // Returning from this branch keeps the title, picture and rows off a locked card although they
  // are still in Texts.
  if (!Enabled) {
    DrawTile(batcher, inactiveCorner, inactiveBackground, kWhite);
    if (lock) {
      const PieceSize l = SizeOf(*lock);
      lock->Draw(batcher, {Px(x + (W - l.w) * 0.5f), Px(y + (H - l.h) * 0.5f - kLockRise)}, kWhite);
    }
    const Handle<FormattedText>& line =
        LaidOut(availabilityLayout_, availabilityLaidOut_, AvailabilityText(), GetFont(kShopFont), 0);
    batcher.DrawTextLayout(line, Px(x + (W - static_cast<float>(line->Width)) * 0.5f), Px(y + H - kAvailabilityDrop),
                           kAvailabilityColour);
    return;
  }
  const float h = OverFade;
  // The two alphas add up to one: at h 0.25 the normal tile has 0.75 and the selected one 0.25.
  DrawTile(batcher, normalCorner, normalBackground, Color::ScaleAlpha(kWhite, 1.0f - h));
  if (isHovered || h > 0.0f) {
    const Color selected = Color::ScaleAlpha(kWhite, h);
    if (selectedFrame) selectedFrame->Draw(batcher, {x, y}, selected);
    DrawTile(batcher, selectedCorner, selectedBackground, selected);
  }
  for (int32_t i = 0; i < Texts.Count(); ++i) Texts[i]->Draw(batcher, {x, y});
  if (druidText && druidTextBack) {
    const PieceSize back = SizeOf(*druidTextBack);
    const float backX = x + (W - back.w) * 0.5f;
    // The top is taken without y, so the box stays put on the page while the card is lifted; only
    // its x follows the card.
    druidTextBack->Draw(batcher, {backX, kDruidTextTop}, kWhite);
    const Handle<FormattedText>& wrapped = LaidOut(druidLayout_, druidLaidOut_, DialogText("shop druid hut info"),
                                                   DefaultFont(), static_cast<int32_t>(back.w - kDruidTextRoom));
    const int32_t tx = static_cast<int32_t>(backX) + (static_cast<int32_t>(back.w) - wrapped->Width) / 2;
    const int32_t ty = (static_cast<int32_t>(back.h) - wrapped->Height) / 2 + static_cast<int32_t>(kDruidTextTop);
    batcher.DrawTextAt(wrapped, tx, ty, kBlack);
  }
}

}  // namespace Game
