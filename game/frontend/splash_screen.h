#pragma once
// Game::SplashScreen: the first screen of the run. It shows the maker's logo, then the
// publisher's, each a picture of its own file: faded in over 1 s, held 3 s, faded out over 1 s and
// dropped on the next step; then it asks for the start screen (ScreenId::StartScreen), which the
// screen switch shows after its fade. With neither file it asks on its first step.
//
// A logo is drawn at its own size with its left edge at x -171, the left edge of the widest view,
// so a picture 1366 pixels wide is centred on the 1024-pixel game view; its alpha is
// 255 x sqrt(logoFade), truncated.
//
// The screen takes no input of its own: nothing cuts it short. Start-up makes it current directly
// (the screen registry's ScreenKind::Splash); it has no screen id.
//
// Only the first logo's picture is loaded with the screen, so that the first frame comes as soon
// as it can; a later logo's is loaded when it comes to be shown (its first step or draw), on the
// black screen between two logos. A logo file that is missing is skipped without a word; one that
// exists but cannot be read throws GameError where it is loaded.

#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "presentation/image.h"
#include "runtime/array.h"
#include "runtime/resource_registry.h"

namespace Game {

class SplashScreen final : public GameScreen {
 public:
  SplashScreen();
  ~SplashScreen() override = default;

  // The logo sequence, after the base update.
  void Update(float dt) override;
  // The base draw, then the current logo.
  void Draw(QuadBatcher& batcher) override;

  // Those still to finish, the one shown element 0; an empty entry is a logo not loaded yet.
  Array<ResourceRef<Image>> logos{};
  float holdTime{};  // seconds the current logo has stayed fully shown
  float logoFade{};  // 0..1, the current logo's visibility

 private:
  // Loads logos[0] where it is not loaded yet.
  void LoadShownLogo();

  Array<String> files_{};  // of every logo found; logos holds the last logos.Count() of them
};

}  // namespace Game
