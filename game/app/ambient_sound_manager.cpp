/*
 * Runs the background sound from two starts, one for the menu and one for a level. A start that
 * goes ahead stops the old sounds, sets the mode, starts the new ones and mutes them last, and the
 * update then raises the volume step by step. Object sounds take a separate path: they are
 * gathered from the current screen into a held list, which is either paused and later replayed, or
 * stopped and emptied. The mode flag and the level settings choose the music, so both must be set
 * before it starts.
 */
#include "game/app/ambient_sound_manager.h"

#include <cmath>

#include "engine/sound/sound_lib.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/app/sound_owner.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

namespace {

constexpr const char* kMenuMusic = "data\\music\\music1.ogg";
constexpr int kMusicGroup = 1;
constexpr float kFadeRate = 0.5f;  // per second: a start fades in over two seconds

// Drops every instance whose sound is missing or has stopped.
void PruneStopped(Array<ResourceRef<SoundInstance>>& sounds) {
  // The index stays put after a removal, because another entry moves into the freed slot and has
  // to be tested too.
  for (int32_t i = 0; i < sounds.Count();) {
    if (sounds[i] && sounds[i]->IsPlaying()) {
      ++i;
    } else {
      sounds.RemoveAt(i);
    }
  }
}

void StopSound(const ResourceRef<SoundInstance>& instance) {
  if (instance && instance->sound) sndStop(instance->sound);
}

}  // namespace

// A value outside the enumeration matches no case and ends at the same null as None, on which
// StartAmbience plays no loop.
const char* AmbientEffectName(MetadataNative::AmbientKind kind) {
  using K = MetadataNative::AmbientKind;
  switch (kind) {
    case K::Forest: return "amb_forest";
    case K::RiverForest: return "amb_forest_river";
    case K::Sea: return "sea";
    case K::Winter: return "amb_winter2";
    case K::Blizzard: return "amb_blizzard";
    case K::Waterfall: return "amb_waterfall";
    case K::Lava: return "amb_lava";
    case K::Geyser: return "amb_geyser";
    case K::Cave: return "amb_cave";
    case K::None: break;
  }
  return nullptr;
}

const char* MusicFileName(MetadataNative::MusicKind kind) {
  using K = MetadataNative::MusicKind;
  switch (kind) {
    case K::Music1: return "data\\music\\music1.ogg";
    case K::Music2: return "data\\music\\music2.ogg";
    case K::Music3: return "data\\music\\music3.ogg";
    case K::Music4: return "data\\music\\music4.ogg";
    case K::NewYear: return "data\\music\\music_newyear.ogg";
    case K::None: break;
  }
  return nullptr;
}

AmbientSoundManager::AmbientSoundManager() { updatesWhilePaused = 1; }

AmbientSoundManager::~AmbientSoundManager() = default;

Handle<AmbientSoundManager> AmbientSoundManager::Create() { return ::Create<AmbientSoundManager>(); }

bool AmbientSoundManager::ObjectSoundsHeld() {
  return gGame && gGame->ambientSound && gGame->ambientSound->objectSoundsHeld;
}

// Without a game or a manager there is nothing to wait for, so the answer is true.
bool AmbientSoundManager::TrackedSoundsDone() {
  return !gGame || !gGame->ambientSound || gGame->ambientSound->AreTrackedSoundsDone();
}

// StopAll comes first because it works on the old music and loop, which the start calls replace.
// The settings and the cleared menu flag must be in place before StartAmbience and StartMusic read
// them.
void AmbientSoundManager::StartLevel(Handle<Metadata::LevelSoundSettings> settings) {
  StopAll();
  fadeVolume = 0.0f;
  levelSoundSettings = std::move(settings);
  runningTime = 0.0f;
  menuMode = false;
  StartAmbience();
  StartMusic();
  SetStartVolumes();
  objectSoundsHeld = false;
}

void AmbientSoundManager::StartMenu() {
  if (menuMode) return;  // the menu music runs on across the menu screens
  StopAll();
  fadeVolume = 0.0f;
  levelSoundSettings = nullptr;
  runningTime = 0.0f;
  // Set only after StopAll, which clears the flag, and before StartMusic, which picks the menu
  // file by it.
  menuMode = true;
  StartMusic();
  SetStartVolumes();
  objectSoundsHeld = false;
}

// Has to follow StartMusic, which in menu mode sets the group to the full stored volume; called
// earlier, its silence would be overwritten and the fade would begin with a loud step.
void AmbientSoundManager::SetStartVolumes() {
  if (music) sndSetGroupVolume(StoredMusicVolume() * 0.0f, kMusicGroup);
  if (ambientLoop && ambientLoop->sound) sndSetVolume(ambientLoop->sound, 0.0f);
}

void AmbientSoundManager::StartMusic() {
  const char* file = nullptr;
  if (menuMode) {
    file = kMenuMusic;
  } else if (levelSoundSettings) {
    file = MusicFileName(levelSoundSettings->record->Music);
    if (!file) return;  // another kind leaves the music as it was
  } else {
    return;
  }
  try {
    music = GetMusic(file);
  } catch (const GameError& error) {
    kqLog("sound", "%s; the music stays silent", error.what());
    // With the reference null, the volume code here and in Update skips the music, so a file that
    // fails to load costs only the music and the level still starts.
    music = nullptr;
    return;
  }
  if (menuMode) {
    if (music->sound) sndPlay(music->sound, 1);
    sndSetGroupVolume(StoredMusicVolume(), kMusicGroup);
  } else {
    music->PlayMusic();
  }
}

void AmbientSoundManager::StartAmbience() {
  if (!levelSoundSettings) return;
  const char* effect = AmbientEffectName(levelSoundSettings->record->Ambient);
  if (!effect) return;
  ambientEffect = GetSound(effect);
  ambientLoop = ambientEffect->Play(true);
}

void AmbientSoundManager::StopAll() {
  if (music) {
    StopSound(music);
    music = nullptr;
  }
  if (ambientLoop) {
    StopSound(ambientLoop);
    ambientLoop = nullptr;
  }
  ambientEffect = nullptr;
  for (const ResourceRef<SoundInstance>& animal : animalSounds) StopSound(animal);
  animalSounds.Clear();
  // Also stops sounds that an open dialogue had paused, since those are still in the held list.
  UpdateObjectSounds(false);
  // The next StartMenu starts the menu music again.
  menuMode = false;
}

void AmbientSoundManager::PauseAmbience(bool paused) {
  if (ambientLoop) ambientLoop->SetPaused(paused);
  GameScreen* screen = CurrentScreen();
  // The rain belongs to the level, so it is looked up on each call; on a screen that is not a
  // level only the ambient loop changes.
  LevelServices* level = screen ? screen->AsLevel() : nullptr;
  if (SoundInstance* rain = level ? level->RainSound() : nullptr) rain->SetPaused(paused);
}

// Gathers first and acts second, so sounds held by an earlier pause are treated together with
// those found now. Without a current screen the earlier ones are still paused or stopped.
void AmbientSoundManager::UpdateObjectSounds(bool pause) {
  if (GameScreen* screen = CurrentScreen()) {
    for (const Handle<GameObject>& object : screen->objects) {
      const SoundOwner* owner = dynamic_cast<const SoundOwner*>(object.Get());
      if (!owner) continue;
      for (const ResourceRef<SoundInstance>& sound : owner->LoopingSounds()) {
        // Only non-null sounds enter the list, which is why the loops over it use the entries
        // without a null check.
        if (sound && sound->IsPlaying()) heldObjectSounds.Append(sound);
      }
    }
  }
  for (const ResourceRef<SoundInstance>& held : heldObjectSounds) {
    if (!pause) {
      StopSound(held);
    } else if (held->IsPlaying()) {
      sndPause(held->sound);
    }
  }
  // Stopped sounds belong to a level that is ending (StopAll, the end-of-level sequence): a
  // dialogue that closes later must not resume them.
  if (!pause) heldObjectSounds.Clear();
}

void AmbientSoundManager::ResumeSounds() {
  // Without a screen the list is kept as it is, so a later call can still resume the sounds.
  if (!CurrentScreen()) return;
  while (!heldObjectSounds.IsEmpty()) {
    // This reference points into the array and must not be used after the RemoveAt below.
    const ResourceRef<SoundInstance>& held = heldObjectSounds[0];
    if (!held->IsPlaying()) sndPlay(held->sound, -1);
    heldObjectSounds.RemoveAt(0);
  }
}

bool PauseLevelScreen(bool pause) {
  const Handle<GameScreen> level = gGame ? gGame->levelScreen : Handle<GameScreen>();
  // A repeated request ends here, so the ambience is paused or resumed once per real change of the
  // flag.
  if (!level || (level->paused != 0) == pause) return false;
  level->paused = pause ? 1 : 0;
  if (gGame->ambientSound) gGame->ambientSound->PauseAmbience(pause);
  return true;
}

bool AmbientSoundManager::AreTrackedSoundsDone() {
  GameScreen* screen = CurrentScreen();
  LevelServices* level = screen ? screen->AsLevel() : nullptr;
  // Returns before pruning, so finished sounds stay in the list until a call made while the goals
  // are not all met.
  if (level && level->GoalsMet()) return false;
  PruneStopped(trackedSounds);
  return trackedSounds.IsEmpty();
}

void AmbientSoundManager::Update(float dt) {
  runningTime += dt;
  // Volumes are written only during the fade, the last time on the step that reaches 1. A step of
  // 0.5 s adds 0.25, so four of them complete it.
  if (fadeVolume < 1.0f) {
    fadeVolume += dt * kFadeRate;
    fadeVolume = fadeVolume < 0.0f ? 0.0f : (fadeVolume > 1.0f ? 1.0f : fadeVolume);
    if (music) sndSetGroupVolume(StoredMusicVolume() * fadeVolume, kMusicGroup);
    if (ambientLoop && ambientLoop->sound) sndSetVolume(ambientLoop->sound, fadeVolume);
  }
  if (levelSoundSettings) {
    const Handle<Metadata::AnimalSounds> animals = levelSoundSettings->GetAnimalSounds();
    TryAnimalCall(animals->GetElkSound(), "animal_elk", dt);
    TryAnimalCall(animals->GetOwlSound(), "animal_owl", dt);
    TryAnimalCall(animals->GetSheepSound(), "animal_sheep", dt);
  }
  PruneStopped(animalSounds);
}

// An enabled animal calls when the running time has just passed a multiple of its period (within
// this step) and a roll of 0..100 comes out at most its chance.
void AmbientSoundManager::TryAnimalCall(const Handle<Metadata::AnimalSound>& animal, const char* effect, float dt) {
  const MetadataNative::AnimalSound& record = *animal->record;
  // Both zero tests are needed: the remainder of a division by a zero period is not a number and
  // would pass the test below, and a chance of 0 would still win on a roll of 0.
  if (!record.Enabled || record.Period == 0.0f || record.Chance == 0.0f) return;
  // With a period of 10 and a step of 0.016, a running time of 20.01 leaves 0.01 and goes on to
  // the roll, while 20.03 leaves 0.03 and does not. In the first update after a start the
  // remainder equals the step, so that one rolls too.
  const float sincePeriod = static_cast<float>(std::fmod(static_cast<double>(runningTime), static_cast<double>(record.Period)));
  if (dt < sincePeriod) return;
  if (!(record.Chance >= static_cast<float>(RandomInt(0, 100)))) return;
  const int32_t y = RandomInt(0, 768);
  const int32_t x = RandomInt(0, 1024);
  animalSounds.Append(GetSound(effect)->PlayAt({static_cast<float>(x), static_cast<float>(y)}, false));
}

}  // namespace Game
