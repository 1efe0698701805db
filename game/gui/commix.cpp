/*
 * Plays a comic, then asks the game for the next screen. Init prepares the comic, its two buttons
 * and the side picture. A button handler moves the comic or sets skipRequested, and Update learns
 * of both through ComicRead.
 */
#include "game/gui/commix.h"

#include "game/app/game.h"
#include "game/app/screen_registry.h"
#include "game/gui/comic_pages.h"
#include "presentation/quad_batcher.h"
#include "runtime/log.h"

namespace Game {

KQ_SCREEN_COMICS(Commix);

namespace {

constexpr float kSideWidth = 172.0f;  // the side pieces fill the wide view's bands
constexpr float kViewWidth = 1024.0f;
constexpr float kViewHeight = 768.0f;
constexpr Color kWhite{255, 255, 255, 255};

}  // namespace

Commix::Commix(const String& comicFile, int32_t nextScreenId) { Init(comicFile, nextScreenId); }

void Commix::Init(const String& comicFile, int32_t nextScreenId) {
  comicName = comicFile;
  comic = CreateAnm2Animation(comicFile);
  nextScreen = nextScreenId;
  leaving = skipRequested = 0;
  if (!comic->loaded) {
    kqLogError("comics", "the comic \"%s\" cannot be read; going on to screen %d", comicFile.CStr(), nextScreenId);
  }
  nextButton = MakeComicButton(*this, "next_animation", &Commix::OnNextClicked, {kButtonLeft, kButtonTop});
  AddObject(nextButton);
  // Uses the first button's real height, so that button must exist by now; at 40 high, skip sits
  // at 675 + 40 + 5 = 720.
  const float skipTop = kButtonTop + nextButton->height + kButtonSpacing;
  skipButton = MakeComicButton(*this, "skip", &Commix::OnSkipClicked, {kButtonLeft, skipTop});
  AddObject(skipButton);
  sideFrame = Animation::MakeFromCString(kCommixSideFrame);
}

void Commix::OnNextClicked(Handle<Button>) { comic->SkipToNextTrack(); }

void Commix::OnSkipClicked(Handle<Button>) { skipRequested = 1; }

void Commix::Update(float dt) {
  AdvanceComic(*comic, dt);
  // The clock has already moved, so reaching the end counts in the same step. ComicRead stays true
  // afterwards, and leaving keeps the request from being repeated on later updates.
  if (ComicRead(*comic, skipRequested) && !leaving) {
    gGame->RequestScreen(nextScreen);
    leaving = 1;
  }
  GameScreen::Update(dt);
}

void Commix::Draw(QuadBatcher& batcher) {
  DrawComic(batcher, *comic);
  // The two pieces span -172 to 0 and 1024 to 1196, just outside the comic's view.
  sideFrame->DrawRotated(batcher, -kSideWidth, 0.0f, kSideWidth, kViewHeight, 0.0f, Point{}, kWhite);
  sideFrame->DrawRotated(batcher, kViewWidth, 0.0f, kSideWidth, kViewHeight, 0.0f, Point{}, kWhite);
  GameScreen::Draw(batcher);
}

}  // namespace Game
