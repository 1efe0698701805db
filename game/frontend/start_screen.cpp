/*
 * Ties a timed progress bar to a paced read of texture pages: loadFraction drives both the eased
 * bar and the number of pages due. The constructor lists the page names up front, because Update
 * works out its target from the full count. Readiness is read back from bar->Progress, which
 * Update and the input handlers both test, so a full bar ends the timing and opens the way to the
 * menu.
 */
#include "game/frontend/start_screen.h"

#include <algorithm>
#include <utility>

#include "engine/files/file_manager.h"
#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/screen_registry.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/geometry.h"
#include "runtime/log.h"

namespace Game {

KQ_SCREEN(ScreenId::StartScreen, StartScreen);

namespace {

constexpr float kViewWidth = 1024.0f;
constexpr float kBackgroundLeft = -171.0f;  // the left edge of the 1366-pixel view
constexpr float kBarTop = 675.0f;

// The animation object of that name, or, when there is no such animation, nothing and a line in
// the log.
Handle<AnimationObject> MakePicture(const char* name) {
  if (!FindSpriteAnimation(String(name))) {
    kqLog("screens", "start screen: no animation \"%s\"; the screen goes on without it", name);
    return {};
  }
  return Create<AnimationObject>(String(name));
}

}  // namespace

StartScreen::StartScreen() {
  pageNames.SetGrowStep(16);
  if (const Handle<AnimationObject> background = MakePicture(kStartScreenBackground)) {
    background->x = kBackgroundLeft;
    background->y = 0.0f;
    background->layer = 0;
    background->animation->spriteAnimation->useAtlas = 0;  // shared: off for every user
    AddObject(background);
  }
  if (const Handle<AnimationObject> logo = MakePicture(kStartScreenLogo)) {
    const SpriteAnimation& sprite = *logo->animation->spriteAnimation;
    // Subtracting boxLeft centres the picture's box rather than its origin: a box 400 wide with
    // boxLeft 30 should start at (1024 - 400) / 2 = 312, so x becomes 282.
    logo->x = static_cast<float>(NearestPixel((kViewWidth - sprite.boxWidth) / 2.0f)) - sprite.boxLeft;
    logo->y = static_cast<float>(NearestPixel(logo->y));
    logo->layer = 1;
    AddObject(logo);
  }
  bar = ProgressBar::CreateStartScreenBar(0, 1);
  bar->ShowLabel = 1;
  bar->WaitForKey = 1;
  bar->x = static_cast<float>(NearestPixel((kViewWidth - bar->width) / 2.0f));
  bar->y = kBarTop;
  bar->layer = 1;
  AddObject(bar);
  nextPage = 0;
  for (const char* base : kPreloadedPageBases) CollectPages(String(base));
  loadFraction = 0.0f;
}

void StartScreen::CollectPages(const String& base) {
  for (int32_t i = 0;; ++i) {
    String name = base + "_" + String::FromInt(i, 2) + ".png";
    // A gap in the numbering ends the base: with _00, _01 and _03 on disk, _03 is not listed.
    if (!fileExists(name.View())) return;
    pageNames.Append(std::move(name));
  }
}

void StartScreen::Update(float dt) {
  GameScreen::Update(dt);
  // The full count is the default, so that should the bar fill while loadFraction is still short
  // of 1, the next step reads what is left.
  int32_t target = pageNames.Count();
  if (bar->Progress < 1.0f) {
    loadFraction = std::clamp(loadFraction + dt / kStartScreenLoadSeconds, 0.0f, 1.0f);
    bar->SetProgress(EasedLoadingProgress(loadFraction));
    target = TruncToInt32(static_cast<float>(pageNames.Count()) * loadFraction);
  }
  // A long step can owe several pages: with 10 pages, going from 0.25 to 0.5 raises the target
  // from 2 to 5 and reads three at once. A page skipped for a GameError counts as done and is not
  // tried again.
  for (; nextPage < target; ++nextPage) PreloadPage(pageNames.At(nextPage));
}

void StartScreen::PreloadPage(const String& name) {
  ResourceRef<Image> page;
  try {
    page = GetImage(name);
  } catch (const GameError& error) {
    // Not preloaded, the page is only read again when a sprite first needs it.
    kqLog("screens", "start screen: the page \"%s\" is skipped: %s", name.CStr(), error.what());
    return;
  }
  if (page && gGame) gGame->preloadedImages.Append(std::move(page));
}

void StartScreen::OnPress(const Point& p, int32_t touchId) {
  GameScreen::OnPress(p, touchId);
  LeaveWhenReady();
}

bool StartScreen::OnGameKey(int32_t, int32_t) {
  LeaveWhenReady();
  return false;
}

void StartScreen::LeaveWhenReady() {
  // Nothing is latched here, so each further press or key repeats the request.
  if (bar->Progress >= 1.0f && gGame) gGame->RequestScreen(ScreenId::MainMenu);
}

}  // namespace Game
