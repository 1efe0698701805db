#pragma once
// Game::AmbientSoundManager: the sound backdrop of the game. It plays the menu music and each
// level's music, the level's looping ambient sound and random animal calls, fades every start in
// over two seconds, and pauses, stops and resumes the looping sounds of the objects that own them
// (Game::SoundOwner) and of the level's rain.
//
// One manager lives for the whole run, made at start-up and kept in Game::Game (ambientSound); the
// game's step calls its Update after the current screen's. The screen switch calls StopAll (unless
// the two screens keep the sounds running) and StartMenu for the menu screens; the level loader
// calls StartLevel with the view of its sound record; dialogues and the pause menu call
// PauseAmbience and UpdateObjectSounds(true) when they open, and PauseAmbience(false) and
// ResumeSounds when they close.
//
//   Two modes: menu (music1, nothing else) and level (music, ambient and animals from the level's
//   record). StartMenu does nothing while the menu music plays; StartLevel always starts anew.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/app/game_object.h"
#include "presentation/game_sound.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

namespace Game {

class AmbientSoundManager final : public GameObject {
 public:
  AmbientSoundManager();
  ~AmbientSoundManager() override;

  static Handle<AmbientSoundManager> Create();

  // Level mode with the level's sound settings: stops everything, then ambient and music from the
  // record, fading in from silence.
  void StartLevel(Handle<Metadata::LevelSoundSettings> settings);
  // Menu mode with "data\music\music1.ogg", fading in; nothing while the menu music plays.
  void StartMenu();
  void StartMusic();
  void StartAmbience();
  // Silences music, ambient loop, animal calls and the objects' looping sounds.
  void StopAll();
  // Pauses (true) or resumes (false) the ambient loop and the level's rain.
  void PauseAmbience(bool paused);
  // Adds the playing looping sounds of the current screen's sound owners to the held list, then
  // pauses (true) or stops (false) every held sound. Stopped sounds leave the held list, so that
  // ResumeSounds cannot restart them.
  void UpdateObjectSounds(bool pause);
  // Plays the held sounds again and empties the held list (a dialogue or the pause menu closed).
  void ResumeSounds();
  // Whether every tracked work sound has finished: false while the level's goals are all met;
  // otherwise finished sounds leave the list and the result is whether it is empty.
  bool AreTrackedSoundsDone();

  void Update(float dt) override;

  // The manager's objectSoundsHeld flag (false without a game or manager): owners of looping
  // sounds start them only while it is clear.
  static bool ObjectSoundsHeld();

  ResourceRef<SoundInstance> music{};
  ResourceRef<SoundEffect> ambientEffect{};
  ResourceRef<SoundInstance> ambientLoop{};
  Array<ResourceRef<SoundInstance>> animalSounds{};
  Array<ResourceRef<SoundInstance>> trackedSounds{};
  Handle<Metadata::LevelSoundSettings> levelSoundSettings{};
  bool menuMode{};
  float runningTime{};
  float fadeVolume{};
  bool objectSoundsHeld{};  // set by the game while its pause menu is open
  Array<ResourceRef<SoundInstance>> heldObjectSounds{};

 private:
  void SetStartVolumes();
  void TryAnimalCall(const Handle<Metadata::AnimalSound>& animal, const char* effect, float dt);
};

// The pause of the game's level screen, with its ambient loop: pausing a level screen not paused
// yet sets its flag and pauses the loop; resuming a paused one clears the flag and resumes the
// loop. Nothing without a level screen or when the flag is already as asked; the loop is left
// alone without a manager. Whether the flag changed.
bool PauseLevelScreen(bool pause);

// The name of the effect an ambient kind plays, null for "None" and unknown kinds.
const char* AmbientEffectName(MetadataNative::AmbientKind kind);
// The music file of a music kind, null for "None" and unknown kinds.
const char* MusicFileName(MetadataNative::MusicKind kind);

}  // namespace Game
