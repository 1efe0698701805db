#pragma once
// The sound library: the engine's flat interface for playing sounds.
//
// Every sound lives in one list. A sound has one or more voices, each a buffer of the audio layer
// (engine/platform/audio.h) filled from a WAV or Ogg Vorbis file: completely when the file is small
// (up to 1 MiB of PCM), otherwise through a 128 KiB ring that a refresh keeps filling while it
// plays (a stream; music always streams). A small file's buffer is made when the sound is loaded
// (its header read, its length known) and filled when one of its sounds first plays, so that
// loading a script of many sounds does not decode them all. Sounds come from files by name (sndLoad) or from the
// sections of a sound script (sndLoadScript, an INI file). A thread refreshes the streams every
// 100 ms; the message loop calls the same refresh, which runs at most every 50 ms.
//
// Every function may be called from the main thread while the sound thread runs: one lock, the
// library's own, serialises them with the refresh. Every function that takes a sound accepts a null
// sound (and one no longer in the list) and then does nothing and returns 0. Without a sound device
// (sndInit failed) sounds are still made and named, but they have no buffers and stay silent.
//
// Groups: 0 effects, 1 music, 2 a third group of its own; each has a volume that scales its sounds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/audio.h"
#include "engine/sound/sound_file.h"

// SoundLibItem::flags
constexpr uint32_t kSndPlaying = 1u << 0;
constexpr uint32_t kSndLoop = 1u << 1;
constexpr uint32_t kSndGroupShift = 2;  // two bits
constexpr uint32_t kSndStreaming = 1u << 4;
constexpr uint32_t kSndFreeWhenStopped = 1u << 5;
constexpr uint32_t kSndVoiceShift = 12;       // four bits: the current voice
constexpr uint32_t kSndVoiceCountShift = 16;  // four bits: how many voices play
constexpr uint32_t kSndPausedByAll = 1u << 20;
constexpr uint32_t kSndOnce = 1u << 21;

constexpr int kSndMaxVoices = 8;
constexpr uint32_t kSndStreamBytes = 131072;    // the ring of a streaming voice
constexpr uint32_t kSndStaticMaxBytes = 1048576;  // larger effects stream

struct SoundVoice {
  int32_t rSquared = 0;  // the script's "r", squared; kept, not used in playback
  std::string file;
  float minVolume = 0.0f;
  float maxVolume = 1.0f;
  float minFrequency = 0.0f;  // kept, not used in playback
  float maxFrequency = 0.0f;
  float pan = 0.0f;           // the script's pan factor: 0 keeps the voice centred
  std::unique_ptr<AudioBuffer> buffer;
  std::unique_ptr<CFileSND> decoder;  // only while the voice streams
  // A whole-file buffer not filled yet: set while the file waits to be decoded into it, shared by
  // the voices that share the buffer (a sound duplicated from this one).
  std::shared_ptr<bool> unfilled;
  uint32_t written = 0;  // bytes a stream has put into its ring, and the ring has played
  uint32_t played = 0;
  double duration = 0.0;  // seconds of the file
};

// A sound of the library, held from sndLoad (or the script) until it is freed.
struct SoundLibItem {
  uint32_t flags = 1u << kSndVoiceCountShift;
  float volume = 1.0f;
  std::string name;
  std::vector<SoundVoice> voices;  // room for 1 voice, or 8 for a sound made of variants

  int Group() const { return static_cast<int>(flags >> kSndGroupShift & 3u); }
  int CurrentVoice() const { return static_cast<int>(flags >> kSndVoiceShift & 15u); }
  int VoiceCount() const { return static_cast<int>(flags >> kSndVoiceCountShift & 15u); }
};

// Starting and ending. sndInit opens the output chosen by sndSetOutput (the sound device unless a
// test asks for the manual one: sound_lib_testing.h) at 44,100 Hz, 16-bit stereo, and starts the
// sound thread; without a device it logs, ends in sndDone and returns false. sndDone stops the
// thread, frees every sound and closes the output; it is harmless without sndInit.
bool sndInit();
void sndDone();
bool sndIsInited();
bool sndGetInited();

// Refreshes the streams: nothing when fewer than 50 ms (100 ms from the sound thread) have passed
// since the last refresh by the engine clock.
void sndUpdate(bool fromThread);

// A sound by name. A name already in the list (regardless of case, '/' equal to '\') gives a new
// sound over the same data in `group`, or for a "once" sound the sound itself, and null while it
// plays. Otherwise a name ending in "wav" or "ogg" is loaded from that file (a file that cannot be
// read gives a silent sound); any other name gives null.
SoundLibItem* sndLoad(const char* name, int group);

void sndPlay(SoundLibItem* sound, int loop);  // loop: 1 loop, 0 once, -1 keep the sound's setting
void sndStop(SoundLibItem* sound);            // stops and rewinds
void sndPause(SoundLibItem* sound);           // stops where it is; sndPlay goes on from there
int sndIsPlaying(SoundLibItem* sound);        // 0 or 1
// Frees the sounds released earlier that have stopped, then stops this one and marks it to be
// freed by a later release (a "once" sound stays).
void sndRelease(SoundLibItem* sound);
void sndFree(SoundLibItem* sound);            // removes it from the list and destroys it
void sndSetVolume(SoundLibItem* sound, float volume);  // 0 .. 1
void sndSetGroupVolume(float volume, int group);       // 0 .. 1; applied to the group's sounds
float sndGetGroupVolume(int group);                    // 0 for a group that does not exist
void sndSetPan(SoundLibItem* sound, float pan);        // -1 .. 1, times the voice's script pan
double sndGetDuration(SoundLibItem* sound);            // seconds of the current voice's file
void sndPauseAll(int resume);  // 0 pauses every playing sound; 1 plays the ones it paused again
void sndDBGOut();              // the list, to the log

// Sound scripts (INI files, format in sound_script.cpp): every section but "main" is a sound
// named after it. sndUnloadScript frees the first sound of each section's name.
void sndLoadScript(const char* path);
SoundLibItem* sndLoadScriptSection(const char* path, const char* section);
void sndUnloadScript(const char* path);

// The attenuation (hundredths of a decibel) the library gives a level of 0 .. 255.
int32_t sndAttenuation(int level);
