// Speech comics as the story characters look them up: the input gives a character's name key
// ("npc_woodman"), its speech number (the first byte), the comic (".anm2") and the data tree's
// list of files ("data\directories.xml"), from which the game's index of comics is made. On a
// level of the sample with four characters, the character of that key (else the first) looks its
// speech up in the index and opens its dialogue window, which plays the comic page by page
// ("next_animation" after each page) to its end. A comic that cannot be read is an empty comic
// (one log line) and the window closes in its first step; a list that cannot be read is refused as
// the game's start refuses it (one line, and nothing is played), and a list without the comic
// opens no window. Never a crash, a hang or a window that stays open.
//
// The input: the speech number, the sizes of the name key and of the comic (32-bit little endian),
// then the key, the comic and the list (the rest).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/game_fuzz.h"
#include "game/characters/npc.h"
#include "game/characters/npc_dialog.h"
#include "game/level/level.h"
#include "runtime/error.h"

namespace {

constexpr int32_t kLevel = 15;  // the fatmen, the two wardens and the woodman
constexpr int kMaxPages = 64;   // "next_animation" this often at most, then "skip"
constexpr int kMaxCloseFrames = 20;

Game::Level* TheLevel() {
  return Game::gGame ? dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get()) : nullptr;
}

Game::NPC* Character(Game::Level& level, std::string_view key) {
  Game::NPC* first = nullptr;
  for (const Handle<Game::GameObject>& object : level.objects) {
    auto* npc = dynamic_cast<Game::NPC*>(object.Get());
    if (!npc) continue;
    if (npc->nameKey.View() == key) return npc;
    if (!first) first = npc;
  }
  return first;
}

Handle<Game::NPCDialog> OpenWindow(Game::Level& level) {
  for (int32_t i = level.objects.Count() - 1; i >= 0; --i) {
    if (auto window = Handle<Game::NPCDialog>::DynamicCast(level.objects[i])) return window;
  }
  return {};
}

bool OnScreen(Game::Level& level, const Game::GameObject* object) {
  for (const Handle<Game::GameObject>& on : level.objects) {
    if (on.Get() == object) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One run for the process: the level stays, each input opens one window on it.
  static game_fuzz::GameRun run;
  static const bool onLevel =
      run.Start() && run.SwitchTo(Game::ScreenId::LevelScreenBase + kLevel, Game::ScreenKind::Level);
  if (!onLevel || size > (1u << 22)) return 0;
  const std::optional<game_fuzz::Parts> parts = game_fuzz::SplitInput(data, size, 3);
  if (!parts) return 0;
  Game::Level* level = TheLevel();
  Game::NPC* npc = level ? Character(*level, parts->part[0]) : nullptr;
  if (!npc) std::abort();  // the sample's level lost its characters

  npc->speechNumber = parts->selector;
  run.Put("data\\comics\\" + std::string(npc->SpeechTitle(npc->speechNumber).View()) + ".anm2", parts->part[1]);
  run.Put("data\\directories.xml", parts->part[2]);
  // The index of comics as the game's start makes it, from the list just written. A list that
  // cannot be read ends the game's start with its line (GameError): nothing is played then.
  ForgetDirectoryTree();
  Game::gGame->anm2Files.Clear();
  try {
    Game::Game::CollectAnm2Files(DirectoryInfo::GetTree(), Game::gGame->anm2Files);
  } catch (const GameError&) {
    Game::gGame->anm2Files.Clear();
    run.PutBack();
    return 0;
  }
  npc->LoadSpeech();

  if (npc->OpenDialogue()) {
    const Handle<Game::NPCDialog> window = OpenWindow(*level);
    if (!window) std::abort();  // opened, but not on the screen
    for (int page = 0; page < kMaxPages && !window->closing; ++page) {
      run.Step(1);
      if (!window->closing) window->OnNextClicked({});
    }
    if (!window->closing) window->OnSkipClicked({});
    for (int frame = 0; frame < kMaxCloseFrames && OnScreen(*level, window.Get()); ++frame) run.Step(1);
    if (OnScreen(*level, window.Get())) std::abort();  // a window that never closes
    if (level->paused) std::abort();                   // the level left paused behind it
  }
  run.PutBack();
  return 0;
}
