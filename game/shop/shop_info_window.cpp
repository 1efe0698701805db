#include "game/shop/shop_info_window.h"

#include <algorithm>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/gui/frame_pieces.h"
#include "presentation/modulate_color.h"
#include "presentation/quad_batcher.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlack{0, 0, 0, 255};

// How far right the text draws: its measured width, or its right-most glyph when justified lines
// were stretched past it (they reach the wrap width, which the measure leaves out).
float DrawnWidth(const FormattedText& text) {
  int32_t right = text.Width;
  for (const FormattedTextItem& item : text.Items) {
    if (item.glyph && item.glyph->TextureLeft >= 0.0f) right = std::max(right, item.x + item.width);
  }
  return static_cast<float>(right);
}

// The batcher's tint with its alpha scaled by `factor`, for the life of the object.
class FadedTint {
 public:
  FadedTint(QuadBatcher& batcher, float factor) : batcher_(batcher), saved_(batcher.tint) {
    batcher.tint = ModulateColor(saved_, Color::ScaleAlpha(kWhite, factor));
  }
  ~FadedTint() { batcher_.tint = saved_; }
  FadedTint(const FadedTint&) = delete;
  FadedTint& operator=(const FadedTint&) = delete;

 private:
  QuadBatcher& batcher_;
  Color saved_;
};

}  // namespace

// ---- The fade.

void ShopInfoWindow::ShowAt(const Handle<ShopInfoWindow>& window, Point at) {
  if (!window) return;
  window->removeRequested = 0;  // a window that faded out or was let go before may come back
  if (GameScreen* screen = CurrentScreen(); screen && screen->objects.IndexOf(window) < 0) screen->AddObject(window);
  window->SetPosition(at);
}

void ShopInfoWindow::LetGo() {
  shown = 0;
  if (appear < 0.0f) removeRequested = 1;
}

void ShopInfoWindow::Update(float dt) {
  if (appear < 0.0f) return;
  appear = std::clamp(appear + (shown ? kFadeRate : -kFadeRate) * dt, 0.0f, 1.0f);
  if (shown || appear > 0.0f) return;
  // Faded out: the screen takes the window off right after this update (removing it here would
  // shift the screen's list under its own update pass).
  appear = kInactive;
  removeRequested = 1;
}

// ---- The description window.

ShopItemDescriptionWindow::ShopItemDescriptionWindow(std::u16string_view description) {
  layer = kLayer;
  text = FormattedText::CreateWrapped(description, gGame ? gGame->defaultFont : ResourceRef<BitmapFont>(),
                                      kWrapWidth, true);
  x = 0.0f;
  y = 0.0f;
  width = DrawnWidth(*text) + 2.0f * kPadding;
  height = static_cast<float>(text->Height) + 2.0f * kPadding;
  arrow = Animation::MakeFromCString(kArrow);
  background = Animation::MakeFromCString(kBackground);
  border = Animation::MakeFromCString(kBorder);
  corner = Animation::MakeFromCString(kCorner);
  const PieceSize a = SizeOf(*arrow), b = SizeOf(*border), c = SizeOf(*corner);
  width = std::max(width, 2.0f * (b.w + c.w) + a.w);
  height = std::max(height, 2.0f * c.h + b.w);
}

void ShopItemDescriptionWindow::ReleaseReferences() {
  ShopInfoWindow::ReleaseReferences();
  arrow = background = border = corner = nullptr;
  text = nullptr;
}

void ShopItemDescriptionWindow::Draw(QuadBatcher& batcher) {
  if (appear < 0.0f || !corner || !border || !background || !arrow) return;
  const FadedTint faded(batcher, appear);
  const float left = Px(x), top = Px(y);
  const PieceSize a = SizeOf(*arrow), c = SizeOf(*corner);
  const float arrowLeft = Px(left + (width - a.w) * 0.5f);
  // The background under everything but the corners and the edges, and under the gap that the
  // bottom edge leaves for the arrow, so that the bubble runs on into it.
  DrawPieceIn(batcher, *background, {left + c.w, top + c.h, width - 2.0f * c.w, height - 2.0f * c.h}, false, kWhite);
  DrawPieceIn(batcher, *background, {arrowLeft, top + height - c.h, a.w, c.h}, false, kWhite);
  DrawTurnedFrame(batcher, *corner, *border, {left, top, width, height}, kWhite, arrowLeft, a.w);
  DrawPieceAt(batcher, *arrow, {arrowLeft, top + height}, false, kWhite);
  if (text) batcher.DrawTextAt(text, static_cast<int32_t>(left + kPadding), static_cast<int32_t>(top + kPadding), kBlack);
}

// ---- The problem bar.

ShopProblemBar::ShopProblemBar(const Array<Array<Handle<TextInfo>>>& pieceRows, const Rect& rect, float time) {
  layer = kLayer;
  rows = pieceRows;  // the inner arrays are copied too: each piece is counted again
  x = rect.x;
  y = rect.y;
  width = rect.width;
  height = rect.height;
  duration = time;
  remainingTime = time;
}

void ShopProblemBar::Update(float dt) {
  ShopInfoWindow::Update(dt);
  if (appear < 0.0f || remainingTime < 0.0f) return;
  remainingTime -= dt;
  if (remainingTime > 0.0f) return;
  shown = 0;
  remainingTime = -1.0f;
}

void ShopProblemBar::Draw(QuadBatcher& batcher) {
  if (appear < 0.0f) return;
  const FadedTint faded(batcher, appear);
  batcher.DrawFullImage({}, {x, y, width, height}, Color{0, 0, 0, kShadeAlpha});
  const Point origin{Px(x), Px(y)};
  for (const Array<Handle<TextInfo>>& row : rows) {
    for (const Handle<TextInfo>& piece : row) {
      if (piece && piece->Shown) piece->Draw(batcher, origin);
    }
  }
}

}  // namespace Game
