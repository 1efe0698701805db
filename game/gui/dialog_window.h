#pragma once
// The framed window of the game's interface: twelve pictures of "data\images\gui\dialog_window\"
// laid about a rectangle. Every dialog draws it about its own rectangle (dialog.h); the main menu
// draws it about its column of buttons and the briefing about its page, with nothing dimmed behind.
//
//   WindowPieces pieces = WindowPieces::Load();       // GameError for a picture not registered
//   DrawWindow(batcher, pieces, {337, 200, 350, 540}, Color{255, 255, 255, 255});
//
// DrawWindow is three passes, each callable alone:
// - DrawWindowLight: the light about the frame, added (the additive material) in the colour given:
//   the corner and edge pieces belong to the top right corner and the top edge, the other six are
//   turned copies. The default material is set again after it. Not rounded.
// - DrawWindowParchment: four shadow corners and four shadow edges turned about the rectangle, 2
//   pixels inside it, and the flat background between them.
// - DrawWindowFrame: the corners at their own size (the left ones as stored, the right ones
//   mirrored), the top and bottom borders stretched between them (the bottom one starting 4 pixels
//   below the bottom corners' top), the side weave halfway down each side (at x - 8 and, mirrored,
//   at x + width - 13: fixed numbers, whatever its width), and the side pieces above and below it.
// The parchment and the frame go to whole pixels (halves down) and are drawn in white: the batcher's
// tint alone fades them.

#include "presentation/animation_player.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/handle_table.h"

namespace Game {

inline constexpr const char* kDialogWindowFolder = "data\\images\\gui\\dialog_window\\";

// The twelve pictures, in the order they are loaded.
struct WindowPieces {
  Handle<Animation> shadowCorner{};  // "dialog_background_shadow_corner"
  Handle<Animation> shadow{};        // "dialog_background_shadow"
  Handle<Animation> background{};    // "dialog_background"
  Handle<Animation> cornerTop{};     // "dialog_corner_top"
  Handle<Animation> cornerBottom{};  // "dialog_corner_bot"
  Handle<Animation> borderTop{};     // "dialog_border_top"
  Handle<Animation> borderBottom{};  // "dialog_border_bot"
  Handle<Animation> sideTop{};       // "dialog_side_top"
  Handle<Animation> sideBottom{};    // "dialog_side_bot"
  Handle<Animation> sideWeave{};     // "dialog_side_weave"
  Handle<Animation> cornerLight{};   // "dialog_corner_light"
  Handle<Animation> borderLight{};   // "dialog_border_light"

  // All twelve of kDialogWindowFolder; GameError for the first one not registered.
  static WindowPieces Load();
};

void DrawWindowLight(QuadBatcher& batcher, const WindowPieces& pieces, const QuadRect& r, Color light);
void DrawWindowParchment(QuadBatcher& batcher, const WindowPieces& pieces, const QuadRect& r);
void DrawWindowFrame(QuadBatcher& batcher, const WindowPieces& pieces, const QuadRect& r);
// The three passes, in that order.
void DrawWindow(QuadBatcher& batcher, const WindowPieces& pieces, const QuadRect& r, Color light);

}  // namespace Game
