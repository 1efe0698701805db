#include "game/gui/quit_screen.h"

#include "game/app/app_state.h"
#include "game/app/screen_registry.h"

namespace Game {

KQ_SCREEN(ScreenId::QuitScreen, QuitScreen);

QuitScreen::QuitScreen() = default;

void QuitScreen::Update(float dt) {
  GameScreen::Update(dt);
  gAppState->quitRequested = true;
}

}  // namespace Game
