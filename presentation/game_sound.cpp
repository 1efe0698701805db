#include "presentation/game_sound.h"

#include "engine/sound/sound_lib.h"
#include "runtime/error.h"
#include "runtime/log.h"

SoundManager* gSoundManager = nullptr;

namespace {

constexpr const char* kSoundScript = "data\\sound.ini";
constexpr int kEffectsGroup = 0;
constexpr int kMusicGroup = 1;

// Whether the sound library holds the engine sounds that instances and effects point at: from the
// manager's start to its shut-down. Outside it (before the game's data load, after shut-down and
// in the exit steps, which run after the library's own statics are gone) the pointers are not
// handed to the library again.
bool g_libraryLive = false;

void ReleaseEngineSound(SoundLibItem*& sound) {
  if (sound && g_libraryLive) sndRelease(sound);
  sound = nullptr;
}

}  // namespace

float SoundPanForX(float x) {
  const float pan = (x - 512.0f) * 0.001953125f;
  return pan < -1.0f ? -1.0f : (pan > 1.0f ? 1.0f : pan);
}

float StoredMusicVolume() { return gSoundManager ? gSoundManager->musicVolume : 1.0f; }

// SoundInstance

SoundInstance::~SoundInstance() { ReleaseEngineSound(sound); }

SecondRef<SoundInstance> SoundInstance::ConstructMusic(const String& name) {
  SecondRef<SoundInstance> music = MakeResource<SoundInstance>();
  music->sound = sndLoad(name.CStr(), kMusicGroup);
  if (!music->sound) ThrowGameError("sound: the music \"%s\" cannot be loaded", name.CStr());
  return music;
}

bool SoundInstance::IsPlaying() const { return sound && sndIsPlaying(sound); }

void SoundInstance::SetPaused(bool paused) {
  const bool playing = IsPlaying();
  if (playing && paused) {
    sndPause(sound);
  } else if (!playing && !paused) {
    sndPlay(sound, -1);
  }
}

void SoundInstance::PlayMusic() {
  if (sound) sndPlay(sound, 1);
  sndSetGroupVolume(StoredMusicVolume(), kMusicGroup);
}

// SoundEffect

SoundEffect::SoundEffect(const String& effectName) : name(effectName) {
  sound = sndLoad(name.CStr(), kEffectsGroup);
}

SoundEffect::~SoundEffect() { ReleaseEngineSound(sound); }

ResourceRef<SoundInstance> SoundEffect::Play(bool loop) { return Start(loop, nullptr); }

ResourceRef<SoundInstance> SoundEffect::PlayAt(Point position, bool loop) {
  const float pan = SoundPanForX(position.x);
  return Start(loop, &pan);
}

ResourceRef<SoundInstance> SoundEffect::Start(bool loop, const float* pan) {
  // A sound that finds no registry entry is not heard; the game goes on without it.
  SecondRef<SoundInstance> instance;
  if (!sound) {
    try {
      instance = MakeResource<SoundInstance>();
    } catch (const TableFullError& error) {
      LogLeftOut("a sound", error);
    }
    return ResourceRef<SoundInstance>(instance);
  }
  SoundLibItem* fresh = sndLoad(name.CStr(), kEffectsGroup);
  try {
    instance = MakeResource<SoundInstance>(fresh);
  } catch (const TableFullError& error) {
    if (fresh) sndRelease(fresh);
    LogLeftOut("a sound", error);
    return {};
  } catch (...) {
    if (fresh) sndRelease(fresh);
    throw;
  }
  if (fresh) {
    sndSetVolume(fresh, 1.0f);  // the effects volume reaches it through the group
    if (pan) sndSetPan(fresh, *pan);
  }
  sndPlay(fresh, loop ? 1 : -1);
  if (gSoundManager) gSoundManager->AddPlaying(gSoundManager->playing.Count(), instance);
  return ResourceRef<SoundInstance>(instance);
}

// SoundManager

SoundManager::SoundManager() {
  playing.SetGrowStep(16);
  sndInit();  // without a device the library logs and every sound stays silent
  sndGetInited();
  g_libraryLive = true;
  sndLoadScript(kSoundScript);
}

SoundManager::~SoundManager() { Clear(); }

void SoundManager::Delete() {
  SoundManager* manager = gSoundManager;
  if (!manager) return;
  sndUnloadScript(kSoundScript);
  manager->Clear();
  sndDone();
  g_libraryLive = false;
  gSoundManager = nullptr;
  delete manager;
}

void SoundManager::PruneFinished() {
  for (int32_t i = 0; i < playing.Count();) {
    const SoundInstance* instance = playing[i].Get();
    if (HolderCount(instance) > 1 || (instance && instance->IsPlaying())) {
      ++i;
    } else {
      playing.RemoveAt(i);  // the same index is examined again
    }
  }
}

void SoundManager::StopAll() {
  for (const SecondRef<SoundInstance>& instance : playing) {
    if (instance && instance->IsPlaying()) sndStop(instance->sound);
  }
}

void SoundManager::SetEffectsVolume(float volume) {
  effectsVolume = volume;
  sndSetGroupVolume(volume, kEffectsGroup);
}

void SoundManager::SetMusicVolume(float volume) {
  musicVolume = volume;
  sndSetGroupVolume(volume, kMusicGroup);
}

// The caches

constinit Global<SoundCache> gSoundCache;
constinit Global<MusicCache> gMusicCache;

// Exit steps run after the sound library's own statics are gone: what the caches still hold is
// let go without handing its engine sounds back. The game's shut-down has cleared them before.
KQ_EXIT_STEP(sound_caches) {
  g_libraryLive = false;
  gSoundCache.Reset();
  gMusicCache.Reset();
}

SecondRef<SoundEffect> GetSound(const String& name) {
  return gSoundCache->GetOrLoad(name, [](const String& n) { return MakeResource<SoundEffect>(n); });
}

SecondRef<SoundInstance> GetMusic(const String& name) {
  return gMusicCache->GetOrLoad(name, &SoundInstance::ConstructMusic);
}
