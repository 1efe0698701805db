#pragma once
// The mixer behind engine/platform/audio.h: the state of every buffer and the mix of the playing
// ones into 16-bit stereo. Internal to the audio layer.

#include "engine/platform/audio.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/platform/zeroed_allocator.h"

namespace audio_detail {

// One buffer as the mixer sees it. Every field but `data`'s identity is guarded by the mixer's lock.
struct Voice {
  // Shared with duplicates. Zeros from the allocator: a buffer made at start-up for a sound
  // that is first filled when it plays touches no memory before.
  std::shared_ptr<std::vector<uint8_t, ZeroedAllocator<uint8_t>>> data;
  AudioFormat format;
  uint32_t flags = 0;
  uint32_t frames = 0;     // whole frames in the data
  uint64_t position = 0;   // in frames, 32.32 fixed point
  uint64_t step = 0;       // source frames per output frame, 32.32 fixed point
  bool playing = false;
  bool looping = false;
  int32_t volume = 0;
  int32_t pan = 0;
  float gainLeft = 1.0f;   // from volume and pan
  float gainRight = 1.0f;
};

// Recomputes a voice's channel gains from its volume and pan.
void UpdateGains(Voice& voice);

// The 32.32 step that plays `sourceRate` frames per second at `outputRate`.
uint64_t StepFor(uint32_t sourceRate, uint32_t outputRate);

class Mixer {
 public:
  explicit Mixer(uint32_t outputRate) : outputRate_(outputRate) {}

  std::mutex& Mutex() { return mutex_; }
  uint32_t OutputRate() const { return outputRate_; }

  // Both under Mutex().
  void Add(Voice* voice) { voices_.push_back(voice); }
  void Remove(Voice* voice);

  // Mixes `frames` stereo frames into `out`, moving every playing voice on. Takes the lock.
  void Mix(int16_t* out, uint32_t frames);

 private:
  const uint32_t outputRate_;
  std::mutex mutex_;
  std::vector<Voice*> voices_;
  std::vector<float> sum_;  // the running stereo sum of one call
};

}  // namespace audio_detail
