/*
 * Holds a delay that runs down step by step, in an object that Create makes and adds to the level
 * screen when there is one.
 */
#include "game/level/lightning.h"

#include "game/app/game.h"
#include "game/app/game_screen.h"

namespace Game {

namespace {

constexpr int32_t kLayer = 40;

}  // namespace

Lightning::Lightning(float delaySeconds, bool afterFlash) : soundAfterFlash(afterFlash), delay(delaySeconds) {
  layer = kLayer;
}

Handle<Lightning> Lightning::Create(float delaySeconds, bool soundAfterFlash) {
  Handle<Lightning> lightning = ::Create<Lightning>(delaySeconds, soundAfterFlash);
  if (gGame && gGame->levelScreen) gGame->levelScreen->AddObject(lightning);
  return lightning;
}

void Lightning::Update(float dt) {
  // The last step may overshoot: 0.01 less 0.016 leaves -0.006, where it stays.
  if (delay > 0.0f) delay -= dt;
}

}  // namespace Game
