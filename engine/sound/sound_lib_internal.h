#pragma once
// What the parts of the sound library share; callers hold the library's lock.

#include <mutex>

#include "engine/sound/sound_lib.h"

namespace sound_detail {

// The library's one lock.
std::unique_lock<std::mutex> LockLibrary();

// The sounds in list order (free slots skipped).
std::vector<SoundLibItem*> Sounds();

SoundLibItem* AddSound(int voiceRecords);  // a new sound with room for 1 or 8 voices
void FreeSound(SoundLibItem* sound);
SoundLibItem* DuplicateSound(const SoundLibItem& source, int group);
void SetGroup(SoundLibItem& sound, int group);
void SetFlag(SoundLibItem& sound, uint32_t flag, bool on);
void SetVoiceCount(SoundLibItem& sound, int count);
void ChooseRandomVoice(SoundLibItem& sound);
void OpenVoice(SoundVoice& voice, int group, bool loop, bool stream = false);

}  // namespace sound_detail
