#pragma once
// Game::Dialog: the framed window of the game's interface, the base of every dialog (message box,
// mode, options, pause menu, profiles, scores, level completed, shop). A control whose children
// are the dialog's buttons, labels and fields, placed relative to its top-left corner, inside a
// wooden frame of twelve pictures of "data\images\gui\dialog_window\".
//
//   Handle<MyDialog> d = Create<MyDialog>();   // its constructor sets the rectangle, isModal, children
//   screen->AddObject(d);
//   d->Show();                                 // fades and zooms in over 1/3 s
//
// Show and Hide. Show opens a closed dialog (Opened, acceptsInput); a modal one (isModal) joins the
// current screen's modalStack, so that the screen hands it every press wherever the pointer is,
// and becomes the game's focused object, so that it gets the keys. Hide closes an open dialog; a
// modal one leaves the modalStack and the focus goes to the last modal dialog still open, or to
// nothing, whatever had it before. Show on an open dialog and Hide on a closed one change nothing.
// A closed dialog stays on its screen (drawn until it has faded out) unless its subclass asks to go.
//
// Update steps the children, then moves Appear by 3 per second toward 1 (open) or 0 (closed).
// With Animated clear the step is 15 s longer, so the dialog jumps to the end of its fade (its
// children get the longer step too).
//
// Draw, nothing at Appear 0. A modal dialog first darkens the whole wide screen (-171, 0, 1366 x
// 768) in black at alpha trunc(Appear x 0.5 x 255). Then, with the batcher's colour multiplied by
// the eased alpha (sin(Appear pi - pi/2) + 1) / 2 and the dialog scaled about its centre (opening:
// 0.75 to 1 along the dialog-open curve; closing: 1 to 1.25 along the dialog-close curve): the
// framed window about its rectangle (dialog_window.h), its light at alpha LightAlpha; then
// DrawUnderChildren, the children, DrawOverChildren.
//
// A dialog takes the focus when pressed (takesFocus), sits on layer 600 and, made plain, covers at
// least the 1024 x 768 view. It takes no keys of its own: subclasses answer Enter (13) and Escape
// (27). A frame picture that is not registered throws GameError from the constructor.

#include <cstdint>

#include "game/gui/control.h"
#include "game/gui/dialog_window.h"
#include "presentation/animation_player.h"
#include "presentation/quad_batcher.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

inline constexpr const char* kTitleFont = "Data\\Fonts\\georgia.font";  // the dialogs' white titles

class Dialog;
class Label;

// The text of a key in the game's text table, for a dialog's captions; the key itself while there
// is no game (a dialog made by a test without one).
WString DialogText(const char* key);
// A dialog's title on the frame's top band: the text in kTitleFont, white, centred on the dialog
// (to the nearest pixel, an exact half down) with its top at `top`, added to the children.
Handle<Label> AddDialogTitle(Dialog& dialog, const WString& text, float top);

class Dialog : public Control {
 public:
  static constexpr int32_t kLayer = 600;

  Dialog();
  ~Dialog() override = default;

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Slots 23 to 26.
  virtual void Show();
  virtual void Hide();
  virtual void DrawOverChildren(QuadBatcher&) {}
  virtual void DrawUnderChildren(QuadBatcher&) {}

  float Appear{};            // 0 not drawn .. 1 fully shown
  float LightAlpha = 1.0f;   // the frame's light pieces
  uint8_t Opened{};          // between Show and Hide
  WindowPieces pieces{};     // the window's twelve pictures
  uint8_t Animated = 1;      // clear: every update ends the fade at once

 protected:
  // A modal dialog's backdrop: the whole wide screen (-171, 0, 1366 x 768) in black at alpha
  // trunc(Appear x 0.5 x 255).
  void DrawBackdrop(QuadBatcher& batcher) const;
  // The window without its backdrop, zoom and children: the light pass (in `light`, additive), the
  // parchment and the frame about the rectangle r.
  void DrawWindow(QuadBatcher& batcher, const QuadRect& r, Color light);
};

}  // namespace Game
