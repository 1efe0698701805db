#include "game/frontend/briefing_screen.h"

#include <algorithm>

#include "game/app/game.h"
#include "game/app/screen_registry.h"
#include "presentation/sprite_animation.h"
#include "runtime/geometry.h"

namespace Game {

KQ_SCREEN_BRIEFINGS(BriefingScreen);

namespace {

constexpr Color kWhite{255, 255, 255, 255};

}  // namespace

const char* BriefingBackground(int32_t level) {
  if (level <= 10 || level == 41) return "data\\images\\BriefingScreen\\background";
  if (level <= 20 || level == 42) return "data\\images\\BriefingScreen\\background2";
  if (level <= 30 || level == 43) return "data\\images\\BriefingScreen\\background3";
  if (level <= 40 || level == 44) return "data\\images\\BriefingScreen\\background4";
  return nullptr;
}

BriefingScreen::BriefingScreen(int32_t levelNumber) { Init(levelNumber); }

void BriefingScreen::Init(int32_t levelNumber) {
  level = levelNumber;
  gGame->levelsInfo.PlayableAt(BriefingRow(level));  // a level without a playable row has no briefing
  if (const char* picture = BriefingBackground(level)) {
    background = Animation::MakeFromCString(picture);
    background->spriteAnimation->useAtlas = 0;  // a whole-screen picture keeps its own page
  }
  bar = ProgressBar::CreateStartScreenBar(0, 1);
  bar->ShowLabel = 1;
  bar->WaitForKey = 1;
  bar->layer = 1;
  bar->SetPosition({static_cast<float>(NearestPixel(kWindowX + (kWindowWidth - bar->width) * 0.5f)),
                    kWindowY + kWindowHeight - bar->height - kBarBottomMargin});
  AddObject(bar);
  progress = 0.0f;
}

void BriefingScreen::Update(float dt) {
  GameScreen::Update(dt);
  progress = std::clamp(progress + dt / kLoadSeconds, 0.0f, 1.0f);
  bar->SetProgress(EasedLoadingProgress(progress));
}

void BriefingScreen::OnPress(const Point& p, int32_t touchId) {
  GameScreen::OnPress(p, touchId);
  StartLevelWhenReady();
}

bool BriefingScreen::OnGameKey(int32_t, int32_t) {
  StartLevelWhenReady();
  return false;
}

void BriefingScreen::StartLevelWhenReady() {
  if (bar->Progress >= 1.0f) gGame->RequestScreen(level + ScreenId::LevelScreenBase);
}

void BriefingScreen::Draw(QuadBatcher& batcher) {
  if (background) background->Draw(batcher, Point{kBackgroundLeft, 0.0f}, kWhite);
  GameScreen::Draw(batcher);
}

}  // namespace Game
