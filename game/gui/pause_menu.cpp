/*
 * Runs the in-level pause: Show and Hide switch the level screen and the ambient sounds between
 * held and running, and both depend on Opened to act once per change. Restart and map go through
 * Ask, which opens a confirmation whose yes button calls the matching Confirmed method; those
 * methods request the next screen. The options dialog is created on demand and kept for reuse.
 * Draw fades the backdrop, window, logo and buttons together from Appear.
 */
#include "game/gui/pause_menu.h"

#include "engine/platform/sys_keys.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/app/screen_id.h"
#include "game/gui/message_box.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/curves.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr QuadRect kWindow{337.0f, 250.0f, 350.0f, 400.0f};
// Reaches 171 pixels past each side of the 1024-wide view (-171 + 1366 = 1195 = 1024 + 171), so
// the dimming also covers a wider display.
constexpr QuadRect kWideScreen{-171.0f, 0.0f, 1366.0f, 768.0f};
constexpr float kButtonsTop = 330.0f;
constexpr float kButtonSpacing = 15.0f;
constexpr float kLogoDrop = 50.0f;
// One delay per button, in the order of the array in SetButtonsAppearing.
constexpr float kDelays[] = {0.0f, 0.1f, 0.2f, 0.4f};
constexpr Color kCaptionColour{90, 27, 4, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr const char* kLogo = "data\\images\\gui\\logo\\main_menu_logo";

float Nearest(float v) { return static_cast<float>(NearestPixel(v)); }

// The whole-byte alpha of a 0..1 value, cut toward zero.
int32_t Byte(float v) { return static_cast<int32_t>(v * 255.0f); }

}  // namespace

PauseMenu::PauseMenu() {
  x = y = 0.0f;
  width = kScreenWidth;
  height = kScreenHeight;
  struct Entry {
    Handle<AnimatedButton>* button;
    const char* key;
    void (PauseMenu::*handler)(Handle<Button>);
  };
  const Entry entries[] = {{&ContinueButton, "pause continue", &PauseMenu::OnContinue},
                           {&RestartButton, "pause restart", &PauseMenu::OnRestart},
                           {&OptionsButton, "pause options", &PauseMenu::OnOptions},
                           {&MapButton, "pause map", &PauseMenu::OnMap}};
  const ResourceRef<BitmapFont> font = GetFont(kMenuCaptionFont);
  float top = kButtonsTop;
  for (const Entry& entry : entries) {
    const Handle<AnimatedButton> button = AnimatedButton::Create();
    button->SetPosition({Nearest((kScreenWidth - button->width) * 0.5f), top});
    button->Caption = DialogText(entry.key);
    button->Font = font;
    button->CaptionColor = kCaptionColour;
    button->OnClick = MethodCallback::Bind(selfIndex, entry.handler);
    Children.Add(button);
    *entry.button = button;
    // The next top follows from the real button height: a button 60 high at 330 puts the next one
    // at 405.
    top = button->y + button->height + kButtonSpacing;
  }
  // Show returns early on an opened menu, so the menu has to start closed for the first Show to
  // take effect.
  Opened = 0;
  isModal = 1;
  layer = kLayer;
  Logo = Animation::MakeFromCString(kLogo);
}

void PauseMenu::SetButtonsAppearing(uint8_t appearing) {
  const Handle<AnimatedButton> buttons[] = {ContinueButton, RestartButton, OptionsButton, MapButton};
  for (int32_t i = 0; i < 4; ++i) {
    buttons[i]->Appearing = appearing;
    buttons[i]->Delay = buttons[i]->DelayCap = kDelays[i];
  }
}

void PauseMenu::Show() {
  if (Opened) return;
  Dialog::Show();
  SetButtonsAppearing(1);
  if (!gGame) return;
  PauseLevelScreen(true);
  if (const Handle<AmbientSoundManager> ambient = gGame->ambientSound) {
    // Raised before the update, so that the update already runs with the sounds marked as held.
    ambient->objectSoundsHeld = true;
    ambient->UpdateObjectSounds(true);
  }
}

void PauseMenu::Hide() {
  if (!Opened) return;
  Dialog::Hide();
  SetButtonsAppearing(0);
  if (!gGame) return;
  PauseLevelScreen(false);
  if (const Handle<AmbientSoundManager> ambient = gGame->ambientSound) {
    ambient->objectSoundsHeld = false;
    ambient->ResumeSounds();
  }
}

bool PauseMenu::IsSubDialogOpen() const {
  // Recognises a confirmation by the type of the focused object, so any focused message box
  // counts, not just one made by Ask. A null focus gives a null cast and falls through to the
  // options test.
  if (gGame && dynamic_cast<MessageBox*>(gGame->focusedObject.Get())) return true;
  return Options && Options->Opened;
}

void PauseMenu::OnKeyDown(int32_t key, int32_t) {
  if (key == vk::kEscape) Hide();
}

void PauseMenu::OnContinue(Handle<Button>) { Hide(); }

// Makes a new box each time and keeps no handle to it, as the box requests its own removal once
// faded out. NoCallback stays unbound, so answering no merely closes the box.
void PauseMenu::Ask(const char* textKey, void (PauseMenu::*confirmed)(Handle<Button>)) {
  const Handle<GameScreen> screen = gGame ? gGame->currentScreen : Handle<GameScreen>{};
  if (!screen) return;
  const Handle<MessageBox> box = MessageBox::Create(DialogText(textKey));
  box->YesCallback = MethodCallback::Bind(selfIndex, confirmed);
  box->layer = kSubDialogLayer;
  screen->AddObject(box);
  box->Show();
  // IsSubDialogOpen finds the box through this focus.
  gGame->focusedObject = box;
}

void PauseMenu::OnRestart(Handle<Button>) { Ask("message accept restart", &PauseMenu::OnRestartConfirmed); }

void PauseMenu::OnMap(Handle<Button>) { Ask("message exit to map", &PauseMenu::OnMapConfirmed); }

void PauseMenu::OnOptions(Handle<Button>) {
  const Handle<GameScreen> screen = gGame ? gGame->currentScreen : Handle<GameScreen>{};
  if (!screen) return;
  if (!Options) {
    Options = OptionsDialog::Create();
    Options->layer = layer + 1;
    screen->AddObject(Options);
  }
  gGame->focusedObject = Options;
  Options->Show();
}

void PauseMenu::OnRestartConfirmed(Handle<Button>) {
  const Handle<GameScreen> level = gGame->levelScreen;
  LevelServices* services = level ? level->AsLevel() : nullptr;
  // Without a level screen, or when it offers no level services, the number falls back to 0 and
  // the base screen is requested.
  gGame->RequestScreen(ScreenId::LevelScreenBase + (services ? services->LevelNumber() : 0));
  if (const Handle<AmbientSoundManager> ambient = gGame->ambientSound) ambient->ResumeSounds();
}

void PauseMenu::OnMapConfirmed(Handle<Button>) {
  Hide();
  gGame->RequestScreen(ScreenId::Map);
  // Hide returns early on a menu that is already closed, without resuming the sounds; this call
  // covers that case.
  if (const Handle<AmbientSoundManager> ambient = gGame->ambientSound) ambient->ResumeSounds();
}

void PauseMenu::Draw(QuadBatcher& batcher) {
  const float a = Appear;
  if (a == 0.0f) return;
  const float eased = a == 1.0f ? 1.0f : EaseSineInOut(a);
  // The product of two byte alphas, scaled back to a byte. Fully shown it is 255 * 127 / 255 =
  // 127, about half black; with a and eased both at 0.5 it is 127 * 63 / 255 = 31.
  const int32_t backdrop = Byte(eased) * Byte(a * 0.5f) / 255;
  batcher.DrawFullImage({}, kWideScreen, Color{0, 0, 0, static_cast<uint8_t>(backdrop)});

  const Color savedTint = batcher.tint;
  // Set only after the backdrop, whose colour carries its own fade, and put back at the end so
  // later drawing keeps the caller's tint.
  batcher.tint = Color{255, 255, 255, static_cast<uint8_t>(Byte(a))};
  DrawWindow(batcher, kWindow, kWhite);
  if (const SpriteAnimation* sprite = Logo->spriteAnimation.Get()) {
    // Subtracting boxLeft centres the sprite's box rather than its origin: a box 400 wide with
    // boxLeft 12 is drawn at 312 - 12 = 300.
    const Point at{Nearest((kScreenWidth - sprite->boxWidth) * 0.5f) - sprite->boxLeft, Nearest(sprite->boxTop) + kLogoDrop};
    Logo->Draw(batcher, at, kWhite);
  }
  Control::Draw(batcher);
  batcher.tint = savedTint;
}

}  // namespace Game
