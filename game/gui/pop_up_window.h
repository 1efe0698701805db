#pragma once
// Game::PopUpWindow: the small framed panel shown next to an object: the map objects' tooltips,
// hints ("no path", "no workers") and resource panels, the tutorial's tips with a close button.
// Its content is rows of lines (Game::TextInfo: texts or pictures with their own offsets, colours
// and fades) and, under them, a column of controls (buttons, a progress bar). It is a plain game
// object, not a control: it places, steps, draws and routes input to its controls itself, in
// screen coordinates.
//
//   Handle<Game::PopUpWindow> hint = Game::PopUpWindow::Create(3.0f);   // closes after 3 s
//   hint->Rows.Append(Array<Handle<Game::TextInfo>>());
//   hint->Rows[0].Append(Game::TextInfo::CreateWithFont(text, font, {0, 0}, colour));
//   screen->AddObject(hint);
//   hint->PlaceNear(tree, 0.0f, 0.0f);   // above the tree, inside the visible width
//   hint->Open = 1;                      // pops in within 0.05 s
//
// PlaceNear measures the shown lines (each its content plus its margins, Padding and RowSpacing,
// at its target offsets), adds the close button's room and the shown controls (each its height +
// 10, the width growing to hold it beside the close button and a corner), and puts the window's
// bottom on the anchor's top (the vertical part of its template's touch rectangle when it has one),
// centred on the anchor's hot spot and moved by (dx, dy); kept within the visible width (the left
// edge first) and, when its top would be above 40, put below the anchor instead. The first
// placement jumps there from the parked values (-1000); later ones ease position and size over
// 0.25 s, and new lines wait at alpha 0 until the frame has finished resizing. The controls go
// into a centred column under the lines at once (a hidden one takes no room in the size yet moves
// the later ones down); the close button into the top right corner.
//
// Open pops the window in (Appear up at 20 per second), Closing pops it out at once with its lines
// frozen and, once it is gone, clears both flags. A Lifetime other than -99 (kNoTimeLimit) counts
// down in every update and clears Open when it runs out. While the current screen is paused the
// window stands still (its lifetime too), except that a closing one still pops out. Drawn at the
// pop curve's scale about its centre, alpha eased with Appear, on layer 502: the frame (its stored
// corner and side pieces are the right side's, the left side mirrors them; the three shadow pieces
// are held, never drawn), the lines (texts on whole pixels below the close button, pictures where
// their offsets say), then the controls in the window's colour.
//
// Input reaches it only while acceptsInput is set, which Create and CreateDefault leave clear (the
// owner sets it) and a window with a close button sets: a press goes to the close button when it
// is over it, else to the controls under it; moves go to the control that took the press (so a
// button dragged off lets go), the release only while the pointer is still over it; the hover
// pass gives the controls enter, hover and leave. A frame piece or close-button picture that is
// not registered throws GameError from the constructor.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/gui/button.h"
#include "game/gui/control.h"
#include "game/gui/text_info.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/curves.h"
#include "runtime/handle_table.h"

namespace Game {

inline constexpr const char* kPopUpFolder = "data\\images\\gui\\pop_up\\";
inline constexpr const char* kCloseButtonFolder = "data\\images\\gui\\tutorial\\close_button";

class PopUpWindow : public GameObject {
 public:
  static constexpr int32_t kLayer = 502;
  static constexpr float kNoTimeLimit = -99.0f;

  PopUpWindow(float lifetime, uint8_t withCloseButton);
  ~PopUpWindow() override = default;

  // A window closing itself after `lifetime` seconds (kNoTimeLimit: never), without close button.
  static Handle<PopUpWindow> Create(float lifetime) { return ::Create<PopUpWindow>(lifetime, 0); }
  static Handle<PopUpWindow> CreateDefault() { return Create(kNoTimeLimit); }
  // Without time limit, with the close button of "data\images\gui\tutorial\close_button" (the
  // owner binds its click).
  static Handle<PopUpWindow> CreateWithCloseButton() { return ::Create<PopUpWindow>(kNoTimeLimit, 1); }

  // Measures, sizes and places the window by the anchor; see the header comment.
  void PlaceNear(Handle<GameObject> anchor, float dx, float dy);

  void OnPress(const Point& p, int32_t button) override;
  void OnMove(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnHover(const Point& p) override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  Handle<Animation> CornerTop{};
  Handle<Animation> CornerBottom{};
  Handle<Animation> BorderTop{};
  Handle<Animation> BorderBottom{};
  Handle<Animation> Side{};
  Handle<Animation> Background{};
  Handle<Animation> ShadowBackground{};
  Handle<Animation> ShadowCorner{};
  Handle<Animation> ShadowFrame{};
  Handle<Button> CloseButton{};                 // only when made with one
  Array<Array<Handle<TextInfo>>> Rows{};        // the owner appends rows and lines
  Array<Handle<Control>> Buttons{};             // the column of controls under the rows
  Handle<Control> PressedButton{};              // the control that took the press, until the release
  AnimatedValue AnimX{};
  AnimatedValue AnimY{};
  AnimatedValue AnimWidth{};
  AnimatedValue AnimHeight{};
  uint8_t Closing{};   // set: pop out at once
  uint8_t Open{};      // set: pop in
  float Appear{};      // 0..1
  float Lifetime{};    // seconds left; kNoTimeLimit: never closes itself
  int32_t Padding = 15;
  int32_t RowSpacing = 5;

 private:
  // Every control of the column, then the close button.
  template <class F>
  void ForEachControl(F&& f);
  void DrawFrame(QuadBatcher& batcher, Color colour);
  void DrawLines(QuadBatcher& batcher, Color colour);
};

}  // namespace Game
