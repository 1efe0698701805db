/*
 * Plays PCM buffers through one software mixer per device. CreateBuffer and DuplicateBuffer wrap a
 * Voice in an AudioBuffer, which registers it with the mixer for as long as the buffer lives.
 * Sound is then pulled out of the mixer, by SDL's callback or, for a Manual device, by calls to
 * AudioDevice::Mix. Because the callback runs on another thread, the playing state and samples of
 * a registered voice are touched only under the mixer's mutex.
 */
#include "engine/platform/audio.h"

#include <SDL.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/platform/audio_mixer.h"
#include "runtime/log.h"

using audio_detail::Mixer;
using audio_detail::Voice;

namespace {

constexpr uint32_t kMinRate = 100;
constexpr uint32_t kMaxRate = 200000;
constexpr uint16_t kOutputFrames = 1024;  // frames SDL asks for at a time (23 ms at 44.1 kHz)

// Why a buffer description cannot be played, or nullptr when it can.
const char* RefuseDesc(const AudioBufferDesc& d) {
  const AudioFormat& f = d.format;
  if (f.formatTag != kAudioFormatPcm) return "not integer PCM";
  if (f.channels != 1 && f.channels != 2) return "only mono and stereo play";
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return "only 8- and 16-bit samples play";
  if (f.samplesPerSec < kMinRate || f.samplesPerSec > kMaxRate) return "sample rate out of range";
  // Mono or stereo and 8 or 16 bits are settled by now, so a matching block size is 1, 2 or 4 and
  // never zero; later code divides by it.
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return "block size does not match the format";
  if (d.bytes < kAudioBufferMinBytes || d.bytes > kAudioBufferMaxBytes) return "size out of range";
  return nullptr;
}

}  // namespace

// The format is always 16-bit: 44,100 Hz in stereo gives blocks of 4 bytes and 176,400 bytes a
// second.
AudioFormat audioPcmFormat(uint32_t rate, uint16_t channels) {
  AudioFormat f;
  f.formatTag = kAudioFormatPcm;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = 16;
  f.blockAlign = static_cast<uint16_t>(channels * 2);
  f.avgBytesPerSec = f.blockAlign * rate;
  return f;
}

// ---- AudioBuffer ----------------------------------------------------------------------------

AudioBuffer::AudioBuffer(std::shared_ptr<Mixer> mixer, std::unique_ptr<Voice> voice)
    : mixer_(std::move(mixer)), voice_(std::move(voice)) {
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  mixer_->Add(voice_.get());
}

// The voice leaves the mixer here, before the members are destroyed and its memory goes. The
// buffer's own share of the mixer keeps the mutex valid even when the device was deleted first.
AudioBuffer::~AudioBuffer() {
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  mixer_->Remove(voice_.get());
}

// Hands out a staging copy of the wanted range, so the mixer goes on reading the old samples until
// Unlock copies the changes back. A range that passes the end wraps: with 1000 bytes, offset 800
// and length 300 give 200 bytes in ptr1 and 100 in ptr2, which belong at the start. Fails with
// *lock cleared when a lock is already held, the length is zero or over the size, or the offset is
// at or past the end.
bool AudioBuffer::Lock(uint32_t offset, uint32_t bytes, AudioLock* lock) {
  if (!lock) return false;
  *lock = {};
  const uint32_t size = voice_->frames * voice_->format.blockAlign;
  std::lock_guard<std::mutex> guard(mixer_->Mutex());
  if (locked_ || bytes == 0 || offset >= size || bytes > size) return false;
  const uint32_t first = std::min(bytes, size - offset);
  staging_.resize(bytes);
  const uint8_t* data = voice_->data->data();
  std::memcpy(staging_.data(), data + offset, first);
  std::memcpy(staging_.data() + first, data, bytes - first);
  lock->ptr1 = staging_.data();
  lock->bytes1 = first;
  if (bytes > first) {
    lock->ptr2 = staging_.data() + first;
    lock->bytes2 = bytes - first;
  }
  // Kept so that Unlock can tell whether it gets back the areas given out here.
  lock_ = *lock;
  lockOffset_ = offset;
  locked_ = true;
  return true;
}

// The pointers must be those Lock returned, but the byte counts may be smaller to store only the
// beginning of each part. A refused call leaves the buffer locked.
bool AudioBuffer::Unlock(const AudioLock& lock) {
  std::lock_guard<std::mutex> guard(mixer_->Mutex());
  if (!locked_ || lock.ptr1 != lock_.ptr1 || lock.ptr2 != lock_.ptr2 || lock.bytes1 > lock_.bytes1 ||
      lock.bytes2 > lock_.bytes2) {
    return false;
  }
  uint8_t* data = voice_->data->data();
  std::memcpy(data + lockOffset_, staging_.data(), lock.bytes1);
  // The second part begins after the full first part of the staging copy, so lock_.bytes1 is used
  // even when the caller stored fewer bytes of the first.
  if (lock.bytes2 > 0) std::memcpy(data, staging_.data() + lock_.bytes1, lock.bytes2);
  locked_ = false;
  return true;
}

// Leaves the position alone, so playing resumes where Stop left it; on a voice that is already
// playing only the looping choice changes.
bool AudioBuffer::Play(bool looping) {
  std::lock_guard<std::mutex> guard(mixer_->Mutex());
  voice_->looping = looping;
  voice_->playing = true;
  return true;
}

bool AudioBuffer::Stop() {
  std::lock_guard<std::mutex> guard(mixer_->Mutex());
  voice_->playing = false;
  return true;
}

bool AudioBuffer::GetStatus(uint32_t* status) const {
  if (!status) return false;
  std::lock_guard<std::mutex> guard(mixer_->Mutex());
  *status = voice_->playing ? kAudioStatusPlaying | (voice_->looping ? kAudioStatusLooping : 0) : 0;
  return true;
}

bool AudioBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const {
  std::lock_guard<std::mutex> guard(mixer_->Mutex());
  // The position is a 32.32 fixed-point frame number. Its upper half times the block size is the
  // byte offset: frame 100 of 16-bit stereo is byte 400.
  const uint32_t position = static_cast<uint32_t>(voice_->position >> 32) * voice_->format.blockAlign;
  if (play) *play = position;
  if (write) *write = position;
  return true;
}

bool AudioBuffer::SetCurrentPosition(uint32_t position) {
  std::lock_guard<std::mutex> guard(mixer_->Mutex());
  // Rounds down to a whole frame, so byte 403 with 4-byte blocks also means frame 100; the shift
  // below clears the fraction.
  const uint32_t frame = position / voice_->format.blockAlign;
  if (frame >= voice_->frames) return false;
  voice_->position = static_cast<uint64_t>(frame) << 32;
  return true;
}

// Works only on buffers made with the volume flag, and refuses values out of range instead of
// clamping them. UpdateGains must follow any change of volume or pan, still under the lock.
bool AudioBuffer::SetVolume(int32_t hundredthsOfDb) {
  if (!(voice_->flags & kAudioBufferCtrlVolume)) return false;
  if (hundredthsOfDb < kAudioVolumeMin || hundredthsOfDb > kAudioVolumeMax) return false;
  std::lock_guard<std::mutex> guard(mixer_->Mutex());
  voice_->volume = hundredthsOfDb;
  audio_detail::UpdateGains(*voice_);
  return true;
}

bool AudioBuffer::GetVolume(int32_t* volume) const {
  if (!volume || !(voice_->flags & kAudioBufferCtrlVolume)) return false;
  std::lock_guard<std::mutex> guard(mixer_->Mutex());
  *volume = voice_->volume;
  return true;
}

bool AudioBuffer::SetPan(int32_t pan) {
  if (!(voice_->flags & kAudioBufferCtrlPan)) return false;
  if (pan < kAudioPanLeft || pan > kAudioPanRight) return false;
  std::lock_guard<std::mutex> guard(mixer_->Mutex());
  voice_->pan = pan;
  audio_detail::UpdateGains(*voice_);
  return true;
}

bool AudioBuffer::GetPan(int32_t* pan) const {
  if (!pan || !(voice_->flags & kAudioBufferCtrlPan)) return false;
  std::lock_guard<std::mutex> guard(mixer_->Mutex());
  *pan = voice_->pan;
  return true;
}

// Format, flags and size never change after creation, so they are read without the lock.
uint32_t AudioBuffer::Bytes() const { return static_cast<uint32_t>(voice_->data->size()); }
uint32_t AudioBuffer::Flags() const { return voice_->flags; }
const AudioFormat& AudioBuffer::Format() const { return voice_->format; }

// ---- AudioDevice ----------------------------------------------------------------------------

namespace {

void SDLCALL MixCallback(void* user, Uint8* stream, int len) {
  // A 16-bit stereo frame is 4 bytes, so a request for 4096 bytes mixes 1024 frames.
  static_cast<Mixer*>(user)->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4);
}

}  // namespace

AudioDevice::AudioDevice(AudioOutput output, const AudioFormat& format)
    : output_(output), format_(format), mixer_(std::make_shared<Mixer>(format.samplesPerSec)) {}

// Accepts 16-bit stereo PCM only, the layout the callback's frame count relies on. A Manual device
// returns before SDL is touched; otherwise each failure returns nullptr.
std::unique_ptr<AudioDevice> AudioDevice::Open(AudioOutput output, const AudioFormat& format) {
  if (format.formatTag != kAudioFormatPcm || format.channels != 2 || format.bitsPerSample != 16 ||
      format.samplesPerSec < kMinRate || format.samplesPerSec > kMaxRate) {
    kqLog("audio", "cannot open the output: it must be 16-bit PCM stereo (%u channels, %u bits, %u Hz)",
          format.channels, format.bitsPerSample, format.samplesPerSec);
    return nullptr;
  }
  std::unique_ptr<AudioDevice> device(new AudioDevice(output, audioPcmFormat(format.samplesPerSec, 2)));
  if (output == AudioOutput::Manual) return device;

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    kqLog("audio", "no sound: the audio subsystem does not start (%s)", SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(format.samplesPerSec);
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = kOutputFrames;
  want.callback = MixCallback;
  // A bare pointer: the mixer must outlive the callback. The destructor ensures it by closing the
  // SDL device in its body, before the mixer_ member is released.
  want.userdata = device->mixer_.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    kqLog("audio", "no sound: no audio device can be opened (%s)", SDL_GetError());
    // The device's destructor does this only when sdlDevice_ is set, so the successful init has to
    // be balanced here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  device->sdlDevice_ = id;
  // SDL opens devices paused; without this the callback would never run.
  SDL_PauseAudioDevice(id, 0);
  kqLog("audio", "output on \"%s\": %d Hz, 2 channels, 16 bits", SDL_GetCurrentAudioDriver(), want.freq);
  return device;
}

AudioDevice::~AudioDevice() {
  if (sdlDevice_ != 0) {
    SDL_CloseAudioDevice(sdlDevice_);  // waits for the callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

// The new buffer is silent and stopped until samples are stored through Lock and Unlock and Play
// is called.
std::unique_ptr<AudioBuffer> AudioDevice::CreateBuffer(const AudioBufferDesc& desc) {
  if (const char* why = RefuseDesc(desc)) {
    kqLog("audio", "cannot make a buffer of %u bytes (%u Hz, %u channels, %u bits): %s", desc.bytes,
          desc.format.samplesPerSec, desc.format.channels, desc.format.bitsPerSample, why);
    return nullptr;
  }
  auto voice = std::make_unique<Voice>();
  try {
    voice->data = std::make_shared<std::vector<uint8_t, ZeroedAllocator<uint8_t>>>(desc.bytes);
  } catch (const std::bad_alloc&) {
    kqLog("audio", "cannot make a buffer of %u bytes: out of memory", desc.bytes);
    return nullptr;
  }
  voice->format = desc.format;
  voice->format.avgBytesPerSec = desc.format.samplesPerSec * desc.format.blockAlign;
  voice->format.extraSize = 0;
  voice->flags = desc.flags;
  // Counts whole frames only: 1003 bytes in blocks of 4 make 250 frames, and the last 3 bytes are
  // neither lockable nor a valid position, though Bytes() still reports 1003.
  voice->frames = desc.bytes / desc.format.blockAlign;
  voice->step = audio_detail::StepFor(desc.format.samplesPerSec, mixer_->OutputRate());
  if (desc.format.bitsPerSample == 8) {  // silence of unsigned 8-bit samples
    std::fill(voice->data->begin(), voice->data->end(), uint8_t{0x80});
  }
  return std::unique_ptr<AudioBuffer>(new AudioBuffer(mixer_, std::move(voice)));
}

// The copy shares the sample data, so samples stored through one buffer are heard in the other
// too. Volume and pan are taken over as they are now; position and playing state are not, so each
// buffer plays independently.
std::unique_ptr<AudioBuffer> AudioDevice::DuplicateBuffer(const AudioBuffer& source) {
  if (source.mixer_ != mixer_) {
    kqLog("audio", "cannot duplicate a buffer of another device");
    return nullptr;
  }
  auto voice = std::make_unique<Voice>();
  {
    // The lock covers just this block. The AudioBuffer constructor below takes the same mutex,
    // which is not recursive, so holding it any longer would deadlock.
    std::lock_guard<std::mutex> guard(source.mixer_->Mutex());
    const Voice& from = *source.voice_;
    voice->data = from.data;
    voice->format = from.format;
    voice->flags = from.flags;
    voice->frames = from.frames;
    voice->volume = from.volume;
    voice->pan = from.pan;
  }
  voice->step = audio_detail::StepFor(voice->format.samplesPerSec, mixer_->OutputRate());
  audio_detail::UpdateGains(*voice);
  return std::unique_ptr<AudioBuffer>(new AudioBuffer(mixer_, std::move(voice)));
}

// For Manual devices only, since with SDL the callback already draws from the mixer. `out` must
// have room for two samples per frame.
bool AudioDevice::Mix(int16_t* out, uint32_t frames) {
  if (output_ != AudioOutput::Manual || !out) return false;
  mixer_->Mix(out, frames);
  return true;
}

// Affects only the calling thread. The system may refuse real-time scheduling to an ordinary
// process; the result is then false.
bool audioRaiseThreadPriority() {
  sched_param param{};
  param.sched_priority = sched_get_priority_max(SCHED_RR);
  return pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0;
}
