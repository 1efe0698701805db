/*
 * Draws a window of any size from twelve pictures that the caller loads once and passes to each
 * draw. The passes run back to front: light, parchment, frame. In the last two, corners keep their
 * picture's size and edges take the length left over, so a larger rectangle stretches only edges
 * and middle. Many rectangles look misplaced until their angle and pivot are applied, because a
 * quarter turn makes a piece's width run down the screen. No state is kept here, but the light
 * pass changes the batcher's material while it runs.
 */
#include "game/gui/dialog_window.h"

#include "game/gui/frame_pieces.h"
#include "presentation/material.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr float kInset = 2.0f;          // the parchment lies this far inside the frame
constexpr float kBottomDrop = 4.0f;     // the bottom border sits this much lower
constexpr float kWeaveLeft = -8.0f;     // the side weave's place on the left side
// Depends on the picture's width: the weave stands 8 pixels out on the left and (width - 13) on
// the right, so the sides match for a picture 21 wide.
constexpr float kWeaveRight = -13.0f;   // and, mirrored, from the right edge

}  // namespace

// A picture that fails to load throws out of here, so the caller gets a full set or none.
WindowPieces WindowPieces::Load() {
  WindowPieces pieces;
  pieces.shadowCorner = LoadPiece(kDialogWindowFolder, "dialog_background_shadow_corner");
  pieces.shadow = LoadPiece(kDialogWindowFolder, "dialog_background_shadow");
  pieces.background = LoadPiece(kDialogWindowFolder, "dialog_background");
  pieces.cornerTop = LoadPiece(kDialogWindowFolder, "dialog_corner_top");
  pieces.cornerBottom = LoadPiece(kDialogWindowFolder, "dialog_corner_bot");
  pieces.borderTop = LoadPiece(kDialogWindowFolder, "dialog_border_top");
  pieces.borderBottom = LoadPiece(kDialogWindowFolder, "dialog_border_bot");
  pieces.sideTop = LoadPiece(kDialogWindowFolder, "dialog_side_top");
  pieces.sideBottom = LoadPiece(kDialogWindowFolder, "dialog_side_bot");
  pieces.sideWeave = LoadPiece(kDialogWindowFolder, "dialog_side_weave");
  pieces.cornerLight = LoadPiece(kDialogWindowFolder, "dialog_corner_light");
  pieces.borderLight = LoadPiece(kDialogWindowFolder, "dialog_border_light");
  return pieces;
}

// The light goes first so that the parchment and frame are painted over its inner part. The passes
// follow the handles without testing them, so pieces must come from Load.
void DrawWindow(QuadBatcher& batcher, const WindowPieces& pieces, const QuadRect& r, Color light) {
  DrawWindowLight(batcher, pieces, r, light);
  DrawWindowParchment(batcher, pieces, r);
  DrawWindowFrame(batcher, pieces, r);
}

// The warm light about the frame, added to what lies behind: the stored pieces are the top right
// corner's and the top edge's (draws 3 and 5); the others are the same turned. Not rounded.
void DrawWindowLight(QuadBatcher& batcher, const WindowPieces& pieces, const QuadRect& r, Color colour) {
  const float X = r.x, Y = r.y, W = r.width, H = r.height;
  Animation& cornerLight = *pieces.cornerLight;
  Animation& borderLight = *pieces.borderLight;
  const PieceSize cl = SizeOf(cornerLight), bl = SizeOf(borderLight);
  const float hw = Px(cl.w / 2.0f), hh = Px(cl.h / 2.0f);
  batcher.SetMaterial(&kAdditiveMaterial);
  // The pivot is the piece's bottom left corner, which lies half a piece inside the window on both
  // axes. Turning about it swings the piece outward, so each copy ends up centred on its own
  // corner of the rectangle.
  const auto corner = [&](float cx, float cy, float angle) {
    DrawPieceIn(batcher, cornerLight, {cx, cy, cl.w, cl.h}, false, colour, angle, {0.0f, 1.0f});
  };
  corner(X + hw, Y - hh, -kHalfPi);
  corner(X + hw, Y + H - hh - cl.h, kPi);
  corner(X + W - hw, Y - hh, 0.0f);
  corner(X + W - hw, Y + H - hh - cl.h, kHalfPi);
  // Here the pivot is the strip's top left end, so (bx, by) is where the strip starts and the
  // angle is the way it runs: right, left, down, then up. Its thickness always points toward the
  // window.
  const auto border = [&](float bx, float by, float length, float angle) {
    DrawPieceIn(batcher, borderLight, {bx, by, length, bl.h}, false, colour, angle, {0.0f, 0.0f});
  };
  border(X + hw, Y - hh, W - cl.w, 0.0f);
  border(X + W - hw, Y + H + hh, W - cl.w, kPi);
  border(X + W + hw, Y + hh + 1.0f, H - cl.h, kHalfPi);
  border(X - hw, Y + H - hh, H - cl.h, -kHalfPi);
  // Without this the parchment and frame that follow would be drawn with the additive material
  // too.
  batcher.SetMaterial(nullptr);
}

// The parchment 2 pixels inside the frame: its darkened corners and edges turned about the
// rectangle, the flat middle between them.
void DrawWindowParchment(QuadBatcher& batcher, const WindowPieces& pieces, const QuadRect& r) {
  const float X = r.x, Y = r.y, W = r.width, H = r.height;
  Animation& shadowCorner = *pieces.shadowCorner;
  Animation& shadow = *pieces.shadow;
  const PieceSize sc = SizeOf(shadowCorner), sh = SizeOf(shadow);
  const Point middle{0.5f, 0.5f};
  // Example: r = {337, 200, 350, 540} with 64 x 64 corners gives left 339, right 621, across 350 -
  // 132 = 218, and innerLeft 403, so the top edge ends at 403 + 218 = 621, where the right corner
  // starts. Each value is rounded by itself, so seams are sure to meet only for whole-number
  // input.
  const float left = Px(X + kInset), right = Px(X + W - sc.w - kInset);
  const float top = Px(Y + kInset), bottom = Px(Y + H - kInset - sc.h);
  const float across = Px(W - 2.0f * (sc.w + kInset)), down = Px(H - 2.0f * (sc.h + kInset));
  const float cw = Px(sc.w), ch = Px(sc.h), edge = Px(sh.h);
  DrawPieceIn(batcher, shadowCorner, {left, top, cw, ch}, false, kWhite, -kHalfPi, middle);
  DrawPieceIn(batcher, shadowCorner, {right, top, cw, ch}, false, kWhite, 0.0f, middle);
  DrawPieceIn(batcher, shadowCorner, {right, bottom, cw, ch}, false, kWhite, kHalfPi, middle);
  DrawPieceIn(batcher, shadowCorner, {left, bottom, cw, ch}, false, kWhite, kPi, middle);
  const float innerLeft = Px(X + kInset + sc.w), innerTop = Px(Y + kInset + sc.h);
  DrawPieceIn(batcher, shadow, {innerLeft, top, across, edge}, false, kWhite, 0.0f, middle);
  // The side strips turn about their top left end, not the middle: this one starts at the right
  // limit and runs down, its thickness going left. The left strip starts at the bottom corner's
  // top and runs up.
  DrawPieceIn(batcher, shadow, {Px(X + W - kInset), innerTop, down, edge}, false, kWhite, kHalfPi);
  DrawPieceIn(batcher, shadow, {innerLeft, bottom, across, edge}, false, kWhite, kPi, middle);
  DrawPieceIn(batcher, shadow, {left, bottom, down, edge}, false, kWhite, -kHalfPi);
  DrawPieceIn(batcher, *pieces.background, {innerLeft, innerTop, across, down}, false, kWhite);
}

// The wooden frame: the stored corner and side pieces are the left side's, the right side is
// their mirror image.
void DrawWindowFrame(QuadBatcher& batcher, const WindowPieces& pieces, const QuadRect& r) {
  const float X = r.x, Y = r.y, W = r.width, H = r.height;
  Animation& cornerTop = *pieces.cornerTop;
  Animation& cornerBottom = *pieces.cornerBottom;
  Animation& sideTop = *pieces.sideTop;
  Animation& sideBottom = *pieces.sideBottom;
  Animation& sideWeave = *pieces.sideWeave;
  const PieceSize ct = SizeOf(cornerTop), cb = SizeOf(cornerBottom), bt = SizeOf(*pieces.borderTop);
  const PieceSize bb = SizeOf(*pieces.borderBottom), st = SizeOf(sideTop), sb = SizeOf(sideBottom);
  const PieceSize sw = SizeOf(sideWeave);
  DrawPieceAt(batcher, cornerTop, {Px(X), Px(Y)}, false, kWhite);
  DrawPieceAt(batcher, cornerTop, {Px(X + W - ct.w), Px(Y)}, true, kWhite);
  DrawPieceAt(batcher, cornerBottom, {Px(X), Px(Y + H - cb.h)}, false, kWhite);
  DrawPieceAt(batcher, cornerBottom, {Px(X + W - cb.w), Px(Y + H - cb.h)}, true, kWhite);
  DrawPieceIn(batcher, *pieces.borderTop, {Px(X + ct.w), Px(Y), Px(W - 2.0f * ct.w), Px(bt.h)}, false, kWhite);
  DrawPieceIn(batcher, *pieces.borderBottom,
              {Px(X + cb.w), Px(Y + H - cb.h + kBottomDrop), Px(W - 2.0f * cb.w), Px(bb.h)}, false, kWhite);
  const float weaveTop = Px(Y + (H - sw.h) / 2.0f);
  DrawPieceAt(batcher, sideWeave, {Px(X + kWeaveLeft), weaveTop}, false, kWhite);
  DrawPieceAt(batcher, sideWeave, {Px(X + W + kWeaveRight), weaveTop}, true, kWhite);
  // The side pieces share the height left by corners and weave. With H = 540, corners 100 high and
  // a weave of 80, half is 130: upper piece 100 to 230, weave 230 to 310, lower piece 310 to 440,
  // where the bottom corner begins. H must exceed corners plus weave for half to stay positive.
  const float half = (H - ct.h - cb.h - sw.h) / 2.0f;
  const float upper = Px(Y + ct.h), lower = Px(Y + cb.h + sw.h + half);
  DrawPieceIn(batcher, sideTop, {Px(X), upper, Px(st.w), Px(half)}, false, kWhite);
  DrawPieceIn(batcher, sideTop, {Px(X + W - st.w), upper, Px(st.w), Px(half)}, true, kWhite);
  DrawPieceIn(batcher, sideBottom, {Px(X), lower, Px(sb.w), Px(half)}, false, kWhite);
  DrawPieceIn(batcher, sideBottom, {Px(X + W - sb.w), lower, Px(sb.w), Px(half)}, true, kWhite);
}

}  // namespace Game
