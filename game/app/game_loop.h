#pragma once
// The game's side of the engine contract while it runs: the frame routine with its fixed steps,
// the input routine, the typed code words and a few small services used across the game.
//
// Frame (GameFrame): a pending display-mode change first; then the fixed steps, 17 ms each on the
// engine's tick, at most 10 per frame (when more are due the surplus is dropped and the step clock
// restarts from now), each Game::Update(0.017) and a prune of finished sounds; then, once a step
// has ever run, the draw. With SetDrawOnlyChanges (the game's own run) the draw is probed first,
// and drawn and presented only when the picture would differ from the one presented last (or the
// window was exposed or resized, or a texture changed); otherwise the frame waits for the next
// step. Steps are counted by the unsigned difference of ticks, so the 32-bit
// tick's wrap changes nothing. Returns true when the game wants to end.
//
// Input (OnWindowMessage, the engine's messages of engine/app/app_events.h):
//   window event   maximised: full screen (from windowed only); activity: AppState::inactive
//   press/release  buttons 1 and 2 are the pointer (touch ids 0 and -1); any other code is a key.
//                  A press of the same button at the same point within 500 ms of the previous
//                  press is also a double click. In wide mode x loses the view offset. A press
//                  with no button held, away from pointerPosition, is first a hover there: the
//                  pointer may reach a press with no move reported (resting while the window
//                  appeared or changed its mode), and the press goes to the hovered object.
//   move           to OnMove for each held button, else the hover (pointerPosition)
//   wheel          whole notches of 120, toward zero
//   character      to the focused object, then (units up to 128) the typed-code matcher
// Alt+Enter toggles full screen and still reaches the game's key handler. While a screen change
// runs (fade >= 0) no screen handler and no focused object gets anything; the held buttons and
// the typed codes are still tracked.
//
// Typed codes: registered lower case; typed characters are folded to lower case into a buffer no
// longer than the longest code; each code the buffer ends with goes to the current screen's
// OnCodeTyped.

#include <cstdint>

#include "presentation/image.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

// The engine's frame routine; true when the game wants to quit.
bool GameFrame();
// The fixed steps due now (at most 10).
void RunFixedSteps();
// Whether frames that would present the picture presented last are left undrawn (off until set).
void SetDrawOnlyChanges(bool on);
// The game's draw probed (engine/graphics/frame_probe.h): true when it would present the picture
// presented last, so that the frame need not be drawn.
bool FrameUnchanged();
// Waits until the next fixed step is due.
void WaitForNextStep();
// The engine's input routine.
void OnWindowMessage(int32_t code, int32_t first, int32_t second);
// The engine's notification hook: nothing to do.
int OnWindowActivate(int32_t code);

void RegisterTypedCode(const String& code);
void MatchTypedCodes(char16_t unit);

// An empty path gives the standard arrow, any other that cursor file.
void SetCursorFile(const String& path);
// Clears the batcher's runtime atlas and prunes the particle files nobody uses.
void ResetRuntimeAtlas();
// The whole image (or, without one, a plain rectangle in the colour) into the rectangle, turned by
// the angle about its centre.
void DrawImageRect(QuadBatcher& batcher, ResourceRef<Image> image, const QuadRect& rect, Color colour, float angle);

}  // namespace Game
