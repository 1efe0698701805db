/*
 * Shows a picture and a footer line until the clock or a press clears showing, then fades both out
 * and asks the program to end. Update owns the fade and raises the request, while Draw only reads
 * the resulting alpha, so a failed picture or font never holds up the exit.
 */
#include "game/gui/quit_screen.h"

#include <algorithm>

#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/screen_registry.h"
#include "presentation/formatted_text.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

KQ_SCREEN(ScreenId::QuitScreen, QuitScreen);

namespace {

constexpr float kBackgroundLeft = -171.0f;  // the 1366-pixel picture centred on the 1024 view
constexpr int32_t kViewWidth = 1024;
constexpr Color kWhite{255, 255, 255, 255};

}  // namespace

QuitScreen::QuitScreen() {
  // The player asked to leave: nothing missing may turn that into another screen, so the
  // picture and the font are each told once and left out.
  try {
    background = Animation::MakeFromCString(kQuitScreenBackground);
    if (SpriteAnimation* sprite = background->spriteAnimation.Get()) sprite->useAtlas = 0;
  } catch (const GameError& error) {
    kqLogError("quit", "no background: %s", error.what());
  }
  try {
    footerFont_ = GetFont(kQuitScreenFont);
  } catch (const GameError& error) {
    kqLogError("quit", "no footer: %s", error.what());
  }
  showing = 1;
  alpha = 1.0f;
  elapsed = 0.0f;
}

void QuitScreen::OnPress(const Point& p, int32_t touchId) {
  GameScreen::OnPress(p, touchId);
  showing = 0;
}

void QuitScreen::Update(float dt) {
  GameScreen::Update(dt);
  elapsed += dt;
  if (elapsed >= kShowSeconds) showing = 0;
  // While showing is set, the clamp holds alpha at 1. On the way down it makes the fade land on
  // exactly 0, which the equality test below relies on: 0.01 less a dt of 0.016 would otherwise
  // skip past it.
  alpha = std::clamp(showing ? alpha + dt : alpha - dt, 0.0f, 1.0f);
  if (alpha == 0.0f) gAppState->quitRequested = true;
}

void QuitScreen::Draw(QuadBatcher& batcher) {
  const Color colour = Color::ScaleAlpha(kWhite, alpha);
  if (background) background->Draw(batcher, Point{kBackgroundLeft, 0.0f}, colour);
  if (!footerFont_) return;
  const Handle<FormattedText> footer = FormattedText::Create(gGame->stringsInfo.GetText("copyright"), footerFont_);
  // A footer 300 wide and 20 high starts at x 362, y 728.
  batcher.DrawTextAt(footer, (kViewWidth - footer->Width) / 2, static_cast<int32_t>(kFooterBottom) - footer->Height,
                     colour);
}

}  // namespace Game
