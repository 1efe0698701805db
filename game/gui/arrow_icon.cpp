/*
 * Plays one timed showing at a time: ShowAt resets the timers, Update runs down Delay and then
 * steers Alpha by Elapsed, and Draw turns those two into the tint and the vertical swing.
 */
#include "game/gui/arrow_icon.h"

#include <algorithm>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "presentation/quad_batcher.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};

// All the goals of the level being played are met.
bool LevelWon() {
  if (!gGame || !gGame->levelScreen) return false;
  LevelServices* level = gGame->levelScreen->AsLevel();
  return level && level->GoalsMet();
}

}  // namespace

ArrowIcon::ArrowIcon() {
  Picture = Animation::MakeFromCString(kTutorialArrowImage);
  Alpha = Delay = Elapsed = 0.0f;
  Active = 0;
  if (const SpriteAnimation* sprite = Picture->spriteAnimation.Get()) {
    x = sprite->boxLeft;
    y = sprite->boxTop;
    width = sprite->boxWidth;
    height = sprite->boxHeight;
  }
  layer = kLayer;
}

void ArrowIcon::ShowAt(const Point& p, float delay) {
  if (Active) return;
  Active = 1;
  Alpha = 0.0f;
  Elapsed = 0.0f;
  Delay = delay;
  SetPosition(p);
}

void ArrowIcon::Update(float dt) {
  if (Active) {
    if (Delay > 0.0f) {
      Delay -= dt;
      return;
    }
    // Elapsed, not Alpha, picks the direction: Alpha reaches 1 after 1/3 s, the clamp holds it
    // there until Elapsed passes 3, and it is back at 0 at about 3.33 s.
    Alpha = std::clamp(Alpha + (Elapsed <= kShownTime ? kFadeRate : -kFadeRate) * dt, 0.0f, 1.0f);
    Elapsed += dt;
    if (Elapsed >= kShownTime && Alpha == 0.0f) Active = 0;
    // Alpha is left as it is, so the idle branch fades the arrow out, from 1 in a quarter of a
    // second; Elapsed stands still meanwhile, which stops the bobbing.
    if (LevelWon()) Active = 0;
    return;
  }
  Alpha = std::max(0.0f, Alpha - kIdleFadeRate * dt);
}

void ArrowIcon::Draw(QuadBatcher& batcher) {
  Picture->Draw(batcher, {x, y + SinF(kBobRate * Elapsed) * kBob}, Color::ScaleAlpha(kWhite, Alpha));
}

}  // namespace Game
