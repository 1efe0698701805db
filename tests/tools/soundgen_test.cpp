/*
 * Checks sound recipes from the text to files the engine opens. The first two tests render in
 * memory and look at the samples or at the exact error text; the third lets the sample data build
 * turn .sound files into WAV and Ogg and opens the results through the engine's own readers. That
 * test builds into one folder three times, and the recipe that has to fail is added only after the
 * good builds.
 */
#include "tools/soundgen/soundgen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sound/sound_file.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/test_support.h"
#include "tools/sampledata/sampledata.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

TEST(SoundGen, ARecipeRendersItsSoundsOneAfterAnother) {
  const char* recipe =
      "# a test\n"
      "rate 22050\n"
      "channels 2\n"
      "tone 440 0.5 0.8\n"
      "silence 0.25\n"
      "chord 261.6,329.6 0.25 0.5 decay   # fades out\n";
  soundgen::Pcm pcm, again;
  float quality = 0;
  std::string error;
  ASSERT_TRUE(soundgen::RenderRecipe(recipe, &pcm, &quality, &error)) << error;
  EXPECT_EQ(pcm.rate, 22050u);
  EXPECT_EQ(pcm.channels, 2);
  EXPECT_EQ(pcm.bits, 16);
  // 0.5 + 0.25 + 0.25 seconds make one second, 22050 frames at this rate.
  EXPECT_EQ(pcm.Frames(), 22050u);
  EXPECT_FLOAT_EQ(quality, 0.3f);
  // A frame is 4 bytes, two channels of 16 bits with the low byte first; this reads the first
  // channel.
  const auto sample = [&](uint32_t frame) {
    return static_cast<int16_t>(pcm.bytes[frame * 4] | pcm.bytes[frame * 4 + 1] << 8);
  };
  int peak = 0;
  // The tone fills the first 0.5 s, 11025 frames. Its peak should be 0.8 * 32767, about 26214; the
  // margin is there because samples need not fall on a crest.
  for (uint32_t f = 0; f < 11025; ++f) peak = std::max(peak, std::abs(static_cast<int>(sample(f))));
  EXPECT_NEAR(peak, 0.8 * 32767, 50);
  // The silence ends at 11025 + 5512.5 frames, so the check stops before the half frame at 16537.
  for (uint32_t f = 11025; f < 16537; ++f) ASSERT_EQ(sample(f), 0) << f;
  ASSERT_TRUE(soundgen::RenderRecipe(recipe, &again, nullptr, &error));
  EXPECT_EQ(pcm.bytes, again.bytes) << "the same recipe gives the same bytes";
}

TEST(SoundGen, MistakesInARecipeAreReportedByLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"tone 440 1\nbuzz 3", "line 2: unknown statement \"buzz\""},
      {"tone abc 1", "line 1: bad frequency \"abc\""},
      {"tone 440,550 1", "line 1: bad frequency list"},
      {"tone 440", "line 1: tone needs a length in seconds (up to 600)"},
      {"noise 1 1.5", "line 1: amplitude must be 0 .. 1"},
      {"noise 1 0.5 7", "line 1: too many words"},
      {"tone 440 1\nrate 8000", "line 2: rate must come before the first sound"},
      {"channels 3", "line 1: channels must be 1 or 2"},
      {"bits 12", "line 1: bits must be 8 or 16"},
      {"quality 2", "line 1: quality must be -0.1 .. 1"},
  };
  for (const auto& [recipe, message] : cases) {
    soundgen::Pcm pcm;
    std::string error;
    EXPECT_FALSE(soundgen::RenderRecipe(recipe, &pcm, nullptr, &error)) << recipe;
    EXPECT_EQ(error, message) << recipe;
  }
}

TEST(SoundGen, TheSampleDataTurnsRecipesIntoFilesTheEngineReads) {
  TempDir dir;
  dir.Write("sample/tree/data/sound/click.wav.sound", "rate 11025\nbits 8\nnoise 0.1 0.5 decay\n");
  dir.Write("sample/tree/data/music/loop.ogg.sound", "channels 2\nchord 220,277.2,329.6 1.0 0.4\n");
  ASSERT_TRUE(sampledata::Build(dir.path() / "sample", dir.path() / "out"));
  testing_support::EngineEnv env;
  std::filesystem::copy(dir.path() / "out", env.program(), std::filesystem::copy_options::recursive);
  CFileWAV wav;
  ASSERT_EQ(wav.Open("data\\sound\\click.wav"), 0);
  EXPECT_EQ(wav.Format().bitsPerSample, 8);
  // 0.1 s at 11025 is 1102.5 frames, rounded up, with one byte each.
  EXPECT_EQ(wav.DataSize(), 1103u);
  CFileOGG ogg;
  ASSERT_EQ(ogg.Open("data\\music\\loop.ogg"), 0);
  // The recipe has no rate line: 44100 frames for its one second, 4 bytes each.
  EXPECT_EQ(ogg.DataSize(), 44100u * 4);

  const std::string first = ReadFile(dir.path() / "out/data/music/loop.ogg");
  ASSERT_TRUE(sampledata::Build(dir.path() / "sample", dir.path() / "out"));
  EXPECT_EQ(ReadFile(dir.path() / "out/data/music/loop.ogg"), first) << "the same bytes on every build";

  dir.Write("sample/tree/data/sound/bad.ogg.sound", "bits 8\ntone 440 0.1\n");
  EXPECT_FALSE(sampledata::Build(dir.path() / "sample", dir.path() / "out")) << "Ogg is written from 16 bits";
}

}  // namespace
