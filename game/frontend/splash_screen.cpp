/*
 * Steps a queue of logos through one fade-and-hold cycle each, with logoFade and holdTime as the
 * whole timing state. The constructor fills logos and files_ in step; later logos shrinks from the
 * front while files_ keeps its length, so the difference in length finds the file of the logo in
 * front.
 */
#include "game/frontend/splash_screen.h"

#include <algorithm>

#include "engine/files/file_manager.h"
#include "engine/graphics/sprite.h"
#include "game/app/game.h"
#include "game/app/screen_registry.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/geometry.h"

namespace Game {

KQ_SCREEN_KIND(ScreenKind::Splash, SplashScreen);

namespace {

constexpr float kHoldSeconds = 3.0f;
constexpr float kLogoLeft = -171.0f;  // the left edge of the 1366-pixel view

}  // namespace

SplashScreen::SplashScreen() {
  logos.SetGrowStep(16);
  for (const char* name : kSplashLogos) {
    if (!fileExists(name)) continue;
    files_.Append(String(name));
    logos.Append(ResourceRef<Image>());
  }
  LoadShownLogo();
  grDropDecodedAhead();  // the start's pictures decoded ahead are taken by now; one not taken goes
}

void SplashScreen::LoadShownLogo() {
  if (logos.IsEmpty() || logos[0] || files_.Count() < logos.Count()) return;
  // With two files found and one logo left the index is 2 - 1 = 1, the second file.
  logos[0] = ResourceRef<Image>(GetImage(files_[files_.Count() - logos.Count()]));
}

void SplashScreen::Update(float dt) {
  GameScreen::Update(dt);
  LoadShownLogo();
  // holdTime tells the two fades apart: it is exactly 0 until the fade-in has ended and at least
  // kHoldSeconds when the fade-out begins.
  const bool fadingIn = logoFade < 1.0f && holdTime == 0.0f;
  const bool fadingOut = logoFade > 0.0f && holdTime >= kHoldSeconds;
  if (logos.IsEmpty() && gGame) gGame->RequestScreen(ScreenId::StartScreen);
  if (fadingIn) {
    logoFade = std::clamp(logoFade + dt, 0.0f, 1.0f);
  } else if (fadingOut) {
    logoFade = std::clamp(logoFade - dt, 0.0f, 1.0f);
  } else if (logoFade != 0.0f) {
    holdTime += dt;
  } else {
    // Faded out: the next logo starts on the next step.
    holdTime = 0.0f;
    // The cycle keeps running on an empty queue until the screen is switched, hence the check.
    if (!logos.IsEmpty()) logos.RemoveAt(0);
  }
}

void SplashScreen::Draw(QuadBatcher& batcher) {
  GameScreen::Draw(batcher);
  LoadShownLogo();
  if (logos.IsEmpty() || !logos[0]) return;
  const ResourceRef<Image>& logo = logos[0];
  // The square root brightens the low end: logoFade 0.25 gives 255 x 0.5 = 127.5, so alpha 127.
  const auto alpha = static_cast<uint8_t>(TruncToInt32(255.0f * SqrtF(logoFade)));
  batcher.DrawImageProjected(logo, {kLogoLeft, 0.0f, static_cast<float>(logo->width), static_cast<float>(logo->height)},
                             {0.0f, 0.0f, 1.0f, 1.0f}, Color{255, 255, 255, alpha});
}

}  // namespace Game
