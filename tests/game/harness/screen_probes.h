#pragma once
// What the game-layer tests read off a running game: how often a named sound was started, and the
// objects of one class on a screen.

#include <cstdint>
#include <vector>

#include "engine/sound/sound_lib.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "presentation/game_sound.h"
#include "runtime/handle_table.h"

namespace game_test {

// The sounds of that name started since the sound manager was made and still listed (a test that
// does not step the game prunes nothing).
inline int32_t Plays(const char* name) {
  int32_t n = 0;
  for (const SecondRef<SoundInstance>& instance : gSoundManager->playing) {
    n += instance && instance->sound && instance->sound->name == name ? 1 : 0;
  }
  return n;
}

// The objects of class T on the screen, in the order they joined it.
template <class T>
std::vector<T*> ObjectsOn(const Game::GameScreen& screen) {
  std::vector<T*> found;
  for (const Handle<Game::GameObject>& object : screen.objects) {
    if (auto* t = dynamic_cast<T*>(object.Get())) found.push_back(t);
  }
  return found;
}

}  // namespace game_test
