#pragma once
// Game::SoundOwner: an object that owns looping sounds which must fall silent while a dialogue or
// the pause menu is open and stop when its screen ends: the main building (its object sound),
// factories (two production sounds), the druid's bear and the shuttle station (one sound each).
// The ambient sound manager finds these objects among the current screen's by a checked cast
// and pauses, stops and resumes their playing sounds.
//
// Owners start their looping sounds only while Game::AmbientSoundManager::ObjectSoundsHeld() is
// false (the pause menu is not open).

#include <span>

#include "runtime/resource_registry.h"

class SoundInstance;

namespace Game {

class SoundOwner {
 public:
  // The object's looping sounds, in the object's order; entries may be empty.
  virtual std::span<const ResourceRef<SoundInstance>> LoopingSounds() const = 0;

 protected:
  ~SoundOwner() = default;
};

}  // namespace Game
