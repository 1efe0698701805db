/*
 * Checks the audio device's mixing, format conversion, playback state and buffer locking, mostly
 * by comparing exact output samples. The fixture opens a manual output, whose sound advances only
 * when a test asks it for frames, so results don't depend on timing. Sample data goes in through
 * Lock, a copy and Unlock; Play starts a buffer, and Mix pulls interleaved left/right 16-bit
 * frames while moving the buffer's play position. The two tests at the end open the real-time
 * output instead, where they can only check that the cursor moves and that a failed opening is
 * reported.
 */
#include "engine/platform/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using testing_support::LogCapture;
using testing_support::ScopedEnv;

// A buffer accepts volume and pan changes only if it was created with these flags; the refusal
// test creates one without them to show the difference.
constexpr uint32_t kAllControls = kAudioBufferCtrlVolume | kAudioBufferCtrlPan;

// Derives the block size and byte rate so that the fields agree with one another: 44100 Hz, 2
// channels and 16 bits give 4 bytes a frame and 176400 bytes a second. Tests that need a
// contradictory format alter a field afterwards.
AudioFormat Format(uint32_t rate, uint16_t channels, uint16_t bits) {
  AudioFormat f;
  f.formatTag = kAudioFormatPcm;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  return f;
}

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = AudioDevice::Open(AudioOutput::Manual, audioPcmFormat(44100, 2));
    ASSERT_TRUE(device_);
  }

  // A buffer holding `bytes` (its size is theirs).
  std::unique_ptr<AudioBuffer> Buffer(const AudioFormat& format, const void* bytes, uint32_t size,
                                      uint32_t flags = kAllControls) {
    AudioBufferDesc desc;
    desc.flags = flags;
    desc.bytes = size;
    desc.format = format;
    auto buffer = device_->CreateBuffer(desc);
    if (!buffer) return nullptr;
    // The lock starts at 0 and spans the whole buffer, so it cannot wrap: the first region holds
    // everything and the second needs no copy.
    AudioLock lock;
    EXPECT_TRUE(buffer->Lock(0, size, &lock));
    std::memcpy(lock.ptr1, bytes, lock.bytes1);
    EXPECT_TRUE(buffer->Unlock(lock));
    return buffer;
  }

  std::unique_ptr<AudioBuffer> Stereo16(const std::vector<int16_t>& samples) {
    // The size is in bytes, two per sample; a stereo frame is two samples, so eight samples make
    // 16 bytes or four frames.
    return Buffer(Format(44100, 2, 16), samples.data(), static_cast<uint32_t>(samples.size() * 2));
  }

  // Each call continues where the last one stopped, so two calls in a row give successive
  // stretches of sound, not the same one twice.
  std::vector<int16_t> Mix(uint32_t frames) {
    std::vector<int16_t> out(frames * 2);
    EXPECT_TRUE(device_->Mix(out.data(), frames));
    return out;
  }

  // Buffers are locals of the test bodies, so they are destroyed before the device that made them.
  std::unique_ptr<AudioDevice> device_;
};

TEST_F(Audio, AKnownBufferMixesToTheExpectedSamples) {
  const std::vector<int16_t> a = {1000, -1000, 32000, -32000, 7, -7, 0, 12345};
  const std::vector<int16_t> b = {500, 500, 1000, -1000, 0, 0, 0, 0};
  auto first = Stereo16(a);
  auto second = Stereo16(b);
  ASSERT_TRUE(first && second);

  first->Play(false);
  EXPECT_EQ(Mix(4), a) << "one buffer at full volume and centred goes through untouched";

  first->SetCurrentPosition(0);
  first->Play(false);
  second->Play(false);
  // Summed, and clipped to the 16-bit range.
  EXPECT_EQ(Mix(4), (std::vector<int16_t>{1500, -500, 32767, -32768, 7, -7, 0, 12345}));

  // -6.02 dB halves; full right silences the left channel, full left the right one.
  first->SetCurrentPosition(0);
  // Volume is in hundredths of a decibel: -602 scales by 10^(-602/2000), about 0.5. The result is
  // rounded to whole samples, hence the tolerance of 1 below.
  first->SetVolume(-602);
  first->Play(false);
  std::vector<int16_t> out = Mix(4);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(out[i], a[i] * 0.5, 1.0) << i;
  first->SetVolume(0);
  first->SetPan(kAudioPanRight);
  first->SetCurrentPosition(0);
  first->Play(false);
  out = Mix(4);
  EXPECT_EQ(out, (std::vector<int16_t>{0, -1000, 0, -32000, 0, -7, 0, 12345}));
  first->SetPan(-5000);  // -50 dB on the right
  first->SetCurrentPosition(0);
  first->Play(false);
  out = Mix(1);
  EXPECT_EQ(out[0], 1000);
  // A negative pan attenuates only the right channel: -1000 * 10^-2.5 is about -3.16, while the
  // left sample stays at 1000.
  EXPECT_NEAR(out[1], -1000 * std::pow(10.0, -2.5), 1.0);
  first->SetVolume(kAudioVolumeMin);
  first->SetCurrentPosition(0);
  first->Play(false);
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{0, 0, 0, 0})) << "the bottom of the volume range is silence";
}

TEST_F(Audio, OtherFormatsAndRatesAreConvertedToTheOutput) {
  // 8-bit unsigned mono at 22,050 Hz: each sample lands on every other output frame, with the
  // midpoint between; both channels carry it. The last frame is held at the end.
  const uint8_t mono8[] = {128, 192, 64, 128};
  auto buffer = Buffer(Format(22050, 1, 8), mono8, sizeof mono8);
  ASSERT_TRUE(buffer);
  buffer->Play(false);
  // Four samples at half the output rate fill eight frames. An 8-bit sample is centred on 128 and
  // scaled by 256: 192 becomes (192 - 128) * 256 = 16384, and the frame between it and the
  // preceding 0 is 8192.
  const std::vector<int16_t> out = Mix(8);
  const int16_t expected[] = {0, 8192, 16384, 0, -16384, -8192, 0, 0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_EQ(out[2 * i + 1], expected[i]) << i;
  }
  // Starts non-zero so that the 0 expected below has to come from GetStatus.
  uint32_t status = 1;
  buffer->GetStatus(&status);
  EXPECT_EQ(status, 0u) << "played once to its end";
}

TEST_F(Audio, OneShotBuffersEndAndRewindWhileLoopingOnesWrap) {
  const std::vector<int16_t> s = {1, 1, 2, 2, 3, 3};
  auto buffer = Stereo16(s);
  ASSERT_TRUE(buffer);
  uint32_t status = 0, play = 99, write = 99;

  buffer->Play(false);
  EXPECT_EQ(Mix(5), (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 0, 0, 0, 0}));
  buffer->GetStatus(&status);
  buffer->GetCurrentPosition(&play, &write);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(play, 0u) << "a finished one-shot buffer is back at its start";
  EXPECT_EQ(Mix(1), (std::vector<int16_t>{0, 0}));

  buffer->Play(true);
  buffer->GetStatus(&status);
  EXPECT_EQ(status, kAudioStatusPlaying | kAudioStatusLooping);
  EXPECT_EQ(Mix(7), (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1}));
  buffer->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 4u) << "7 frames into a 3-frame loop is frame 1, byte 4";
  EXPECT_EQ(write, play);

  buffer->Stop();
  EXPECT_EQ(Mix(1), (std::vector<int16_t>{0, 0}));
  buffer->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 4u) << "stopping keeps the position";
  // Three frames of 4 bytes make 12, so the last valid offset is 11. Offset 9 lies inside frame 2,
  // which starts at byte 8.
  EXPECT_FALSE(buffer->SetCurrentPosition(12)) << "past the end";
  EXPECT_TRUE(buffer->SetCurrentPosition(9));
  buffer->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 8u) << "rounded down to a frame";
}

TEST_F(Audio, ALockWrapsIntoTwoRegionsAndUnlockStoresThem) {
  std::vector<int16_t> zero(8, 0);
  auto buffer = Stereo16(zero);  // 16 bytes
  ASSERT_TRUE(buffer);
  AudioLock lock;
  // Eight bytes from offset 12 of 16 run over the end: the first region is bytes 12-15 (frame 3),
  // the second bytes 0-3 (frame 0). That is why the tail values come out last in the mix and the
  // head values first.
  ASSERT_TRUE(buffer->Lock(12, 8, &lock));
  EXPECT_EQ(lock.bytes1, 4u);
  EXPECT_EQ(lock.bytes2, 4u);
  ASSERT_NE(lock.ptr2, nullptr);
  AudioLock second;
  EXPECT_FALSE(buffer->Lock(0, 4, &second)) << "one lock at a time";
  const int16_t tail[] = {40, 41}, head[] = {10, 11};
  std::memcpy(lock.ptr1, tail, 4);
  std::memcpy(lock.ptr2, head, 4);
  // The refused Unlock must leave the lock outstanding, since the correct one after it has to
  // succeed.
  AudioLock wrong = lock;
  wrong.bytes1 = 8;
  EXPECT_FALSE(buffer->Unlock(wrong)) << "more than was locked";
  ASSERT_TRUE(buffer->Unlock(lock));
  buffer->Play(false);
  EXPECT_EQ(Mix(4), (std::vector<int16_t>{10, 11, 0, 0, 0, 0, 40, 41}));

  // Unlocking fewer bytes than were locked stores only those.
  ASSERT_TRUE(buffer->Lock(4, 8, &lock));
  // Fills both locked frames, bytes 4-11, but reports only 4 bytes back, so frame 1 changes and
  // frame 2 must still mix as zeros.
  std::memset(lock.ptr1, 0x7f, 8);
  lock.bytes1 = 4;
  ASSERT_TRUE(buffer->Unlock(lock));
  buffer->Play(false);
  EXPECT_EQ(Mix(4), (std::vector<int16_t>{10, 11, 0x7f7f, 0x7f7f, 0, 0, 40, 41}));

  EXPECT_FALSE(buffer->Lock(16, 4, &lock)) << "offset past the end";
  EXPECT_FALSE(buffer->Lock(0, 17, &lock)) << "longer than the buffer";
  EXPECT_FALSE(buffer->Lock(0, 0, &lock)) << "nothing";
  // The refused locks above must not leave a lock behind, or this Unlock would have something to
  // release.
  EXPECT_FALSE(buffer->Unlock(lock)) << "no lock outstanding";
}

TEST_F(Audio, ADuplicateSharesTheDataButPlaysOnItsOwn) {
  const std::vector<int16_t> s = {100, 100, 200, 200};
  auto source = Stereo16(s);
  ASSERT_TRUE(source);
  source->SetVolume(-602);
  source->SetPan(300);
  auto copy = device_->DuplicateBuffer(*source);
  ASSERT_TRUE(copy);
  int32_t value = 0;
  copy->GetVolume(&value);
  EXPECT_EQ(value, -602);
  copy->GetPan(&value);
  EXPECT_EQ(value, 300);
  // The copy took over the source's attenuation and pan; back at full volume and centre, its mixed
  // samples equal the stored ones.
  copy->SetVolume(0);
  copy->SetPan(0);

  AudioLock lock;  // writing the source's data changes what the copy plays
  ASSERT_TRUE(source->Lock(0, 4, &lock));
  const int16_t first[] = {1000, 1000};
  std::memcpy(lock.ptr1, first, 4);
  source->Unlock(lock);

  copy->Play(false);
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{1000, 1000, 200, 200}));
  uint32_t status = 0;
  source->GetStatus(&status);
  EXPECT_EQ(status, 0u) << "the source did not play";
  // The copy has played to its end and starts over from the first frame, now with the source gone.
  source.reset();
  copy->Play(false);
  EXPECT_EQ(Mix(1), (std::vector<int16_t>{1000, 1000})) << "the data outlives the source";
}

TEST_F(Audio, BuffersItCannotPlayAreRefused) {
  struct Case {
    const char* what;
    AudioFormat format;
    uint32_t bytes;
  };
  AudioFormat badBlock = Format(44100, 2, 16);
  badBlock.blockAlign = 3;
  AudioFormat notPcm = Format(44100, 2, 16);
  notPcm.formatTag = 3;
  // 600 bytes is a whole number of frames for each format listed with it, so the format alone is
  // at fault there; the last three entries have a valid format and a bad size.
  const Case cases[] = {
      {"24-bit", Format(44100, 2, 24), 600},
      {"three channels", Format(44100, 3, 16), 600},
      {"block size", badBlock, 600},
      {"not PCM", notPcm, 600},
      {"rate too low", Format(50, 1, 16), 600},
      {"rate too high", Format(400000, 1, 16), 600},
      {"empty", Format(44100, 2, 16), 0},
      {"below the minimum", Format(44100, 1, 8), 2},
      {"too big", Format(44100, 2, 16), kAudioBufferMaxBytes + 1},
  };
  for (const Case& c : cases) {
    // Captured anew for each case, so that every refusal has to write its own log line.
    LogCapture log;
    AudioBufferDesc desc;
    desc.format = c.format;
    desc.bytes = c.bytes;
    EXPECT_EQ(device_->CreateBuffer(desc), nullptr) << c.what;
    EXPECT_TRUE(log.Contains("audio: cannot make a buffer")) << c.what;
  }

  const int16_t s[] = {0, 0};
  auto plain = Buffer(Format(44100, 2, 16), s, 4, 0);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->SetVolume(-100)) << "no volume control";
  EXPECT_FALSE(plain->SetPan(100)) << "no pan control";
  auto full = Buffer(Format(44100, 2, 16), s, 4);
  // Volume only attenuates, so anything above 0 is refused; pan runs from -10000 to 10000, both
  // ends included.
  EXPECT_FALSE(full->SetVolume(1));
  EXPECT_FALSE(full->SetVolume(-10001));
  EXPECT_FALSE(full->SetPan(10001));
  EXPECT_FALSE(full->SetPan(-10001));
  EXPECT_TRUE(full->SetPan(-10000));

  // Opened with the same output format, so that ownership is the only reason to refuse the
  // duplicate.
  auto other = AudioDevice::Open(AudioOutput::Manual, audioPcmFormat(44100, 2));
  EXPECT_EQ(other->DuplicateBuffer(*full), nullptr) << "a buffer of another device";
  EXPECT_EQ(AudioDevice::Open(AudioOutput::Manual, audioPcmFormat(44100, 1)), nullptr) << "mono output";
}

TEST(AudioDevice, TheSoundDeviceConsumesTheMixInRealTime) {
  auto device = AudioDevice::Open(AudioOutput::Device, audioPcmFormat(44100, 2));
  ASSERT_TRUE(device) << "the test environment's dummy driver opens";
  int16_t probe[2];
  EXPECT_FALSE(device->Mix(probe, 1)) << "only a manual output is stepped by hand";
  AudioBufferDesc desc;
  desc.flags = kAllControls;
  desc.bytes = 44100 * 4;  // one second
  desc.format = audioPcmFormat(44100, 2);
  auto buffer = device->CreateBuffer(desc);
  ASSERT_TRUE(buffer);
  // Looping keeps the buffer playing however late the polling thread wakes; a one-shot buffer
  // would return to position 0 at its end and could look as if it had never moved.
  buffer->Play(true);
  uint32_t play = 0;
  // Polls every 10 ms and stops at the first movement; the five seconds are only the limit for a
  // device that never consumes anything.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (play == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    buffer->GetCurrentPosition(&play, nullptr);
  }
  EXPECT_GT(play, 0u) << "the play cursor moves";
}

TEST(AudioDevice, WithoutASoundDeviceOpeningFailsWithALogLine) {
  // SDL picks its audio driver from this variable, so it has to be set before the device is
  // opened; a name that matches no driver makes the opening fail.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogCapture log;
  EXPECT_EQ(AudioDevice::Open(AudioOutput::Device, audioPcmFormat(44100, 2)), nullptr);
  EXPECT_TRUE(log.Contains("audio: no sound"));
}

}  // namespace
