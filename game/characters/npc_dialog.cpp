/*
 * Plays a speech comic over the paused level and reports when it has ended. The constructors load
 * the comic and its buttons, and Show pauses the level. Update then runs the comic's clock and
 * turns its end, or a click on skip, into Hide. Hide tells the character and the callback, while
 * later steps fade the window out and ask for its removal. Appear, stepped by Dialog, drives the
 * opacity of the window and the moment it may go.
 */
#include "game/characters/npc_dialog.h"

#include <utility>

#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/effects/ray.h"
#include "game/gui/comic_pages.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "presentation/game_sound.h"
#include "presentation/modulate_color.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr const char* kComicFolder = "data\\comics\\";

// A missing level or HUD counts as no menu, so a comic played without them still advances and
// closes.
bool PauseMenuShown() {
  Level* level = Level::Played();
  HudServices* hud = level ? level->Hud() : nullptr;
  return hud && hud->PauseMenuShown();
}

void PlayOnce(const char* sound) {
  if (const SecondRef<SoundEffect> effect = GetSound(String(sound))) effect->Play(false);
}

// The level objects' looping sounds: held while a window is open, played again after.
void HoldObjectSounds() {
  if (gGame && gGame->ambientSound) gGame->ambientSound->UpdateObjectSounds(true);
}

// The druid's beam's speech: a window of its own on the current screen.
void OpenRaySpeech(const char* comicName) {
  GameScreen* screen = CurrentScreen();
  if (!screen) return;
  Handle<NPCDialog> window;
  try {
    window = NPCDialog::CreateWithComic(String(comicName));
  } catch (const TableFullError&) {
    // A full table goes on to the caller; a GameError ends below with a log line and no window.
    throw;
  } catch (const GameError& error) {
    kqLogError("characters", "the comic \"%s\" cannot be shown: %s", comicName, error.what());
    return;
  }
  screen->AddObject(window);
  window->Show();
}
// The comma expression registers the opener during static initialisation and yields true; the
// constant exists for that side effect and is not read.
[[maybe_unused]] const bool kRaySpeechOpener = (SetRaySpeechOpener(&OpenRaySpeech), true);

}  // namespace

NPCDialog::NPCDialog(Handle<NPC> character) {
  npc = std::move(character);
  // Tested before speechFiles[0] is read; a null character gets its own wording because its
  // nameKey cannot be read.
  if (!npc || npc->speechFiles.IsEmpty()) {
    ThrowGameError("%s has no speech comic to open a dialogue on", npc ? npc->nameKey.CStr() : "no character");
  }
  LoadComic(String::FromWString(npc->speechFiles[0]));
}

NPCDialog::NPCDialog(const String& comicName) { LoadComic(comicName); }

void NPCDialog::LoadComic(const String& name) {
  const String file = String(kComicFolder) + name.View();
  comic = CreateAnm2Animation(file);
  comic->opacity = 0.0f;
  // An unreadable comic is logged but kept, since Update, Draw and OnNextClicked use `comic`
  // without a null test.
  if (!comic->loaded) {
    kqLogError("characters", "the speech comic \"%s\" cannot be read; the dialogue closes at once", file.CStr());
  }
  closing = skipRequested = 0;
  skipButton = Children.Add(MakeComicButton(*this, "skip", &NPCDialog::OnSkipClicked, kSkipButtonAt));
  Children.Add(MakeComicButton(*this, "next_animation", &NPCDialog::OnNextClicked, kNextButtonAt));
  isModal = 1;
}

void NPCDialog::ReleaseReferences() { npc = nullptr; }

void NPCDialog::OnNextClicked(Handle<Button>) { comic->SkipToNextTrack(); }

// The click only leaves a flag, which the next Update passes to ComicRead, so Hide and its
// callbacks do not run inside the button's handler.
void NPCDialog::OnSkipClicked(Handle<Button>) { skipRequested = 1; }

// ---- Opening and closing.

void NPCDialog::Show() {
  if (Opened || closing) return;
  Dialog::Show();
  PauseLevelScreen(true);  // left to whoever paused the level before
  PlayOnce("dialogue_open");
  HoldObjectSounds();
}

// `closing` is set before anything is called, so a callback that calls Hide again returns at once.
// The counted handle keeps the window alive even if a callback drops the last other one. The
// level's pause is cleared only after the character and the callback have run.
void NPCDialog::Hide() {
  if (closing) return;
  closing = 1;
  Dialog::Hide();
  const Handle<NPCDialog> self = Handle<NPCDialog>::FromIndexCounted(selfIndex);  // lives through the calls
  if (npc) npc->OnDialogueClosed();
  if (closedCallback.IsBound()) closedCallback.Invoke(HandleView{selfIndex});
  if (!PauseMenuShown()) PauseLevelScreen(false);
  PlayOnce("dialogue_close");
  if (gGame && gGame->ambientSound) gGame->ambientSound->ResumeSounds();
}

// ---- The step and drawing.

void NPCDialog::Update(float dt) {
  const bool menu = PauseMenuShown();
  if (!menu) {
    AdvanceComic(*comic, dt);
    // A pause menu shown and hidden over the window resumed the level: it is held again.
    if (!closing && Opened && PauseLevelScreen(true)) HoldObjectSounds();
  }
  // Tested with the pause menu up as well: the menu stops the comic's clock, not a requested skip.
  if (!closing && ComicRead(*comic, skipRequested)) Hide();
  // Appear is read before Dialog::Update moves it, so a fade that reaches 0 in one step asks for
  // removal in the next. A window hidden while Appear is still 0 asks in the same step.
  if (closing && Appear == 0.0f) removeRequested = 1;
  Dialog::Update(dt);
  comic->opacity = Appear;
}

void NPCDialog::Draw(QuadBatcher& batcher) {
  if (Appear == 0.0f) return;
  DrawBackdrop(batcher);
  const Color saved = batcher.tint;
  // The caller's tint is multiplied by white at alpha Appear, half alpha at 0.5, and put back at
  // the end so that later drawing is not faded.
  batcher.tint = ModulateColor(saved, Color::ScaleAlpha(kWhite, Appear));
  DrawComic(batcher, *comic);
  Control::Draw(batcher);
  batcher.tint = saved;
}

}  // namespace Game
