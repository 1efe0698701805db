#pragma once
// What the game-layer tests read off a running game: how often a named sound was started, the
// objects of one class on a screen (and their removal), and where a picture drawn at a point shows
// its middle.

#include <cstdint>
#include <vector>

#include "engine/sound/sound_lib.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "presentation/sprite_animation.h"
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

// Takes every object of class T off the screen, as a level made without them.
template <class T>
void RemoveAllOf(Game::GameScreen& screen) {
  for (T* object : ObjectsOn<T>(screen)) {
    screen.RemoveObject(Handle<Game::GameObject>::FromIndexCounted(object->selfIndex));
  }
}

// The middle of the first piece of the picture's first frame when it is drawn at `at`: a mirrored
// picture lands that piece within its frame's real width from the far edge.
inline Point DrawnMiddle(const Game::Animation& picture, Point at) {
  const SpriteAnimation& sprite = *picture.spriteAnimation;
  const SpritePiece& piece = sprite.frames[0][0];
  const float across = picture.flipX ? sprite.realWidth - piece.x - piece.width / 2 : piece.x + piece.width / 2;
  return {at.x + across, at.y + piece.y + piece.height / 2};
}

}  // namespace game_test
