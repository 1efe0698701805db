#include "game/gui/dialog.h"

#include <algorithm>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/tween_curves.h"
#include "game/gui/frame_pieces.h"
#include "game/gui/label.h"
#include "presentation/material.h"
#include "presentation/modulate_color.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/curves.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr float kAppearRate = 3.0f;    // per second
constexpr float kInstantStep = 15.0f;  // added to the step of a dialog that is not animated
constexpr QuadRect kWideScreen{-171.0f, 0.0f, 1366.0f, 768.0f};
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr float kInset = 2.0f;          // the parchment lies this far inside the frame
constexpr float kBottomDrop = 4.0f;     // the bottom border sits this much lower
constexpr float kWeaveLeft = -8.0f;     // the side weave's place on the left side
constexpr float kWeaveRight = -13.0f;   // and, mirrored, from the right edge

}  // namespace

WString DialogText(const char* key) { return gGame ? gGame->stringsInfo.GetText(key) : WString::FromString(key); }

Handle<Label> AddDialogTitle(Dialog& dialog, const WString& text, float top) {
  constexpr Color kWhite{255, 255, 255, 255};
  const Handle<Label> title = dialog.Children.Add(Label::CreateWithFont(text, GetFont(kTitleFont), kWhite));
  title->SetPosition({static_cast<float>(NearestPixel((dialog.width - title->width) * 0.5f)), top});
  return title;
}

Dialog::Dialog() {
  ShadowCorner = LoadPiece(kDialogWindowFolder, "dialog_background_shadow_corner");
  Shadow = LoadPiece(kDialogWindowFolder, "dialog_background_shadow");
  Background = LoadPiece(kDialogWindowFolder, "dialog_background");
  CornerTop = LoadPiece(kDialogWindowFolder, "dialog_corner_top");
  CornerBottom = LoadPiece(kDialogWindowFolder, "dialog_corner_bot");
  BorderTop = LoadPiece(kDialogWindowFolder, "dialog_border_top");
  BorderBottom = LoadPiece(kDialogWindowFolder, "dialog_border_bot");
  SideTop = LoadPiece(kDialogWindowFolder, "dialog_side_top");
  SideBottom = LoadPiece(kDialogWindowFolder, "dialog_side_bot");
  SideWeave = LoadPiece(kDialogWindowFolder, "dialog_side_weave");
  CornerLight = LoadPiece(kDialogWindowFolder, "dialog_corner_light");
  BorderLight = LoadPiece(kDialogWindowFolder, "dialog_border_light");
  const PieceSize corner = SizeOf(*CornerTop);
  x = y = 0.0f;
  width = std::max(1024.0f, 2.0f * corner.w + SizeOf(*BorderTop).w);
  height = std::max(768.0f, corner.h + SizeOf(*CornerBottom).h + SizeOf(*SideWeave).h);
  acceptsInput = 0;
  takesFocus = 1;
  Opened = 0;
  layer = kLayer;
  Appear = 0.0f;
  LightAlpha = 1.0f;
  Animated = 1;
}

void Dialog::Show() {
  if (Opened) return;
  Opened = 1;
  acceptsInput = 1;
  if (!isModal || !gGame) return;
  if (const Handle<GameScreen> screen = gGame->currentScreen) {
    screen->modalStack.Append(Handle<GameObject>::FromIndexCounted(selfIndex));
  }
  gGame->focusedObject = Handle<GameObject>::FromIndexCounted(selfIndex);
}

void Dialog::Hide() {
  if (!Opened) return;
  Opened = 0;
  acceptsInput = 0;
  if (!isModal || !gGame) return;
  Handle<GameObject> next;
  if (const Handle<GameScreen> screen = gGame->currentScreen) {
    Array<Handle<GameObject>>& modals = screen->modalStack;
    const int32_t at = modals.IndexOf(Handle<GameObject>::FromIndexCounted(selfIndex));
    if (at >= 0) modals.RemoveAt(at);
    if (!modals.IsEmpty()) next = modals[modals.Count() - 1];
  }
  gGame->focusedObject = next;
}

void Dialog::Update(float dt) {
  if (!Animated) dt += kInstantStep;
  Control::Update(dt);
  Appear = std::clamp(Appear + (Opened ? kAppearRate : -kAppearRate) * dt, 0.0f, 1.0f);
}

void Dialog::Draw(QuadBatcher& batcher) {
  if (Appear == 0.0f) return;
  if (isModal) batcher.DrawFullImage({}, kWideScreen, Color::ScaleAlpha(kBlack, Appear * 0.5f));

  const Color savedTint = batcher.tint;
  batcher.tint = ModulateColor(savedTint, Color::ScaleAlpha(kWhite, EaseSineInOut(Appear)));
  const Matrix3 savedProjection = batcher.projection;
  const float scale = TweenCurve(Opened ? TweenCurves::DialogOpenScale : TweenCurves::DialogCloseScale).Evaluate(Appear);
  Matrix3::AboutPoint(Matrix3::Scaling(scale), {x + width / 2.0f, y + height / 2.0f})
      .Multiply(savedProjection, batcher.projection);

  DrawWindow(batcher, {x, y, width, height}, Color::ScaleAlpha(kWhite, LightAlpha));
  DrawUnderChildren(batcher);
  Control::Draw(batcher);
  DrawOverChildren(batcher);

  batcher.projection = savedProjection;
  batcher.tint = savedTint;
}

void Dialog::DrawWindow(QuadBatcher& batcher, const QuadRect& r, Color light) {
  DrawLightPass(batcher, r, light);
  DrawParchment(batcher, r);
  DrawFrame(batcher, r);
}

// The warm light about the frame, added to what lies behind: the stored pieces are the top right
// corner's and the top edge's (draws 3 and 5); the others are the same turned. Not rounded.
void Dialog::DrawLightPass(QuadBatcher& batcher, const QuadRect& r, Color colour) {
  const float X = r.x, Y = r.y, W = r.width, H = r.height;
  const PieceSize cl = SizeOf(*CornerLight), bl = SizeOf(*BorderLight);
  const float hw = Px(cl.w / 2.0f), hh = Px(cl.h / 2.0f);
  batcher.SetMaterial(&kAdditiveMaterial);
  const auto corner = [&](float cx, float cy, float angle) {
    DrawPieceIn(batcher, *CornerLight, {cx, cy, cl.w, cl.h}, false, colour, angle, {0.0f, 1.0f});
  };
  corner(X + hw, Y - hh, -kHalfPi);
  corner(X + hw, Y + H - hh - cl.h, kPi);
  corner(X + W - hw, Y - hh, 0.0f);
  corner(X + W - hw, Y + H - hh - cl.h, kHalfPi);
  const auto border = [&](float bx, float by, float length, float angle) {
    DrawPieceIn(batcher, *BorderLight, {bx, by, length, bl.h}, false, colour, angle, {0.0f, 0.0f});
  };
  border(X + hw, Y - hh, W - cl.w, 0.0f);
  border(X + W - hw, Y + H + hh, W - cl.w, kPi);
  border(X + W + hw, Y + hh + 1.0f, H - cl.h, kHalfPi);
  border(X - hw, Y + H - hh, H - cl.h, -kHalfPi);
  batcher.SetMaterial(nullptr);
}

// The parchment 2 pixels inside the frame: its darkened corners and edges turned about the
// rectangle, the flat middle between them.
void Dialog::DrawParchment(QuadBatcher& batcher, const QuadRect& r) {
  const float X = r.x, Y = r.y, W = r.width, H = r.height;
  const PieceSize sc = SizeOf(*ShadowCorner), sh = SizeOf(*Shadow);
  const Point middle{0.5f, 0.5f};
  const float left = Px(X + kInset), right = Px(X + W - sc.w - kInset);
  const float top = Px(Y + kInset), bottom = Px(Y + H - kInset - sc.h);
  const float across = Px(W - 2.0f * (sc.w + kInset)), down = Px(H - 2.0f * (sc.h + kInset));
  const float cw = Px(sc.w), ch = Px(sc.h), edge = Px(sh.h);
  DrawPieceIn(batcher, *ShadowCorner, {left, top, cw, ch}, false, kWhite, -kHalfPi, middle);
  DrawPieceIn(batcher, *ShadowCorner, {right, top, cw, ch}, false, kWhite, 0.0f, middle);
  DrawPieceIn(batcher, *ShadowCorner, {right, bottom, cw, ch}, false, kWhite, kHalfPi, middle);
  DrawPieceIn(batcher, *ShadowCorner, {left, bottom, cw, ch}, false, kWhite, kPi, middle);
  const float innerLeft = Px(X + kInset + sc.w), innerTop = Px(Y + kInset + sc.h);
  DrawPieceIn(batcher, *Shadow, {innerLeft, top, across, edge}, false, kWhite, 0.0f, middle);
  DrawPieceIn(batcher, *Shadow, {Px(X + W - kInset), innerTop, down, edge}, false, kWhite, kHalfPi);
  DrawPieceIn(batcher, *Shadow, {innerLeft, bottom, across, edge}, false, kWhite, kPi, middle);
  DrawPieceIn(batcher, *Shadow, {left, bottom, down, edge}, false, kWhite, -kHalfPi);
  DrawPieceIn(batcher, *Background, {innerLeft, innerTop, across, down}, false, kWhite);
}

// The wooden frame: the stored corner and side pieces are the left side's, the right side is
// their mirror image.
void Dialog::DrawFrame(QuadBatcher& batcher, const QuadRect& r) {
  const float X = r.x, Y = r.y, W = r.width, H = r.height;
  const PieceSize ct = SizeOf(*CornerTop), cb = SizeOf(*CornerBottom), bt = SizeOf(*BorderTop);
  const PieceSize bb = SizeOf(*BorderBottom), st = SizeOf(*SideTop), sb = SizeOf(*SideBottom);
  const PieceSize sw = SizeOf(*SideWeave);
  DrawPieceAt(batcher, *CornerTop, {Px(X), Px(Y)}, false, kWhite);
  DrawPieceAt(batcher, *CornerTop, {Px(X + W - ct.w), Px(Y)}, true, kWhite);
  DrawPieceAt(batcher, *CornerBottom, {Px(X), Px(Y + H - cb.h)}, false, kWhite);
  DrawPieceAt(batcher, *CornerBottom, {Px(X + W - cb.w), Px(Y + H - cb.h)}, true, kWhite);
  DrawPieceIn(batcher, *BorderTop, {Px(X + ct.w), Px(Y), Px(W - 2.0f * ct.w), Px(bt.h)}, false, kWhite);
  DrawPieceIn(batcher, *BorderBottom, {Px(X + cb.w), Px(Y + H - cb.h + kBottomDrop), Px(W - 2.0f * cb.w), Px(bb.h)},
              false, kWhite);
  const float weaveTop = Px(Y + (H - sw.h) / 2.0f);
  DrawPieceAt(batcher, *SideWeave, {Px(X + kWeaveLeft), weaveTop}, false, kWhite);
  DrawPieceAt(batcher, *SideWeave, {Px(X + W + kWeaveRight), weaveTop}, true, kWhite);
  const float half = (H - ct.h - cb.h - sw.h) / 2.0f;
  const float upper = Px(Y + ct.h), lower = Px(Y + cb.h + sw.h + half);
  DrawPieceIn(batcher, *SideTop, {Px(X), upper, Px(st.w), Px(half)}, false, kWhite);
  DrawPieceIn(batcher, *SideTop, {Px(X + W - st.w), upper, Px(st.w), Px(half)}, true, kWhite);
  DrawPieceIn(batcher, *SideBottom, {Px(X), lower, Px(sb.w), Px(half)}, false, kWhite);
  DrawPieceIn(batcher, *SideBottom, {Px(X + W - sb.w), lower, Px(sb.w), Px(half)}, true, kWhite);
}

}  // namespace Game
