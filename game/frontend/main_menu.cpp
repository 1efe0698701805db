/*
 * Builds the whole menu in its constructor, and from then on reacts through callbacks bound to the
 * screen's own index. The game's current player steers most of it: Update polls it to enable Play
 * and to start a first run, while the greeting and the comics read it only when UpdateGreeting or
 * RebuildComicsObjects is called. The profiles, options, scores and mode dialogs share one path,
 * ShowMenuDialog, which fills a handle field at the first press and reuses it afterwards.
 */
#include "game/frontend/main_menu.h"

#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/app/screen_registry.h"
#include "game/gui/menu_comics_object.h"
#include "game/gui/message_box.h"
#include "presentation/quad_batcher.h"
#include "runtime/geometry.h"
#include "runtime/log.h"

namespace Game {

KQ_SCREEN(ScreenId::MainMenu, MainMenu);

namespace {

constexpr float kScreenWidth = 1024.0f;
constexpr Color kWhite{255, 255, 255, 255};

// Rounds to a whole pixel: a width of 350 gives (1024 - 350) / 2 = 337.
float CentredLeft(float width) { return static_cast<float>(NearestPixel((kScreenWidth - width) * 0.5f)); }

}  // namespace

MainMenu::MainMenu() {
  background = Animation::MakeFromCString("data\\images\\mainmenu\\main_menu");
  if (SpriteAnimation* sprite = background->spriteAnimation.Get()) sprite->useAtlas = 0;
  frame = WindowPieces::Load();

  greeting = Label::MakeFromWideText(u" ");
  UpdateGreeting();
  AddObject(greeting);

  const Handle<AnimationObject> logo = Create<AnimationObject>(String("data\\images\\gui\\logo\\main_menu_logo"));
  // The sprite's box begins boxLeft pixels from the object's origin, so the origin moves left by
  // that much and the box itself is centred. With width 400 and boxLeft 20, x is 312 - 20 = 292.
  const float boxLeft = logo->animation->spriteAnimation ? logo->animation->spriteAnimation->boxLeft : 0.0f;
  logo->x = CentredLeft(logo->width) - boxLeft;
  AddObject(logo);

  // Each call takes top by reference and moves it down, so the order of these calls is the order
  // on the screen.
  float top = kButtonTop;
  playButton = AddMenuButton("button play", &MainMenu::OnPlayButton, top);
  AddMenuButton("button profiles", &MainMenu::OnProfilesButton, top);
  // ShowModeDialog is overloaded; the handler parameter's type picks the version that takes a
  // button.
  AddMenuButton("button mode", &MainMenu::ShowModeDialog, top);
  AddMenuButton("button options", &MainMenu::OnOptionsButton, top);
  AddMenuButton("button scores", &MainMenu::OnScoresButton, top);
  AddMenuButton("button exit", &MainMenu::OnExitButton, top);
  playButton->Enabled = gGame->currentPlayer ? 1 : 0;

  RebuildComicsObjects(true);
  gGame->mainMenu = Handle<MainMenu>::FromIndexCounted(selfIndex);  // last: nothing throws after it
}

Handle<Button> MainMenu::AddMenuButton(const char* captionKey, void (MainMenu::*handler)(Handle<Button>), float& top) {
  const Handle<Button> button = CreateLargeMenuButton();
  button->Caption = gGame->stringsInfo.GetText(captionKey);
  button->OnClick = MethodCallback::Bind(selfIndex, handler);
  button->x = CentredLeft(button->width);
  // Only the drawn position is rounded. The running top keeps its fraction, so rounding does not
  // add up down the column.
  button->y = static_cast<float>(NearestPixel(top));
  top += button->height + kButtonSpacing;
  AddObject(button);
  return button;
}

void MainMenu::Update(float dt) {
  GameScreen::Update(dt);
  playButton->Enabled = gGame->currentPlayer ? 1 : 0;
  // The kept handle stops a second dialog from being made on the next update, while there is still
  // no player.
  if (!gGame->currentPlayer && !newPlayerDialog) {  // a first run: no way on without a profile
    newPlayerDialog = NewPlayerDialog::Create(true);
    AddObject(newPlayerDialog);
    newPlayerDialog->Show();
    gGame->focusedObject = newPlayerDialog->nameBox;
  }
}

void MainMenu::UpdateGreeting() {
  const Handle<Player> player = gGame->currentPlayer;
  greeting->SetText(player ? gGame->stringsInfo.GetText("hello player") + u" " + player->name : WString(u" "), -1);
  // Placed after SetText because the width depends on the new text.
  greeting->SetPosition({CentredLeft(greeting->width), kGreetingTop});
}

void MainMenu::Draw(QuadBatcher& batcher) {
  background->Draw(batcher, Point{kBackgroundLeft, 0.0f}, kWhite);
  DrawWindow(batcher, frame, kFrame, kWhite);
  GameScreen::Draw(batcher);
}

void MainMenu::RebuildComicsObjects(bool save) {
  const Handle<Player> player = gGame->currentPlayer;
  // Without a player the comics already on the menu stay, and nothing is saved even when save is
  // set.
  if (!player) return;
  for (int32_t i = 0; i < objects.Count();) {
    if (Handle<MenuComicsObject>::DynamicCast(objects[i])) {
      // The index stays put after a removal, since the next object moves into this place;
      // advancing would skip it.
      RemoveObjectAt(i);
    } else {
      ++i;
    }
  }
  const Handle<PlayerStats> stats = player->GetCurrentStats();
  for (int32_t slot = 0; slot < kComicCount; ++slot) {
    const bool unlocked = stats->comicsUnlocked.At(slot) != 0;
    // Unlocked 0 gives a locked picture; unlocked 1 with first-shown 0 is made locked and then
    // revealed; 1 and 1 is made unlocked at once.
    const bool isNew = unlocked && !stats->comicsFirstShown.At(slot);
    const Handle<MenuComicsObject> comic =
        Create<MenuComicsObject>(slot + MenuComicsObject::kFirstKind, unlocked && !isNew);
    if (isNew) {
      comic->BeginReveal();
      stats->comicsFirstShown.At(slot) = 1;
    }
    AddObject(comic);
  }
  if (save) gGame->SavePlayers();
}

void MainMenu::OnModeChosen(Handle<ModeDialog>) { RebuildComicsObjects(false); }

void MainMenu::OnPlayButton(Handle<Button>) {
  gGame->RequestScreen(ScreenId::Map);
  gGame->mainMenu = nullptr;
}

template <class D>
void MainMenu::ShowMenuDialog(Handle<D>& dialog) {
  // The field is passed by reference, so the dialog made here is found again at the next press. D
  // needs a Create without arguments and a Show.
  if (!dialog) {
    dialog = D::Create();
    AddObject(dialog);
  }
  gGame->focusedObject = dialog;
  dialog->Show();
}

void MainMenu::ShowModeDialog() {
  // Read before ShowMenuDialog fills the field, so the callback is bound only when the dialog has
  // just been made.
  const bool made = static_cast<bool>(modeDialog);
  ShowMenuDialog(modeDialog);
  if (!made) modeDialog->OnModeChosen = MethodCallback::Bind(selfIndex, &MainMenu::OnModeChosen);
}

void MainMenu::OnProfilesButton(Handle<Button>) { ShowMenuDialog(profilesDialog); }

void MainMenu::OnOptionsButton(Handle<Button>) { ShowMenuDialog(optionsDialog); }

void MainMenu::OnScoresButton(Handle<Button>) { ShowMenuDialog(scoresDialog); }

void MainMenu::OnExitButton(Handle<Button>) {
  // Made anew at each press and kept in no field, unlike the menu's dialogs.
  const Handle<MessageBox> box = MessageBox::Create(gGame->stringsInfo.GetText("message accept exit"));
  box->YesCallback = MethodCallback::Bind(selfIndex, &MainMenu::OnExitConfirmed);
  box->layer = kExitBoxLayer;
  AddObject(box);  // the current screen: the press came to it
  box->Show();
  gGame->focusedObject = box;
}

void MainMenu::OnExitConfirmed(Handle<Button>) { gGame->RequestScreen(ScreenId::QuitScreen); }

}  // namespace Game
