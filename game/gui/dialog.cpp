/*
 * Opens, closes, animates and draws a dialog window. Show and Hide switch Opened and input at
 * once, and for a modal dialog also maintain the screen's modal stack and the game's focus. Update
 * then moves Appear towards the new state, and Draw derives the backdrop, tint and scale from it,
 * so a closing dialog stays visible without taking input until Appear reaches 0.
 */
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
// Far more than a full fade: 15 seconds at 3 per second is 45, which the clamp cuts to a complete
// change in one update.
constexpr float kInstantStep = 15.0f;  // added to the step of a dialog that is not animated
constexpr QuadRect kWideScreen{-171.0f, 0.0f, 1366.0f, 768.0f};
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};

}  // namespace

WString DialogText(const char* key) { return gGame ? gGame->stringsInfo.GetText(key) : WString::FromString(key); }

Handle<Label> AddDialogTitle(Dialog& dialog, const WString& text, float top) {
  constexpr Color kWhite{255, 255, 255, 255};
  const Handle<Label> title = dialog.Children.Add(Label::CreateWithFont(text, GetFont(kTitleFont), kWhite));
  // The label must exist first, since its width is needed: 200 wide in a 1024 wide dialog gives a
  // left edge of 412.
  title->SetPosition({static_cast<float>(NearestPixel((dialog.width - title->width) * 0.5f)), top});
  return title;
}

Dialog::Dialog() {
  pieces = WindowPieces::Load();
  const PieceSize corner = SizeOf(*pieces.cornerTop);
  x = y = 0.0f;
  // Grows past the view when the pieces need it: corners of 150 and a border of 800 make 1100,
  // while smaller pieces leave 1024.
  width = std::max(1024.0f, 2.0f * corner.w + SizeOf(*pieces.borderTop).w);
  height = std::max(768.0f, corner.h + SizeOf(*pieces.cornerBottom).h + SizeOf(*pieces.sideWeave).h);
  acceptsInput = 0;
  takesFocus = 1;
  Opened = 0;
  layer = kLayer;
  Appear = 0.0f;
  LightAlpha = 1.0f;
  Animated = 1;
}

void Dialog::Show() {
  // A second call must not append the dialog to the modal stack again, because Hide removes a
  // single entry.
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
    // Looked up by handle because the dialog need not be on top. With A below B, hiding A leaves B
    // focused, and hiding B hands the focus to A. An empty stack clears the focus.
    const int32_t at = modals.IndexOf(Handle<GameObject>::FromIndexCounted(selfIndex));
    if (at >= 0) modals.RemoveAt(at);
    if (!modals.IsEmpty()) next = modals[modals.Count() - 1];
  }
  gGame->focusedObject = next;
}

void Dialog::Update(float dt) {
  // The enlarged step reaches the children too, so their fades also run ahead.
  if (!Animated) dt += kInstantStep;
  Control::Update(dt);
  Appear = std::clamp(Appear + (Opened ? kAppearRate : -kAppearRate) * dt, 0.0f, 1.0f);
}

void Dialog::Draw(QuadBatcher& batcher) {
  // The exact comparison works because the clamp in Update returns 0 itself at the lower end.
  if (Appear == 0.0f) return;
  // Drawn before the tint and scale change, so the darkening covers the whole screen while the
  // window grows; its alpha peaks at one half.
  if (isModal) DrawBackdrop(batcher);

  const Color savedTint = batcher.tint;
  batcher.tint = ModulateColor(savedTint, Color::ScaleAlpha(kWhite, EaseSineInOut(Appear)));
  const Matrix3 savedProjection = batcher.projection;
  const float scale = TweenCurve(Opened ? TweenCurves::DialogOpenScale : TweenCurves::DialogCloseScale).Evaluate(Appear);
  // Scaling keeps the centre fixed: at 0.5, a 1024 wide dialog at x 0 spans 256 to 768.
  Matrix3::AboutPoint(Matrix3::Scaling(scale), {x + width / 2.0f, y + height / 2.0f})
      .Multiply(savedProjection, batcher.projection);

  DrawWindow(batcher, {x, y, width, height}, Color::ScaleAlpha(kWhite, LightAlpha));
  DrawUnderChildren(batcher);
  Control::Draw(batcher);
  DrawOverChildren(batcher);

  batcher.projection = savedProjection;
  batcher.tint = savedTint;
}

void Dialog::DrawBackdrop(QuadBatcher& batcher) const {
  batcher.DrawFullImage({}, kWideScreen, Color::ScaleAlpha(kBlack, Appear * 0.5f));
}

void Dialog::DrawWindow(QuadBatcher& batcher, const QuadRect& r, Color light) {
  ::Game::DrawWindow(batcher, pieces, r, light);
}

}  // namespace Game
