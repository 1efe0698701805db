#pragma once
// What the sound library's tests share: a data folder of generated sounds, the library started on
// the manual output with the fake clock, and helpers that step playback as the game would.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/sys_time_testing.h"
#include "engine/sound/sound_lib_internal.h"
#include "engine/sound/sound_lib_testing.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/test_support.h"
#include "tools/soundgen/soundgen.h"

namespace sound_test {

constexpr uint32_t kStepFrames = 4410;  // 100 ms of output

inline std::vector<int16_t> Samples(const soundgen::Pcm& pcm) {
  std::vector<int16_t> out(pcm.bytes.size() / 2);
  std::memcpy(out.data(), pcm.bytes.data(), out.size() * 2);
  return out;
}

// The same samples, `frames` stereo frames of them, repeated from the start as often as needed.
inline std::vector<int16_t> Tiled(const std::vector<int16_t>& samples, size_t frames) {
  std::vector<int16_t> out(frames * 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = samples[i % samples.size()];
  return out;
}

// Runs `f` holding the library's lock, for reading a sound's fields while the sound thread runs.
template <class F>
auto Locked(F f) {
  auto lock = sound_detail::LockLibrary();
  return f();
}

class SoundLibTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sysFakeClockEnable(100000);
    sndSetOutput(AudioOutput::Manual);
    ASSERT_TRUE(sndInit());
    device_ = sndGetDevice();
    ASSERT_NE(device_, nullptr);
  }

  void TearDown() override {
    sndDone();
    sndSetOutput(AudioOutput::Device);
    sysFakeClockDisable();
  }

  // Writes a file below the program folder; `name` is the data name ("data\\sound\\a.wav").
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = name;
    for (char& c : path) c = c == '\\' ? '/' : c;
    env_.WriteProgramFile(path, std::string(bytes.begin(), bytes.end()));
  }
  void WriteWav(const std::string& name, const soundgen::Pcm& pcm, const soundgen::WavOptions& options = {}) {
    WriteFile(name, soundgen::WavBytes(pcm, options));
  }

  std::vector<int16_t> Mix(uint32_t frames) {
    std::vector<int16_t> out(frames * 2);
    EXPECT_TRUE(device_->Mix(out.data(), frames));
    return out;
  }

  // `steps` steps of 100 ms as the game runs them: the output plays on, the clock moves on, and
  // the message loop refreshes the streams.
  std::vector<int16_t> Run(int steps) {
    std::vector<int16_t> out;
    for (int i = 0; i < steps; ++i) {
      const std::vector<int16_t> chunk = Mix(kStepFrames);
      out.insert(out.end(), chunk.begin(), chunk.end());
      sysFakeClockAdvance(100);
      sndUpdate(false);
    }
    return out;
  }

  size_t CountSounds() {
    return Locked([] { return sound_detail::Sounds().size(); });
  }

  static AudioBuffer* Buffer(SoundLibItem* s, int voice = 0) {
    return Locked([&] { return s->voices[static_cast<size_t>(voice)].buffer.get(); });
  }
  static int32_t Volume(SoundLibItem* s) {
    int32_t v = 1;
    Buffer(s, s->CurrentVoice())->GetVolume(&v);
    return v;
  }
  static int32_t Pan(SoundLibItem* s) {
    int32_t v = 1;
    Buffer(s, s->CurrentVoice())->GetPan(&v);
    return v;
  }

  testing_support::EngineEnv env_;  // the program folder, with the file manager and INI files made anew
  AudioDevice* device_ = nullptr;
};

}  // namespace sound_test
