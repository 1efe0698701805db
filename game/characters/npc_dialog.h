#pragma once
// Game::NPCDialog: the modal window in which a story character speaks. It plays one speech comic
// of "data\comics\" over the dimmed level, with two buttons, "next_animation" at (590, 450), which
// turns to the comic's next page (from the last page to its end), and "skip" at (740, 450), which
// ends it (the pages as comic_pages.h reads them).
//
//   Handle<Game::NPCDialog> window = Game::NPCDialog::Create(character);   // its current speech
//   Handle<Game::NPCDialog> scene = Game::NPCDialog::CreateWithComic(String("npc_druid_speech_40.anm2"));
//   scene->closedCallback = MethodCallback::Bind(selfIndex, &MyScene::OnSpoken);  // optional
//   screen->AddObject(scene);
//   scene->Show();
//
// Show: the window opens (modal, focused, fading in over a third of a second); the level screen is
// paused with its ambient loop unless someone else paused it already; "dialogue_open" plays; the
// level objects' looping sounds are held. While the window is open the level stays paused: a pause
// menu opened and closed over it pauses it again in the window's next step.
//
// Each step the comic's clock runs (not while the HUD's pause menu is shown). When the clock
// reaches the comic's end, or after "skip", the window closes (Hide): it tells its character
// (NPC::OnDialogueClosed), calls closedCallback with itself, clears the level's pause unless the
// pause menu is shown, plays "dialogue_close", and resumes the held sounds. It fades out and then
// asks its screen to take it off. Closing happens once, however it is asked for.
//
// A speech comic that cannot be read is an empty comic: one log line names it, and the window
// closes in its first step, so that the character's quest or the scene still moves on. A character
// without a comic cannot be given a window (GameError; NPC::OpenDialogue never asks), and missing
// button or frame pictures throw GameError from Create.
//
// Main thread only.

#include <cstdint>

#include "game/characters/npc.h"
#include "game/gui/button.h"
#include "game/gui/dialog.h"
#include "presentation/anm2_animation.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class NPCDialog final : public Dialog {
 public:
  static constexpr Point kNextButtonAt{590.0f, 450.0f};
  static constexpr Point kSkipButtonAt{740.0f, 450.0f};

  // For a character, on its first speech file; GameError without one.
  explicit NPCDialog(Handle<NPC> character);
  // For a comic named directly ("npc_druid_speech_40.anm2"), with no character.
  explicit NPCDialog(const String& comicName);
  ~NPCDialog() override = default;

  static Handle<NPCDialog> Create(Handle<NPC> character) { return ::Create<NPCDialog>(std::move(character)); }
  static Handle<NPCDialog> CreateWithComic(const String& comicName) { return ::Create<NPCDialog>(comicName); }

  void ReleaseReferences() override;
  void Update(float dt) override;
  // Nothing at Appear 0; the backdrop, the comic at Appear, then the buttons at Appear.
  void Draw(QuadBatcher& batcher) override;
  void Show() override;
  void Hide() override;

  // Button handlers.
  void OnNextClicked(Handle<Button> button);
  void OnSkipClicked(Handle<Button> button);

  // Fields, in order.
  Handle<NPC> npc{};                     // the speaker; empty for a window made for a comic name
  ResourceRef<Anm2Animation> comic{};    // this window's own instance
  MethodCallback closedCallback{};       // called with the window once it closes; optional
  Handle<Button> skipButton{};
  uint8_t closing{};                     // Hide has run
  uint8_t skipRequested{};               // "skip" was clicked

 private:
  // The comic of "data\comics\" + name, transparent, and the two buttons; the window is modal.
  void LoadComic(const String& name);
};

}  // namespace Game
