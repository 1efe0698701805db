#pragma once
// What the game sound tests share: a program folder with a sound script and generated sounds, the
// SoundManager started on the mixer's manual output under the fake clock, and helpers that read
// what the library made of a sound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sys_time_testing.h"
#include "engine/sound/sound_lib_internal.h"
#include "engine/sound/sound_lib_testing.h"
#include "presentation/game_sound.h"
#include "presentation/resource_caches.h"
#include "tests/engine/app/engine_env.h"
#include "tools/soundgen/soundgen.h"

namespace game_sound_test {

// A pan factor of 1 lets the position's pan reach the buffers; "loop_hum" loops by itself.
inline constexpr const char* kScript =
    "[main]\n"
    "pan=1\n"
    "[click]\n"
    "sound=data\\sounds\\click.wav\n"
    "[loop_hum]\n"
    "sound=data\\sounds\\hum.wav\n"
    "loop=1\n";

class GameSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sysFakeClockEnable(100000);
    sndSetOutput(AudioOutput::Manual);
    WriteWav("data\\sounds\\click.wav", soundgen::Tone(440, 0.1, 44100, 2));  // 4,410 frames
    WriteWav("data\\sounds\\hum.wav", soundgen::Tone(110, 0.2, 44100, 2));
    env_.WriteProgramFile("data/sound.ini", ScriptText());
    gSoundManager = new SoundManager();
    device_ = sndGetDevice();
    ASSERT_NE(device_, nullptr);
  }

  void TearDown() override {
    gSoundCache->Clear();
    gMusicCache->Clear();
    SoundManager::Delete();
    sndSetOutput(AudioOutput::Device);
    sysFakeClockDisable();
  }

  virtual std::string ScriptText() { return kScript; }

  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = name;
    for (char& c : path) c = c == '\\' ? '/' : c;
    env_.WriteProgramFile(path, std::string(bytes.begin(), bytes.end()));
  }
  void WriteWav(const std::string& name, const soundgen::Pcm& pcm) { WriteFile(name, soundgen::WavBytes(pcm)); }

  // Plays `frames` of output.
  void Mix(uint32_t frames) {
    std::vector<int16_t> out(frames * 2);
    ASSERT_TRUE(device_->Mix(out.data(), frames));
  }

  static AudioBuffer* Buffer(SoundLibItem* s) {
    auto lock = sound_detail::LockLibrary();
    return s->voices[static_cast<size_t>(s->CurrentVoice())].buffer.get();
  }
  static int32_t Pan(SoundLibItem* s) {
    int32_t pan = 1;
    Buffer(s)->GetPan(&pan);
    return pan;
  }
  static int32_t Volume(SoundLibItem* s) {
    int32_t volume = 1;
    Buffer(s)->GetVolume(&volume);
    return volume;
  }
  static uint32_t Position(SoundLibItem* s) {
    uint32_t play = 0;
    uint32_t write = 0;
    Buffer(s)->GetCurrentPosition(&play, &write);
    return play;
  }

  testing_support::EngineEnv env_;
  AudioDevice* device_ = nullptr;
};

}  // namespace game_sound_test
