/*
 * Lets the player choose, delete and create profiles through two modal dialogs. Both work on the
 * game's list of players and its current player, and handlers that change these save the profiles.
 * The profiles dialog remembers its choice as a name and looks the profile up when a button needs
 * it. Deleting and creating go through a further dialog: the question box answers by callback,
 * while the new-profile dialog writes its result into the open profiles dialog's list itself.
 * Volumes and display mode follow the current profile when a choice is confirmed or, after a
 * deletion, when the dialog is cancelled.
 */
#include "game/frontend/player_dialog.h"

#include "engine/app/keys.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/player.h"
#include "game/app/video_mode.h"
#include "game/frontend/main_menu.h"
#include "game/gui/label.h"
#include "game/gui/message_box.h"
#include "presentation/resource_caches.h"
#include "runtime/geometry.h"
#include "runtime/method_callback.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr float kHeaderTop = 20.0f;
// A dialog 305 wide wraps its header at 225, one 500 wide at 420.
constexpr int32_t kHeaderInset = 80;  // the header wraps this much narrower than its dialog
constexpr int32_t kBoxLayer = 800;    // dialogs opened over a profile dialog

// Profiles dialog.
constexpr QuadRect kPlayerDialog{359.0f, 126.0f, 305.0f, 515.0f};
constexpr float kListTop = 80.0f;
constexpr float kListSize = 200.0f;
constexpr float kListToButtons = 20.0f;
constexpr float kButtonSpacing = 10.0f;

// New-profile dialog.
constexpr QuadRect kNewPlayerDialog{262.0f, 264.0f, 500.0f, 240.0f};
constexpr QuadRect kNameBox{75.0f, 90.0f, 350.0f, 40.0f};
constexpr float kButtonsBottom = 220.0f;
constexpr float kButtonInset = 40.0f;

float Rounded(float v) { return static_cast<float>(NearestPixel(v)); }

WString Text(const char* key) { return gGame->stringsInfo.GetText(key); }

// Comes first in both constructors: AddHeader wraps and centres by the width set here, and the
// buttons are placed by it too.
void SetRect(Dialog& dialog, const QuadRect& r) {
  dialog.SetPosition({r.x, r.y});
  dialog.width = r.width;
  dialog.height = r.height;
}

// The dialog's header: the key's text, white, wrapped inside the dialog and centred at the top.
void AddHeader(Dialog& dialog, const char* key) {
  const Handle<Label> header = dialog.Children.Add(Label::CreateEmpty(GetFont(kProfileDialogFont), kWhite));
  header->SetText(Text(key), static_cast<int32_t>(dialog.width) - kHeaderInset);
  header->SetPosition({Rounded((dialog.width - header->width) * 0.5f), kHeaderTop});
}

// The template parameter lets the handler be a member of the concrete dialog. The binding goes
// through the dialog's own index, so the button holds no pointer to it.
template <class D>
Handle<Button> AddButton(D& dialog, const char* captionKey, void (D::*handler)(Handle<Button>)) {
  const Handle<Button> button = dialog.Children.Add(CreateDialogButton());
  button->Caption = Text(captionKey);
  button->OnClick = MethodCallback::Bind(dialog.selfIndex, handler);
  return button;
}

// The index in the game's profiles of the first of that exact name, or -1.
int32_t ProfileIndex(const WString& name) {
  const Array<Handle<Player>>& players = gGame->players;
  for (int32_t i = 0; i < players.Count(); ++i) {
    if (players[i]->name == name) return i;
  }
  return -1;
}

// The empty handle for an unknown name also serves as the test for a name that is still free.
Handle<Player> FindProfile(const WString& name) {
  const int32_t at = ProfileIndex(name);
  return at < 0 ? Handle<Player>() : gGame->players[at];
}

// The main menu's greeting follows the current profile, and its comics pictures too.
void GreetCurrentProfile(bool rebuildComics) {
  // Without a main menu there is nothing to refresh, and the profile change itself still stands.
  const Handle<MainMenu> menu = gGame->mainMenu;
  if (!menu) return;
  menu->UpdateGreeting();
  if (rebuildComics) menu->RebuildComicsObjects(true);
}

void ShowOnCurrentScreen(const Handle<Dialog>& dialog) {
  // The layer is set before the screen receives the dialog, which puts the box above the profile
  // dialog that opened it.
  dialog->layer = kBoxLayer;
  if (const Handle<GameScreen> screen = gGame->currentScreen) screen->AddObject(dialog);
  dialog->Show();
}

}  // namespace

// ---- The profiles dialog.

PlayerDialog::PlayerDialog() {
  SetRect(*this, kPlayerDialog);
  AddHeader(*this, "profile header");

  list = Children.Add(ListView::Create());
  for (const Handle<Player>& player : gGame->players) list->AddItem(player->name);
  // Without a current player no item is selected here, and selectedName takes whatever the list
  // then reports.
  if (const Handle<Player> current = gGame->currentPlayer) list->SelectItemByText(current->name, false);
  // Read by hand because the selection callback is bound only on the next line.
  selectedName = list->GetSelectedText();
  list->SelectionCallback = MethodCallback::Bind(selfIndex, &PlayerDialog::OnListSelection);
  // The list gets the same key handler as the dialog, so Enter and Escape work whichever of the
  // two has the focus.
  list->KeyCallback = KeyCallback::Bind(selfIndex, &PlayerDialog::HandleKey);
  list->SetPosition({Rounded((width - kListSize) * 0.5f), kListTop});
  list->width = list->height = kListSize;
  list->SmoothScrolling = 1;

  newPlayerButton = AddButton(*this, "button new player", &PlayerDialog::OnNewPlayerButton);
  deleteButton = AddButton(*this, "button delete", &PlayerDialog::OnDeleteButton);
  okButton = AddButton(*this, "button ok", &PlayerDialog::OnOkButton);
  cancelButton = AddButton(*this, "button cancel", &PlayerDialog::OnCancelButton);
  // The buttons stack downwards from y 300 (80 + 200 + 20). Each top follows from the height of
  // the button before it: one 40 high puts the next at 350.
  float top = list->y + list->height + kListToButtons;
  for (Button* button : {newPlayerButton.Get(), deleteButton.Get(), okButton.Get(), cancelButton.Get()}) {
    button->SetPosition({(width - button->width) * 0.5f, Rounded(top)});
    top = button->y + button->height + kButtonSpacing;
  }

  isModal = 1;
  takesFocus = 1;
}

void PlayerDialog::Update(float dt) {
  Dialog::Update(dt);
  // The buttons are judged anew in every step, so the handlers need not keep them up to date after
  // a change of the list or the selection.
  okButton->Enabled = selectedName.IsEmpty() ? 0 : 1;
  deleteButton->Enabled = list->GetSelectedText().IsEmpty() ? 0 : 1;
  newPlayerButton->Enabled = list->ItemCount() < kMaximumProfiles ? 1 : 0;
  // The condition reads as (current player and empty list) ? 0 : 1. It closes the way out after
  // the last profile has been deleted, when a blank player is current; with no current player at
  // all, cancelling stays possible.
  cancelButton->Enabled = gGame->currentPlayer && list->ItemCount() == 0 ? 0 : 1;
}

void PlayerDialog::OnKeyDown(int32_t key, int32_t flags) { HandleKey(key, flags); }

void PlayerDialog::HandleKey(int32_t key, int32_t) {
  // The real buttons are passed, so the handlers' tests of `Enabled` hold for keys as they do for
  // clicks.
  if (key == vk::kReturn) OnOkButton(okButton);
  if (key == vk::kEscape) OnCancelButton(cancelButton);
}

void PlayerDialog::OnListSelection(Handle<ListView>) {
  selectedName = list->GetSelectedText();
  // Spares the wait for the next Update, which judges the button again by selectedName.
  okButton->Enabled = 1;
}

void PlayerDialog::ApplyCurrentProfile() {
  // Cleared here, so both ways of closing the dialog settle a pending deletion, and it is not
  // applied twice.
  currentChangedUnapplied_ = false;
  const Handle<Player> current = gGame->currentPlayer;
  gGame->ApplyCurrentPlayerVolumes();
  // The display mode is switched only when the profile wants another one than is in force;
  // confirming the same profile causes no switch.
  if (current && current->fullScreen != gAppState->fullScreen) {
    Appear = 0.0f;  // gone at once rather than fading over the switch of the display mode
    SetFullScreen(current->fullScreen);
  }
}

void PlayerDialog::OnOkButton(Handle<Button> button) {
  if (!button || !button->Enabled || selectedName.IsEmpty()) return;
  // A name that matches no profile leaves the current player as it was; the rest of the handler
  // still runs. The new choice must be made before SavePlayers and ApplyCurrentProfile, which work
  // from the current player.
  if (const Handle<Player> chosen = FindProfile(selectedName)) gGame->currentPlayer = chosen;
  gGame->SavePlayers();
  ApplyCurrentProfile();
  GreetCurrentProfile(true);
  Hide();
}

void PlayerDialog::OnCancelButton(Handle<Button> button) {
  if (!button || !button->Enabled) return;
  // A deletion may have made another profile current: what it wants takes effect now, not at the
  // next confirmation.
  if (currentChangedUnapplied_) ApplyCurrentProfile();
  // Cancelling drops only the choice in the list. Profiles deleted or created while the dialog was
  // open remain so.
  gGame->SavePlayers();
  Hide();
}

void PlayerDialog::OnNewPlayerButton(Handle<Button> button) {
  if (!button || !button->Enabled) return;
  const Handle<NewPlayerDialog> dialog = NewPlayerDialog::Create(false);
  ShowOnCurrentScreen(dialog);
  // Set after the dialog is shown, so typing goes straight to the name.
  gGame->focusedObject = dialog->nameBox;
}

void PlayerDialog::OnDeleteButton(Handle<Button> button) {
  if (!button || !button->Enabled || selectedName.IsEmpty()) return;
  // Nothing is deleted yet: the question names the profile, and the work waits for the box's yes
  // callback. The profile is found again by selectedName then, which the modal box is there to
  // keep unchanged.
  const Handle<MessageBox> box = MessageBox::Create(Text("message delete user") + u" " + selectedName + u"?");
  box->YesCallback = MethodCallback::Bind(selfIndex, &PlayerDialog::OnDeleteConfirmed);
  box->NoCallback = MethodCallback::Bind(selfIndex, &PlayerDialog::OnDeleteRefused);
  ShowOnCurrentScreen(box);
  gGame->focusedObject = box;
}

void PlayerDialog::OnDeleteConfirmed(Handle<Button>) {
  const WString name = selectedName;
  Array<Handle<Player>>& players = gGame->players;
  if (const int32_t at = ProfileIndex(name); at >= 0) {
    // The successor is picked before RemoveAt, while `at` still counts the old list. Of A, B, C,
    // deleting B makes C current and deleting C makes B current. Deleting a profile that is not
    // current leaves the current one alone.
    if (players[at] == gGame->currentPlayer) {
      // The only profile leaves a blank one, in no list, until a new profile is made.
      gGame->currentPlayer = players.Count() == 1       ? Player::Create()
                             : at + 1 < players.Count() ? players[at + 1]
                                                        : players[at - 1];
      // The successor's volumes and display mode wait until the dialog is closed, so deleting
      // several profiles in a row does not switch the display each time.
      currentChangedUnapplied_ = true;
    }
    list->RemoveItem(list->Items.IndexOf(name));
    players.RemoveAt(at);
    const Handle<Player> current = gGame->currentPlayer;
    // The selection moves to the current profile, even when the deleted one was another, so that
    // OK has a name to work with.
    selectedName = current ? current->name : WString();
    list->SelectItemByText(selectedName, true);
    GreetCurrentProfile(true);
  }
  gGame->SavePlayers();
  // The question box had taken the focus; giving it back lets Enter and Escape reach this dialog
  // again.
  gGame->focusedObject = Handle<GameObject>::FromIndexCounted(selfIndex);
}

void PlayerDialog::OnDeleteRefused(Handle<Button>) {
  gGame->focusedObject = Handle<GameObject>::FromIndexCounted(selfIndex);
}

// ---- The new-profile dialog.

NewPlayerDialog::NewPlayerDialog(bool firstProfile) {
  SetRect(*this, kNewPlayerDialog);
  AddHeader(*this, "new profile header");

  nameBox = Children.Add(TextBox::Create());
  nameBox->KeyCallback = KeyCallback::Bind(selfIndex, &NewPlayerDialog::OnKeyDown);
  nameBox->SetPosition({kNameBox.x, kNameBox.y});
  nameBox->width = kNameBox.width;
  nameBox->height = kNameBox.height;

  okButton = AddButton(*this, "button ok", &NewPlayerDialog::OnOkButton);
  // Placed by the bottom edge: a button 50 high stands at y 170, and its lower edge lies 20 above
  // that of the dialog.
  okButton->y = Rounded(kButtonsBottom - okButton->height);
  // For a first profile cancelButton stays an empty handle, which OnKeyDown tests before it acts
  // on Escape.
  if (firstProfile) {
    okButton->x = Rounded((width - okButton->width) * 0.5f);  // no way out without a profile
  } else {
    okButton->x = kButtonInset;
    cancelButton = AddButton(*this, "button cancel", &NewPlayerDialog::OnCancelButton);
    // A cancel button 120 wide gets x 340 (500 - 40 - 120), mirroring the inset of the OK button.
    cancelButton->SetPosition(
        {Rounded(width - kButtonInset - cancelButton->width), Rounded(kButtonsBottom - cancelButton->height)});
  }

  isModal = 1;
  takesFocus = 0;  // a press on the dialog leaves the typing to the name box
}

void NewPlayerDialog::EnableOk() {
  const WString name = nameBox->GetText();
  // A name must be filled in and still free. Profiles are looked up by name and the first match
  // wins, so a second equal name could not be chosen or deleted on its own.
  okButton->Enabled = !name.IsEmpty() && !FindProfile(name) ? 1 : 0;
}

void NewPlayerDialog::Update(float dt) {
  Dialog::Update(dt);
  EnableOk();
  // Repeated in each step while the dialog is open, so the name box regains the focus if something
  // else has taken it.
  if (Opened) gGame->focusedObject = nameBox;
}

void NewPlayerDialog::OnKeyDown(int32_t key, int32_t) {
  if (key == vk::kReturn) OnOkButton(okButton);
  if (key == vk::kEscape && cancelButton) OnCancelButton(cancelButton);
}

void NewPlayerDialog::OnOkButton(Handle<Button> button) {
  // Typing and Enter can come in one frame: the name is judged as it stands now, not as the last
  // step saw it, so no empty or second equal name gets through.
  EnableOk();
  if (!button || !button->Enabled) return;
  const Handle<Player> player = Player::Create();
  player->name = nameBox->GetText();
  gGame->players.Append(player);

  bool openModeDialog = false;
  // The open profiles dialog shows its own copy of the names, so the new one is added and selected
  // there as well. On a main menu without that dialog, the mode dialog is due next; on another
  // screen neither happens.
  if (const Handle<MainMenu> menu = Handle<MainMenu>::DynamicCast(gGame->currentScreen)) {
    if (const Handle<PlayerDialog> profiles = menu->profilesDialog) {
      profiles->list->AddItem(player->name);
      profiles->list->SelectItemByText(player->name, true);
    } else {
      openModeDialog = true;
    }
  }
  gGame->currentPlayer = player;
  player->fullScreen = gAppState->fullScreen;  // the new profile keeps the window mode in force
  // Saved only once the player is in the list, current, and has its window mode, so that all three
  // are in place by then.
  gGame->SavePlayers();
  gGame->ApplyCurrentPlayerVolumes();
  // Only the greeting is refreshed here; the comics pictures are left as they are.
  GreetCurrentProfile(false);
  Hide();
  // Left to the end: by now the new player is current and this dialog is closing.
  if (openModeDialog) {
    if (const Handle<MainMenu> menu = gGame->mainMenu) menu->ShowModeDialog();
  }
}

void NewPlayerDialog::OnCancelButton(Handle<Button> button) {
  if (!button || !button->Enabled) return;
  // No player has been created by this point, so there is nothing to undo or save.
  Hide();
}

}  // namespace Game
