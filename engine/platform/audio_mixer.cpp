#include "engine/platform/audio_mixer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace audio_detail {

static_assert(std::endian::native == std::endian::little, "16-bit PCM is read in place");

namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;
constexpr float kFraction = 1.0f / 4294967296.0f;

// An attenuation in hundredths of a decibel as an amplitude factor; the bottom of the range is silence.
float Amplitude(int32_t hundredthsOfDb) {
  if (hundredthsOfDb <= kAudioVolumeMin) return 0.0f;
  if (hundredthsOfDb >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredthsOfDb / 2000.0));
}

// Sample `channel` of frame `frame`, on the scale of a 16-bit sample.
template <int Bits, int Channels>
inline float Sample(const uint8_t* data, uint32_t frame, int channel) {
  if constexpr (Bits == 8) {
    return static_cast<float>(static_cast<int>(data[frame * Channels + channel]) - 128) * 256.0f;
  } else {
    int16_t s;
    std::memcpy(&s, data + (static_cast<size_t>(frame) * Channels + channel) * 2, sizeof s);
    return static_cast<float>(s);
  }
}

template <int Bits, int Channels>
void MixVoice(Voice& v, float* sum, uint32_t frames) {
  const uint8_t* data = v.data->data();
  const uint64_t end = static_cast<uint64_t>(v.frames) << 32;
  const float gl = v.gainLeft;
  const float gr = v.gainRight;
  const bool silent = gl == 0.0f && gr == 0.0f;
  uint32_t done = 0;
  while (v.playing && done < frames) {
    // Output frames that read before the end of the data.
    const uint64_t before = (end - v.position + v.step - 1) / v.step;
    const uint32_t run = static_cast<uint32_t>(std::min<uint64_t>(frames - done, before));
    float* out = sum + static_cast<size_t>(done) * 2;
    if (silent) {
      v.position += v.step * run;
    } else if (v.step == kOne && (v.position & (kOne - 1)) == 0) {
      // Same rate, on a frame: the samples go through untouched.
      const uint32_t first = static_cast<uint32_t>(v.position >> 32);
      for (uint32_t i = 0; i < run; ++i) {
        const float l = Sample<Bits, Channels>(data, first + i, 0);
        const float r = Channels == 2 ? Sample<Bits, Channels>(data, first + i, 1) : l;
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
      }
      v.position += static_cast<uint64_t>(run) << 32;
    } else {
      // Another rate: linear interpolation between neighbouring frames; past the last frame a
      // looping buffer continues at its start and a one-shot buffer holds its last frame.
      uint64_t pos = v.position;
      for (uint32_t i = 0; i < run; ++i) {
        const uint32_t f = static_cast<uint32_t>(pos >> 32);
        const uint32_t g = f + 1 < v.frames ? f + 1 : (v.looping ? 0 : f);
        const float t = static_cast<float>(static_cast<uint32_t>(pos)) * kFraction;
        const float l0 = Sample<Bits, Channels>(data, f, 0);
        const float l = l0 + (Sample<Bits, Channels>(data, g, 0) - l0) * t;
        float r = l;
        if constexpr (Channels == 2) {
          const float r0 = Sample<Bits, Channels>(data, f, 1);
          r = r0 + (Sample<Bits, Channels>(data, g, 1) - r0) * t;
        }
        out[2 * i] += l * gl;
        out[2 * i + 1] += r * gr;
        pos += v.step;
      }
      v.position = pos;
    }
    done += run;
    if (v.position >= end) {
      if (v.looping) {
        v.position %= end;
      } else {  // a buffer played once ends here and rewinds
        v.playing = false;
        v.position = 0;
      }
    }
  }
}

}  // namespace

void UpdateGains(Voice& voice) {
  const float volume = Amplitude(voice.volume);
  voice.gainLeft = volume * Amplitude(-std::max(voice.pan, 0));   // right of centre quietens the left
  voice.gainRight = volume * Amplitude(std::min(voice.pan, 0));   // and left of centre the right
}

uint64_t StepFor(uint32_t sourceRate, uint32_t outputRate) {
  return (static_cast<uint64_t>(sourceRate) << 32) / outputRate;
}

void Mixer::Remove(Voice* voice) {
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

void Mixer::Mix(int16_t* out, uint32_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  sum_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  for (Voice* v : voices_) {
    if (!v->playing || v->frames == 0) continue;
    const bool stereo = v->format.channels == 2;
    if (v->format.bitsPerSample == 8) {
      stereo ? MixVoice<8, 2>(*v, sum_.data(), frames) : MixVoice<8, 1>(*v, sum_.data(), frames);
    } else {
      stereo ? MixVoice<16, 2>(*v, sum_.data(), frames) : MixVoice<16, 1>(*v, sum_.data(), frames);
    }
  }
  for (size_t i = 0; i < sum_.size(); ++i) {
    const float s = std::clamp(sum_[i], -32768.0f, 32767.0f);
    out[i] = static_cast<int16_t>(std::lrint(s));
  }
}

}  // namespace audio_detail
