#include "game/gui/commix.h"

#include "game/app/game.h"
#include "game/app/screen_registry.h"
#include "presentation/anm2_node.h"
#include "presentation/quad_batcher.h"
#include "runtime/log.h"

namespace Game {

KQ_SCREEN_COMICS(Commix);

namespace {

constexpr float kComicCentreX = 512.0f;  // the comic's origin: the middle of the 1024 x 768 view
constexpr float kComicCentreY = 384.0f;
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
  nextButton = AddButton("next_animation", &Commix::OnNextClicked, kButtonTop);
  skipButton = AddButton("skip", &Commix::OnSkipClicked, kButtonTop + nextButton->height + kButtonSpacing);
  sideFrame = Animation::MakeFromCString(kCommixSideFrame);
}

Handle<Button> Commix::AddButton(const char* captionKey, void (Commix::*handler)(Handle<Button>), float top) {
  const Handle<Button> button = CreateDialogButton();
  button->OnClick = MethodCallback::Bind(selfIndex, handler);
  button->Caption = gGame->stringsInfo.GetText(captionKey);
  button->SetPosition({kButtonLeft, top});
  AddObject(button);
  return button;
}

void Commix::OnNextClicked(Handle<Button>) { comic->SkipToNextTrack(); }

void Commix::OnSkipClicked(Handle<Button>) { skipRequested = 1; }

void Commix::Update(float dt) {
  Anm2Animation& playing = *comic;
  playing.currentTime += dt;
  playing.root->PlaySounds(playing.previousTime, playing.currentTime);
  playing.previousTime = playing.currentTime;
  const bool over = !playing.loaded || playing.currentTime >= playing.endTime || skipRequested;
  if (over && !leaving) {
    gGame->RequestScreen(nextScreen);
    leaving = 1;
  }
  GameScreen::Update(dt);
}

void Commix::Draw(QuadBatcher& batcher) {
  batcher.Flush();  // the comic draws through the engine directly, over what the batch holds
  comic->root->Draw(comic->currentTime, kComicCentreX, kComicCentreY, comic->opacity, 1.0f, 0.0f);
  sideFrame->DrawRotated(batcher, -kSideWidth, 0.0f, kSideWidth, kViewHeight, 0.0f, Point{}, kWhite);
  sideFrame->DrawRotated(batcher, kViewWidth, 0.0f, kSideWidth, kViewHeight, 0.0f, Point{}, kWhite);
  GameScreen::Draw(batcher);
}

}  // namespace Game
