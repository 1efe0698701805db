// The audio mixer: 32 voices mixed for one second of 44.1 kHz stereo output, in the 1024-frame
// pieces the sound device asks for. The "core" counter is the CPU time one second of audio takes,
// so "core=5ms" means the mix keeps 0.5 % of one core busy while it plays in real time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/platform/audio.h"

namespace {

constexpr int kVoices = 32;
constexpr uint32_t kOutputRate = 44100;
constexpr uint32_t kPiece = 1024;

std::unique_ptr<AudioBuffer> Voice(AudioDevice& device, uint32_t rate, uint16_t channels, uint16_t bits, int index) {
  AudioBufferDesc desc;
  desc.flags = kAudioBufferCtrlVolume | kAudioBufferCtrlPan;
  desc.format.formatTag = kAudioFormatPcm;
  desc.format.channels = channels;
  desc.format.samplesPerSec = rate;
  desc.format.bitsPerSample = bits;
  desc.format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  desc.format.avgBytesPerSec = rate * desc.format.blockAlign;
  desc.bytes = rate * desc.format.blockAlign;  // one second, looping
  auto buffer = device.CreateBuffer(desc);
  AudioLock lock;
  buffer->Lock(0, desc.bytes, &lock);
  auto* bytes = static_cast<uint8_t*>(lock.ptr1);
  for (uint32_t i = 0; i < desc.bytes; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + index);
  buffer->Unlock(lock);
  buffer->SetVolume(-100 * (index % 20));
  buffer->SetPan(-5000 + 300 * index);
  buffer->Play(true);
  return buffer;
}

// mixedRates: a third of the voices at the output's rate (16-bit stereo), the others at 22,050 Hz
// (16-bit mono) and 11,025 Hz (8-bit mono), which the mixer resamples. Otherwise all at 44.1 kHz.
void MixOneSecond(benchmark::State& state) {
  const bool mixedRates = state.range(0) != 0;
  auto device = AudioDevice::Open(AudioOutput::Manual, audioPcmFormat(kOutputRate, 2));
  std::vector<std::unique_ptr<AudioBuffer>> voices;
  for (int i = 0; i < kVoices; ++i) {
    if (!mixedRates || i % 3 == 0) {
      voices.push_back(Voice(*device, 44100, 2, 16, i));
    } else if (i % 3 == 1) {
      voices.push_back(Voice(*device, 22050, 1, 16, i));
    } else {
      voices.push_back(Voice(*device, 11025, 1, 8, i));
    }
  }
  std::vector<int16_t> out(kPiece * 2);
  for (auto _ : state) {
    for (uint32_t done = 0; done < kOutputRate; done += kPiece) {
      device->Mix(out.data(), std::min(kPiece, kOutputRate - done));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["core"] =
      benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(MixOneSecond)->Arg(0)->Arg(1)->ArgName("mixedRates")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
