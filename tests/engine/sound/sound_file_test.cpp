/*
 * Builds WAV, Ogg and zip data in memory with the sound generator and checks what the decoders
 * make of it. Most tests pass bytes to OpenBytes, which picks a decoder by the name's extension
 * and opens it, and then compare the format, the size and what Read returns through ReadAll.
 * Reading past the end is tested both with and without looping, and damaged input must be refused
 * or end, never hang. The last test opens by name instead, through the file manager with its disk
 * folder and pack.
 */
#include "engine/sound/sound_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/file_manager.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/files/zip_writer.h"
#include "tests/support/test_support.h"
#include "tools/soundgen/soundgen.h"

namespace {

using testing_support::LogCapture;
using testing_support::EngineEnv;
using testing_support::WriteZip;

// A decoder over a file in memory, which it keeps.
struct InMemory {
  // Must outlive the decoder, which was given a pointer into it; as the first member it is
  // destroyed last. Moving an InMemory keeps that pointer good, because a moved vector hands over
  // its buffer.
  std::vector<uint8_t> bytes;
  std::unique_ptr<CFileSND> decoder;
  CFileSND* operator->() const { return decoder.get(); }
  CFileSND& operator*() const { return *decoder; }
};

// The result is -1 if no decoder fits the name, 0 if the file opened, and otherwise the decoder's
// own code: 1 for a refused WAV, 2 for a refused Ogg.
InMemory OpenBytes(std::vector<uint8_t> bytes, const char* name, int* result) {
  InMemory file{std::move(bytes), sndOpenDecoder(name)};
  *result = file.decoder ? file.decoder->OpenFrom(sndMemoryFile(file.bytes.data(), file.bytes.size()), name) : -1;
  return file;
}

std::vector<uint8_t> ReadAll(CFileSND& decoder, uint32_t length, bool loop, uint32_t* returned = nullptr) {
  // Filled with a value other than zero, so that bytes which Read leaves untouched are not
  // mistaken for silence.
  std::vector<uint8_t> out(length, 0xAA);
  const uint32_t n = decoder.Read(out.data(), length, loop);
  if (returned) *returned = n;
  return out;
}

// Overwrites four bytes, lowest first, as RIFF stores its sizes. The vector must already reach to
// at + 4.
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(SoundFile, DecodersAreChosenByExtension) {
  EXPECT_NE(dynamic_cast<CFileWAV*>(sndOpenDecoder("data\\sound\\click.wav").get()), nullptr);
  EXPECT_NE(dynamic_cast<CFileWAV*>(sndOpenDecoder("CLICK.WAV").get()), nullptr);
  EXPECT_NE(dynamic_cast<CFileOGG*>(sndOpenDecoder("music1.Ogg").get()), nullptr);
  EXPECT_EQ(sndOpenDecoder("click.mp3"), nullptr);
  // A bare name without a dot has no extension, even if it spells one.
  EXPECT_EQ(sndOpenDecoder("wav"), nullptr);
  EXPECT_EQ(sndOpenDecoder(nullptr), nullptr);
}

TEST(SoundFile, WavFilesWithOtherChunksAndLongerFormatChunksOpen) {
  soundgen::Pcm stereo = soundgen::Tone(440, 0.1, 44100, 2);
  // Only the labels and the length change below; the sample bytes stay those of the tone, since
  // the test wants them back unaltered and does not listen to them.
  soundgen::Pcm mono8 = stereo;
  mono8.channels = 1;
  mono8.bits = 8;
  mono8.rate = 11025;
  mono8.bytes.resize(1001);  // an odd data size, and its pad byte
  struct Case {
    const char* what;
    const soundgen::Pcm* pcm;
    soundgen::WavOptions options;
  };
  const Case cases[] = {
      {"plain", &stereo, {}},
      {"18-byte format chunk", &stereo, {.formatChunk18 = true}},
      {"odd-sized LIST chunk", &stereo, {.listChunk = true}},
      {"fact chunk", &stereo, {.factChunk = true}},
      {"all of them", &stereo, {.formatChunk18 = true, .listChunk = true, .factChunk = true}},
      {"8-bit mono", &mono8, {.listChunk = true}},
  };
  for (const Case& c : cases) {
    int result = -1;
    auto wav = OpenBytes(soundgen::WavBytes(*c.pcm, c.options), "x.wav", &result);
    ASSERT_EQ(result, 0) << c.what;
    EXPECT_EQ(wav->Format().channels, c.pcm->channels) << c.what;
    EXPECT_EQ(wav->Format().samplesPerSec, c.pcm->rate) << c.what;
    EXPECT_EQ(wav->Format().bitsPerSample, c.pcm->bits) << c.what;
    EXPECT_EQ(wav->Format().blockAlign, c.pcm->channels * c.pcm->bits / 8) << c.what;
    // The pad byte is not part of the data: the 8-bit case must report 1001 bytes, not 1002.
    EXPECT_EQ(wav->DataSize(), c.pcm->bytes.size()) << c.what;
    EXPECT_EQ(ReadAll(*wav, wav->DataSize(), false), c.pcm->bytes) << c.what;
  }
}

TEST(SoundFile, WavReadsEndInSilenceOrLoopWithinOneCall) {
  soundgen::Pcm pcm;
  pcm.bytes = {1, 2, 3, 4, 5, 6, 7, 8};
  int result = -1;
  auto wav = OpenBytes(soundgen::WavBytes(pcm), "x.wav", &result);
  ASSERT_EQ(result, 0);

  uint32_t n = 0;
  EXPECT_EQ(ReadAll(*wav, 6, false, &n), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(ReadAll(*wav, 6, false, &n), (std::vector<uint8_t>{7, 8, 0, 0, 0, 0}));
  EXPECT_EQ(n, 2u) << "the bytes read, not the silence";
  EXPECT_EQ(ReadAll(*wav, 3, false, &n), (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(n, 0u);

  wav->Rewind();
  EXPECT_EQ(ReadAll(*wav, 6, false), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  // Starts at byte 6 of 8, so the 20 bytes are 2 to the end, two whole rounds of 8 and 2 more.
  // That leaves the position at 2, counted within the data and not over all rounds.
  EXPECT_EQ(ReadAll(*wav, 20, true, &n),
            (std::vector<uint8_t>{7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2}));
  EXPECT_EQ(n, 20u);
  EXPECT_EQ(wav->Position(), 2u);
}

TEST(SoundFile, AWavWithoutDataLoopsAsSilenceInsteadOfForever) {
  soundgen::Pcm empty;
  int result = -1;
  auto wav = OpenBytes(soundgen::WavBytes(empty), "empty.wav", &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(wav->DataSize(), 0u);
  // Starts at a value the read cannot return, so the 0 below must come from the call.
  uint32_t n = 99;
  EXPECT_EQ(ReadAll(*wav, 5, true, &n), std::vector<uint8_t>(5, 0));
  EXPECT_EQ(n, 0u);
}

TEST(SoundFile, BrokenWavFilesAreRefusedWithALogLine) {
  soundgen::Pcm pcm;
  pcm.bytes.assign(100, 7);
  const std::vector<uint8_t> good = soundgen::WavBytes(pcm);  // fmt at 12, data header at 36
  // Returns a changed copy and leaves the good file alone. The length is passed because some of
  // the replacements contain zero bytes, where a string would end.
  const auto edit = [&](size_t at, const char* bytes, size_t n) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + at, bytes, n);
    return b;
  };
  std::vector<uint8_t> noData = good;
  noData.resize(36);
  // The RIFF size leaves out its own 8-byte header, so 36 bytes are recorded as 28. The missing
  // data chunk is then the only thing wrong with the file.
  PutLe32(noData, 4, 28);
  std::vector<uint8_t> shortFormat = good;
  // The size of the format chunk is at 16; 14 is less than the 16 bytes that integer PCM needs.
  PutLe32(shortFormat, 16, 14);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* why;
  };
  const Case cases[] = {
      {"empty", {}, "shorter than a RIFF header"},
      {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 10), "shorter than a RIFF header"},
      {"not RIFF", edit(0, "RIFX", 4), "not a RIFF WAVE file"},
      {"not WAVE", edit(8, "AVI ", 4), "not a RIFF WAVE file"},
      {"cut in the format", std::vector<uint8_t>(good.begin(), good.begin() + 30), "no format chunk"},
      {"format not first", edit(12, "LIST", 4), "the first chunk is not a format chunk"},
      {"format too short", shortFormat, "the first chunk is not a format chunk"},
      {"floating point", edit(20, "\x03\x00", 2), "not integer PCM"},
      {"no channels", edit(22, "\x00\x00", 2), "the format has a zero field"},
      {"no block size", edit(32, "\x00\x00", 2), "the format has a zero field"},
      {"block size of two channels", edit(32, "\x04\x00", 2), "the block size does not match"},
      {"12-bit samples", edit(34, "\x0C\x00", 2), "the block size does not match"},
      {"no data chunk", noData, "no data chunk"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    int result = -1;
    OpenBytes(c.bytes, "bad.wav", &result);
    EXPECT_EQ(result, 1) << c.what;
    EXPECT_TRUE(log.Contains(std::string("sound: bad.wav: ") + c.why)) << c.what;
  }

  // A data chunk that claims more than the file holds plays what is there.
  std::vector<uint8_t> cut = good;
  // The data starts at 44, after its 8-byte header at 36. Taking 40 bytes off the end leaves 60 of
  // the 100 that the header still claims.
  cut.resize(good.size() - 40);
  LogCapture log;
  int result = -1;
  auto wav = OpenBytes(cut, "cut.wav", &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(wav->DataSize(), 60u);
  EXPECT_TRUE(log.Contains("the data chunk is cut short (60 of 100 bytes)"));
}

TEST(SoundFile, OggVorbisDecodesToItsFullLength) {
  // Ten seconds of stereo at 44,100 Hz: 441,000 frames of 4 bytes.
  const soundgen::Pcm pcm = soundgen::Tone(440, 10.0, 44100, 2, 0.5);
  int result = -1;
  const std::vector<uint8_t> ogg = soundgen::OggBytes(pcm, 0.0f);
  auto decoder = OpenBytes(ogg, "ten.ogg", &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(decoder->DataSize(), 1764000u);
  EXPECT_EQ(decoder->Format().channels, 2);
  EXPECT_EQ(decoder->Format().samplesPerSec, 44100u);
  EXPECT_EQ(decoder->Format().bitsPerSample, 16);
  EXPECT_EQ(decoder->Format().avgBytesPerSec, 176400u);

  // The seek to the start waits for the first read; what it reads is the start all the same.
  const std::vector<uint8_t> start = ReadAll(*decoder, 4096, false);
  decoder->Rewind();
  EXPECT_EQ(decoder->Position(), 0u);
  EXPECT_EQ(ReadAll(*decoder, 4096, false), start);
  decoder->Rewind();

  uint32_t total = 0, n = 0;
  std::vector<uint8_t> chunk(65536);
  double energy = 0;
  while (total < decoder->DataSize()) {
    n = decoder->Read(chunk.data(), static_cast<uint32_t>(chunk.size()), false);
    // The last read reaches past the end, so only the bytes up to DataSize are measured: after 26
    // reads of 65536 there are 60064 left. The loop condition keeps the subtraction from going
    // below zero.
    const uint32_t real = std::min<uint32_t>(static_cast<uint32_t>(chunk.size()), decoder->DataSize() - total);
    for (uint32_t i = 0; i + 1 < real; i += 2) {
      // Joins two bytes, low one first; the cast brings back the sign.
      const auto s = static_cast<int16_t>(chunk[i] | chunk[i + 1] << 8);
      energy += static_cast<double>(s) * s;
    }
    total += n;
  }
  EXPECT_EQ(decoder->Position(), 1764000u);
  const double rms = std::sqrt(energy / (1764000 / 2));
  // A sine's RMS is its peak divided by the root of 2, here 16383.5 / 1.414, or about 11585. The
  // margin of 300 allows for the lossy coding.
  EXPECT_NEAR(rms, 0.5 * 32767 / std::sqrt(2.0), 300) << "the tone comes through";

  // Past the end: silence without loop (the whole length is reported), the start again with it.
  EXPECT_EQ(ReadAll(*decoder, 8, false, &n), std::vector<uint8_t>(8, 0));
  EXPECT_EQ(n, 8u);
  // The position is at the end, so a looping read has to give the same bytes as one after Rewind.
  const std::vector<uint8_t> looped = ReadAll(*decoder, 8, true, &n);
  decoder->Rewind();
  EXPECT_EQ(looped, ReadAll(*decoder, 8, false));
}

TEST(SoundFile, BrokenOggStreamsAreRefusedOrEndInSilence) {
  const std::vector<uint8_t> ogg = soundgen::OggBytes(soundgen::Tone(300, 0.5, 22050, 1), 0.0f);
  ASSERT_FALSE(ogg.empty());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case refused[] = {
      {"empty", {}},
      {"not Ogg", std::vector<uint8_t>(4000, 0x5A)},
      {"headers cut", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 200)},
  };
  for (const Case& c : refused) {
    LogCapture log;
    int result = -1;
    OpenBytes(c.bytes, "bad.ogg", &result);
    EXPECT_EQ(result, 2) << c.what;
    EXPECT_TRUE(log.Contains("sound: bad.ogg:")) << c.what;
  }

  // Audio pages replaced by garbage: whatever opens must not loop forever on nothing.
  std::vector<uint8_t> broken = ogg;
  // The first third is kept and the rest overwritten with a fixed pattern, so each run sees the
  // same damage.
  for (size_t i = ogg.size() / 3; i < ogg.size(); ++i) broken[i] = static_cast<uint8_t>(i * 31);
  int result = -1;
  LogCapture log;
  auto decoder = OpenBytes(broken, "broken.ogg", &result);
  // Both outcomes of opening are accepted. If it opens, the test asks only that a looping and a
  // plain read of 200000 bytes return.
  if (result == 0) {
    std::vector<uint8_t> out(200000);
    decoder->Read(out.data(), static_cast<uint32_t>(out.size()), true);
    decoder->Read(out.data(), static_cast<uint32_t>(out.size()), false);
  }
}

TEST(SoundFile, FilesAreOpenedThroughTheFileManager) {
  EngineEnv env;
  // The two tones differ in length, so the data size tells which file was opened: 0.01 s is 441
  // samples of 2 bytes, 0.02 s is 882.
  const std::vector<uint8_t> disk = soundgen::WavBytes(soundgen::Tone(440, 0.01));
  const std::vector<uint8_t> packed = soundgen::WavBytes(soundgen::Tone(440, 0.02));
  env.WriteProgramFile("data/sound/click.wav", std::string(disk.begin(), disk.end()));
  CFileWAV decoder;
  EXPECT_EQ(decoder.Open("Data\\Sound\\CLICK.wav"), 0) << "backslashes and any letter case";
  EXPECT_EQ(decoder.DataSize(), 441u * 2);

  ASSERT_TRUE(WriteZip(env.program() + "/data.zip", {{"data/sound/click.wav", std::string(packed.begin(), packed.end())}}));
  cFileManager::Instance()->OpenPack("data.zip", 0, 0);
  // The same decoder is opened again without being closed first, and must drop the size of the
  // file it had before.
  EXPECT_EQ(decoder.Open("data\\sound\\click.wav"), 0);
  EXPECT_EQ(decoder.DataSize(), 882u * 2) << "the resource pack before the disk";

  EXPECT_EQ(decoder.Open("data\\sound\\missing.wav"), 1);
  LogCapture log;
  EXPECT_EQ(decoder.Open("../outside.wav"), 1);
  EXPECT_TRUE(log.Contains("refused data name"));
  // The file exists, so it is the form of the name that gets it refused; the log line tells this
  // apart from a missing file, which also gives 1.
  EXPECT_EQ(decoder.Open((env.program() + "/data/sound/click.wav").c_str()), 1);
  EXPECT_TRUE(log.Contains("absolute names are not data names"));
}

}  // namespace
