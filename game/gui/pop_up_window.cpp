/*
 * Lays out, animates, draws and routes input for a framed panel beside a game object. PlaceNear
 * measures the lines and controls and hands the result to four animated values as targets. Outside
 * a pause, Update steps those values and copies them into x, y, width and height, which DrawFrame
 * and DrawLines then read, so a placement shows in the frame only after the next such Update.
 * Appear is the shared fade state: Update moves it, and Draw turns it into scale and alpha. The
 * owner steers the window through Open and Closing, and Closing wins when both are set.
 */
#include "game/gui/pop_up_window.h"

#include <algorithm>
#include <utility>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/tween_curves.h"
#include "game/gui/frame_pieces.h"
#include "game/templates/object_editor.h"
#include "presentation/modulate_color.h"
#include "presentation/quad_batcher.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr float kPopRate = 20.0f;          // Appear per second: a pop takes 0.05 s
constexpr float kResizeTime = 0.25f;       // seconds for the frame to ease to a new place
constexpr float kParked = -1000.0f;        // the animated values before the first placement
constexpr float kControlGap = 10.0f;       // between the controls of the column
constexpr float kCloseGap = 20.0f;         // under the close button
constexpr float kTopLimit = 40.0f;         // a window whose top would be above this goes below
constexpr float kBackgroundInset = 4.0f;
constexpr Color kWhite{255, 255, 255, 255};

AnimatedValue Parked() { return AnimatedValue{kParked, kParked, 1.0f, kResizeTime, kEaseSineOut}; }

// Jumps to v when never placed, else eases there from where it is (when v is new).
void MoveTo(AnimatedValue& value, float v) {
  // The -100 limit recognises the parked -1000 without an exact comparison. A target below -100
  // therefore counts as never placed, and the next call jumps instead of easing.
  if (value.target < -100.0f) {
    value.target = value.start = v;
    // A finished progress on the width and height also tells Update that the frame is not
    // resizing.
    value.progress = 1.0f;
  } else if (v != value.target) {
    // Current() must be read before target and progress change. A window moved again halfway
    // through an ease then goes on from the spot where it is seen.
    value.start = value.Current();
    value.target = v;
    value.progress = 0.0f;
  }
}

// The right and bottom edges are excluded, so controls that share an edge never both contain a
// point. With x 10 and width 100, 10 is inside and 110 is not.
bool Contains(const GameObject& o, const Point& p) {
  return o.x <= p.x && p.x < o.x + o.width && o.y <= p.y && p.y < o.y + o.height;
}

}  // namespace

PopUpWindow::PopUpWindow(float lifetime, uint8_t withCloseButton) {
  CornerTop = LoadPiece(kPopUpFolder, "corner_top");
  CornerBottom = LoadPiece(kPopUpFolder, "corner_bot");
  BorderTop = LoadPiece(kPopUpFolder, "border_top");
  BorderBottom = LoadPiece(kPopUpFolder, "border_bot");
  Side = LoadPiece(kPopUpFolder, "side");
  Background = LoadPiece(kPopUpFolder, "background");
  ShadowBackground = LoadPiece(kPopUpFolder, "shadow_background");
  ShadowCorner = LoadPiece(kPopUpFolder, "shadow_corner");
  ShadowFrame = LoadPiece(kPopUpFolder, "shadow_frame");
  Closing = Open = 0;
  Appear = 0.0f;
  Lifetime = lifetime;
  if (withCloseButton) CloseButton = Button::MakeFromTemplate(String(kCloseButtonFolder));
  // These values last only until the first unpaused Update, which overwrites them with the
  // animated ones, still parked if PlaceNear has not run.
  x = y = 100.0f;
  width = 200.0f;
  height = 100.0f;
  layer = kLayer;
  AnimX = AnimY = AnimWidth = AnimHeight = Parked();
  acceptsInput = withCloseButton ? 1 : 0;
  updatesWhilePaused = 1;  // only to finish a pop-out (Update)
}

template <class F>
void PopUpWindow::ForEachControl(F&& f) {
  // Count() is read again on each pass and the handle is copied out, so no iterator or reference
  // into Buttons is held while f runs.
  for (int32_t i = 0; i < Buttons.Count(); ++i) {
    const Handle<Control> control = Buttons[i];
    if (control) f(*control);
  }
  if (const Handle<Button> close = CloseButton) f(static_cast<Control&>(*close));
}

// ---- Placement.

void PopUpWindow::PlaceNear(Handle<GameObject> anchor, float dx, float dy) {
  // Without an anchor, an earlier placement stays as it was.
  if (!anchor) return;
  const float closeW = CloseButton ? CloseButton->width : 0.0f;
  const float closeH = CloseButton ? CloseButton->height : 0.0f;

  // The shown lines' box, from the origin.
  float minX = 0.0f, minY = 0.0f, W = 0.0f, H = 0.0f;
  for (const Array<Handle<TextInfo>>& row : Rows) {
    for (const Handle<TextInfo>& item : row) {
      // A line is left out only when it is both hidden and fully faded. One still fading out, or
      // shown but waiting at alpha 0, keeps its room.
      if (!item || (item->Alpha.Current() == 0.0f && !item->Shown)) continue;
      const PieceSize content = item->ContentSize();
      const Thickness& m = item->Margin;
      // With Padding 15 and RowSpacing 5, a 100 x 20 line without margins or offsets takes 115 x
      // 27 at (15, 5), which makes the box 130 x 32.
      const float ih = Px(content.h + m.top + m.bottom + 2.0f + static_cast<float>(RowSpacing));
      const float iw = Px(content.w + m.left + m.right + static_cast<float>(Padding));
      const float iy = Px(static_cast<float>(RowSpacing) + item->OffsetY.target);
      const float ix = Px(static_cast<float>(Padding) + item->OffsetX.target);
      const float newMinX = std::min(ix, minX), newMinY = std::min(iy, minY);
      // minX + W is the old right edge, so minX may change only after this. If the box spans 0 to
      // 130 and a line spans -10 to 40, the new width is 130 + 10 = 140.
      W = std::max(minX + W, ix + iw) - newMinX;
      H = std::max(minY + H, iy + ih) - newMinY;
      minX = newMinX;
      minY = newMinY;
    }
  }
  if (CloseButton) H += closeH + kCloseGap;
  // The gap taken off here is added back when the controls are placed, so the first one starts
  // right at the end of the lines' room. With H 32, the column starts at 22 + 10 = 32 below the
  // window's top.
  const float buttonsTop = H - kControlGap;
  const float corner = std::max(SizeOf(*CornerTop).w, SizeOf(*CornerBottom).w);
  for (const Handle<Control>& control : Buttons) {
    if (!control || !control->Shown) continue;
    H += control->height + kControlGap;
    W = std::max(W, closeW + kCloseGap + control->width + corner);
  }
  // This comes after buttonsTop is taken, so it adds room at the bottom without moving the column.
  if (CloseButton) H += closeH;

  // The anchor: the vertical part of its touch rectangle when its template has one.
  const GameObject& a = *anchor;
  QuadRect A{a.x, a.y, a.width, a.height};
  const ObjectEditor* shape = a.objectTemplate;
  // Both touch sizes must be non-zero for the rectangle to count, yet only its vertical part is
  // used; x and width stay the object's own.
  if (shape && shape->TouchWidth != 0.0f && shape->TouchHeight != 0.0f) {
    A = {a.x, a.y + shape->TouchY, a.width, shape->TouchHeight};
  }
  const float hx = shape ? a.width * shape->HotSpotX : A.width * 0.5f;
  // For an anchor at x 500, width 100, hot spot 0.5 and a window 130 wide, this gives 500 + 50 -
  // 65 = 485.
  float newX = A.x + hx - W * 0.5f + dx;
  float newY = A.y - H + dy;
  const float off = static_cast<float>(g_wideOffset);
  if (newX < -off) {
    newX = -off;
  } else if (static_cast<float>(TruncToInt32(newX + W)) > off + 1024.0f) {
    newX = Px(off + 1024.0f - W);
  }
  // dy changes sign below the anchor, so an offset that widens the gap above widens it here too:
  // -10 puts the window 10 under the anchor's bottom.
  if (newY < kTopLimit) newY = Px(A.y + A.height - dy);

  MoveTo(AnimX, newX);
  MoveTo(AnimY, newY);
  MoveTo(AnimWidth, W);
  MoveTo(AnimHeight, H);

  // The column: every control takes its place, shown or not.
  float top = buttonsTop;
  for (const Handle<Control>& control : Buttons) {
    if (!control) continue;
    // Uses the final newY, not the animated y, so the controls do not travel with an easing frame.
    control->y = Px(newY + kControlGap + top);
    control->x = Px((W - control->width) * 0.5f + newX);
    top += Px(control->height + kControlGap);
  }
  if (CloseButton) {
    CloseButton->x = Px(newX + W - SizeOf(*CornerTop).w - closeW);
    CloseButton->y = Px(newY + SizeOf(*CornerTop).h);
  }
}

// ---- Input.

void PopUpWindow::OnPress(const Point& p, int32_t button) {
  // Tested first, with an early return, so a control lying under the close button does not get the
  // same press.
  if (CloseButton && Contains(*CloseButton, p)) {
    PressedButton = CloseButton;
    CloseButton->OnPress(p, button);
    return;
  }
  for (int32_t i = 0; i < Buttons.Count(); ++i) {
    const Handle<Control> control = Buttons[i];
    if (!control || !Contains(*control, p)) continue;
    PressedButton = control;
    control->OnPress(p, button);
  }
}

void PopUpWindow::OnMove(const Point& p, int32_t button) {
  if (const Handle<Control> pressed = PressedButton) pressed->OnMove(p, button);
}

void PopUpWindow::OnRelease(const Point& p, int32_t button) {
  // The handle is cleared before the control's handler runs, and also when the pointer has left,
  // so later moves no longer reach this control.
  const Handle<Control> pressed = std::exchange(PressedButton, nullptr);
  if (pressed && Contains(*pressed, p)) pressed->OnRelease(p, button);
}

void PopUpWindow::OnHover(const Point& p) {
  ForEachControl([&](Control& control) {
    if (Contains(control, p)) {
      // Nothing here writes isHovered; the pass relies on the control's enter and leave calls to
      // keep it current.
      if (control.isHovered) {
        control.OnHover(p);
      } else {
        control.OnMouseEnter();
      }
    } else if (control.isHovered) {
      control.OnMouseLeave();
    }
  });
}

// ---- Update.

void PopUpWindow::Update(float dt) {
  const bool rising = Open && !Closing;
  const GameScreen* screen = CurrentScreen();
  if (screen && screen->paused) {
    // The pause stops the window where it is, except that one closing pops out: it must not stay
    // under the pause menu for want of the few steps its pop-out takes.
    if (rising || Appear == 0.0f) return;
    Appear = std::max(Appear - kPopRate * dt, 0.0f);
    // Both flags are cleared so that the owner can show the window again just by setting Open.
    if (Appear == 0.0f && Closing) Open = Closing = 0;
    return;
  }
  // At 60 updates per second a step is 20 / 60, about a third, so a pop takes about three updates.
  // The clamp lands on exactly 0, which the equality tests here and in Draw need.
  Appear = std::clamp(Appear + (rising ? kPopRate : -kPopRate) * dt, 0.0f, 1.0f);
  if (Appear == 0.0f && Closing) Open = Closing = 0;

  if (!(Appear != 0.0f && Closing)) {  // a closing window freezes its lines
    // Read before the sizes advance below, so the step that completes the resize still reports it
    // to the lines.
    const bool resizing = AnimWidth.progress < 1.0f || AnimHeight.progress < 1.0f;
    for (const Array<Handle<TextInfo>>& row : Rows) {
      for (const Handle<TextInfo>& item : row) {
        if (item) item->Update(dt, resizing);
      }
    }
  }

  AnimX.Advance(dt);
  AnimY.Advance(dt);
  AnimWidth.Advance(dt);
  AnimHeight.Advance(dt);
  x = AnimX.Current();
  y = AnimY.Current();
  width = AnimWidth.Current();
  height = AnimHeight.Current();

  if (Lifetime != kNoTimeLimit) {
    // The countdown stops at or just below 0 and then clears Open in every unpaused update, so
    // showing the window again needs a new Lifetime as well. The pop-out starts in the next
    // update, since rising was worked out above.
    if (Lifetime > 0.0f) Lifetime -= dt;
    if (Lifetime <= 0.0f) Open = 0;
  }

  ForEachControl([&](Control& control) { control.Update(dt); });
}

// ---- Draw.

void PopUpWindow::Draw(QuadBatcher& batcher) {
  if (Appear == 0.0f) return;
  const Matrix3 savedProjection = batcher.projection;
  const Color savedTint = batcher.tint;
  const float scale = TweenCurve(TweenCurves::PopUpScale).Evaluate(Appear);
  batcher.projection = Matrix3::AboutPoint(Matrix3::Scaling(scale), {x + width / 2.0f, y + height / 2.0f});
  const Color colour = Color::ScaleAlpha(kWhite, EaseSineInOut(Appear));

  DrawFrame(batcher, colour);
  DrawLines(batcher, colour);
  // The frame and lines get the colour as an argument, but the controls' Draw takes none, so the
  // fade reaches them through the batcher's tint. Projection and tint are both put back afterwards
  // for whatever is drawn next.
  batcher.tint = colour;
  ForEachControl([&](Control& control) { control.Draw(batcher); });

  batcher.projection = savedProjection;
  batcher.tint = savedTint;
}

// The stored corner and side pieces are the right side's; the left side mirrors them.
void PopUpWindow::DrawFrame(QuadBatcher& batcher, Color colour) {
  const float w = width, h = height;
  const PieceSize ct = SizeOf(*CornerTop), cb = SizeOf(*CornerBottom), bt = SizeOf(*BorderTop);
  const PieceSize bb = SizeOf(*BorderBottom), side = SizeOf(*Side);
  // Drawn first, so the corners, borders and sides cover its edges.
  DrawPieceIn(batcher, *Background, {x + kBackgroundInset, y + kBackgroundInset, w - 2 * kBackgroundInset,
                                     h - 2 * kBackgroundInset},
              false, colour);
  DrawPieceAt(batcher, *CornerTop, {Px(x), Px(y)}, true, colour);
  DrawPieceAt(batcher, *CornerTop, {Px(x + w - ct.w), Px(y)}, false, colour);
  DrawPieceAt(batcher, *CornerBottom, {Px(x), Px(y + h - cb.h)}, true, colour);
  DrawPieceAt(batcher, *CornerBottom, {Px(x + w - cb.w), Px(y + h - cb.h)}, false, colour);
  DrawPieceIn(batcher, *BorderTop, {Px(x + ct.w), Px(y), w - 2.0f * ct.w, bt.h}, false, colour);
  DrawPieceIn(batcher, *BorderBottom, {Px(x + cb.w), Px(y + h - bb.h), w - 2.0f * cb.w, bb.h}, false, colour);
  // The sides fill what the two corners leave: a height of 100 with corners 20 and 30 high leaves
  // 50.
  const float sideHeight = h - ct.h - cb.h;
  DrawPieceIn(batcher, *Side, {Px(x), Px(y + ct.h), Px(side.w), sideHeight}, true, colour);
  DrawPieceIn(batcher, *Side, {Px(x + w - side.w), Px(y + ct.h), side.w, sideHeight}, false, colour);
}

// Texts on whole pixels, below the close button when there is one; pictures where their offsets
// say, not rounded.
void PopUpWindow::DrawLines(QuadBatcher& batcher, Color colour) {
  const float ox = 0.0f;
  const float oy = CloseButton ? Px(CloseButton->height + SizeOf(*CornerTop).h) : 0.0f;
  const float padding = static_cast<float>(Padding), spacing = static_cast<float>(RowSpacing);
  for (const Array<Handle<TextInfo>>& row : Rows) {
    for (const Handle<TextInfo>& handle : row) {
      if (!handle) continue;
      TextInfo& item = *handle;
      // The window's fade and the line's own multiply: half of each leaves about a quarter of the
      // text colour's alpha.
      const Color c = Color::ScaleAlpha(ModulateColor(item.TextColor.Current(), colour), item.Alpha.Current());
      const Thickness& m = item.Margin;
      if (item.Layout) {
        // Each term is truncated by itself, so a text keeps the same whole-pixel distance from the
        // window's truncated corner while the window eases. With x 100.6, Padding 15 and no offset
        // or margin, tx is 115.
        const int32_t tx = TruncToInt32(x) + TruncToInt32(ox) + Padding + TruncToInt32(Px(item.OffsetX.Current() + m.left));
        const int32_t ty = TruncToInt32(y) + TruncToInt32(oy) + TruncToInt32(Px(spacing + m.top)) +
                           TruncToInt32(Px(item.OffsetY.Current()));
        batcher.DrawTextLayout(item.Layout, static_cast<float>(tx), static_cast<float>(ty), c);
      }
      if (item.Picture) {
        item.Picture->Draw(batcher,
                           {x + padding + item.OffsetX.Current() + m.left, y + spacing + m.top + item.OffsetY.Current()}, c);
      }
    }
  }
}

}  // namespace Game
