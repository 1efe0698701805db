#pragma once
// The game's sound layer over the engine's sound library (engine/sound/sound_lib.h).
//
// Every played sound is a SoundInstance, a registered resource that owns one engine sound. Named
// effects are SoundEffects (found through GetSound, presentation/resource_caches.h); each play
// loads a fresh engine sound by the effect's name, optionally panned by the horizontal screen
// position of what makes the sound, and appends the instance to the SoundManager's playing list,
// so that a one-shot sound whose caller drops it at once still plays to its end:
//
//   GetSound("chest_open")->PlayAt({x, y}, false);            // fire and forget
//   ResourceRef<SoundInstance> loop = GetSound("fire")->Play(true);  // kept, stopped by its owner
//
// Music is a SoundInstance of group 1 found through GetMusic and started with PlayMusic.
//
// The SoundManager is one global object, made by the start-up data load (it starts the sound
// library and loads the game's sound script "data\sound.ini") and deleted by the game's shut-down
// (which ends the library). Volumes: the game sets a group's volume and the stored value together
// (SetEffectsVolume, SetMusicVolume); music starts and fades are scaled by the stored music volume.
//
// Main thread only; the sound library's thread refreshes the streams behind these calls.

#include <cstdint>

#include "presentation/resource_cache.h"
#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/globals.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

struct SoundLibItem;

// One playing (or playable) engine sound, or none. When both counts reach zero the engine sound is
// released (the library frees it once it has stopped).
class SoundInstance final : public ResourceObject {
 public:
  explicit SoundInstance(SoundLibItem* engineSound = nullptr) : sound(engineSound) {}
  ~SoundInstance() override;
  SoundInstance(const SoundInstance&) = delete;
  SoundInstance& operator=(const SoundInstance&) = delete;

  // A music instance: the file loaded as a streamed sound of group 1. A name the library cannot
  // load (no sound at all) throws GameError; a missing file gives a silent sound, as the library does.
  static SecondRef<SoundInstance> ConstructMusic(const String& name);

  bool IsPlaying() const;
  // Pauses a playing sound (true) or plays a stopped one again with its own loop setting (false).
  void SetPaused(bool paused);
  // Plays the music looping and sets the music group to the stored music volume.
  void PlayMusic();

  SoundLibItem* sound = nullptr;
};

// A named effect. Its own engine sound is loaded once, when the effect is made (null when the name
// cannot be loaded: the effect then plays nothing), and never played itself.
class SoundEffect final : public ResourceObject {
 public:
  explicit SoundEffect(const String& effectName);
  ~SoundEffect() override;
  SoundEffect(const SoundEffect&) = delete;
  SoundEffect& operator=(const SoundEffect&) = delete;

  // A new instance playing the effect: looping with `loop`, else with the loop setting of the
  // script. An effect without sound gives an instance without sound, which plays nothing and is not
  // listed. With the resource registry full the sound is not heard: the reference is empty and
  // the drop is logged (LogLeftOut).
  ResourceRef<SoundInstance> Play(bool loop);
  // The same, panned by the position's x: 0 is full left, 512 the middle, 1024 full right.
  ResourceRef<SoundInstance> PlayAt(Point position, bool loop);

  SoundLibItem* sound = nullptr;
  String name;

 private:
  ResourceRef<SoundInstance> Start(bool loop, const float* pan);
};

// The pan of a sound made at screen position x: (x - 512) / 512, clamped to -1 .. 1.
float SoundPanForX(float x);

class SoundManager {
 public:
  // Starts the sound library (without a sound device it stays silent) and loads "data\sound.ini".
  SoundManager();
  ~SoundManager();  // Clear
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // The game's shut-down: unloads the script, clears the list, ends the sound library and deletes
  // the global manager. Nothing without one.
  static void Delete();

  // Releases every listed instance and frees the list.
  void Clear() noexcept { playing.Clear(); }
  // Lists an instance at an index (the players append), with its own second count.
  void AddPlaying(int32_t index, const SecondRef<SoundInstance>& instance) { playing.InsertAt(index, instance); }
  // Once per game step: drops every instance that nobody else holds and whose sound has stopped.
  void PruneFinished();
  // Stops every listed sound that plays; the instances stay listed until the next prune.
  void StopAll();

  void SetEffectsVolume(float volume);
  void SetMusicVolume(float volume);

  Array<SecondRef<SoundInstance>> playing;  // growth step 16
  float effectsVolume = 1.0f;
  float musicVolume = 1.0f;
};

// The game's one manager: made by the start-up data load, null before it and after shut-down.
extern SoundManager* gSoundManager;

// The stored music volume, 1 without a manager.
float StoredMusicVolume();

// The effect and music caches (presentation/resource_cache.h): sounds and music stay loaded until
// the game's shut-down clears the caches.
using SoundCache = ResourceCache<SoundEffect>;
using MusicCache = ResourceCache<SoundInstance>;
extern constinit Global<SoundCache> gSoundCache;
extern constinit Global<MusicCache> gMusicCache;

// The effect of a sound name ("chest_open", a section of the sound script, or a sound file),
// loaded on the first request. A name that cannot be loaded still gives an effect, which plays
// nothing.
SecondRef<SoundEffect> GetSound(const String& name);
// The music of a file ("data\music\music1.ogg"), loaded on the first request; a name the sound
// library cannot load at all throws GameError.
SecondRef<SoundInstance> GetMusic(const String& name);
