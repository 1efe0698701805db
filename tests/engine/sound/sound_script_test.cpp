/*
 * Checks how the sections of an INI script become sounds: which keys they take, which data they
 * share, how variants turn into voices and what unloading removes. Each test writes its script to
 * the one script path, loads it and looks the resulting sounds up by section name. It then reads
 * their settings, or plays them on the fixture's manual output and compares the samples. Loading a
 * section's name afterwards makes a further sound from the same settings, unless the section is
 * marked as a once sound, so tests keep the script's own sound apart from those loaded later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/sound/sound_lib.h"
#include "tests/engine/sound/sound_test_support.h"

namespace {

using sound_test::Locked;
using sound_test::Samples;
using testing_support::LogCapture;

// The library's name for the file that WriteScript puts at data/sound.ini. The two have to stay in
// step.
constexpr const char* kScript = "data\\sound.ini";

// Adds a small set of sound files and a script writer to the library fixture. The tones differ in
// pitch and length, so a test can tell by the samples or the duration which file a voice plays.
class SoundScript : public sound_test::SoundLibTest {
 protected:
  void SetUp() override {
    SoundLibTest::SetUp();
    WriteWav("data\\sound\\click.wav", soundgen::Tone(1000, 0.1, 44100, 2));
    WriteWav("data\\sound\\low.wav", soundgen::Tone(200, 0.3, 44100, 2));
    WriteWav("data\\sound\\high.wav", soundgen::Tone(800, 0.2, 44100, 2));
    WriteFile("data\\music\\music1.ogg", soundgen::OggBytes(soundgen::Tone(220, 0.5, 22050, 2), 0.0f));
  }
  void WriteScript(const std::string& text) { env_.WriteProgramFile("data/sound.ini", text); }

  // Returns the first sound in the list with exactly this name, or null. As the script's sounds
  // are made before any later load of the same section, the first match is the script's own. The
  // lock covers just the search: the pointer returned is good only until that sound is freed.
  static SoundLibItem* Find(const char* name) {
    return Locked([&]() -> SoundLibItem* {
      for (SoundLibItem* s : sound_detail::Sounds()) {
        if (s->name == name) return s;
      }
      return nullptr;
    });
  }
};

TEST_F(SoundScript, SectionsBecomeSoundsWithKeysFromMainAsDefaults) {
  // pan and maxvolume in [main] reach [click], which does not set them, while the pan=0 in [music]
  // wins over the default. [nothing] stays silent although [main] has a name key.
  WriteScript(
      "[main]\n"
      "pan=1\n"
      "maxvolume=0.8\n"
      "name=data\\sound\\low.wav\n"  // the file keys are never taken from [main]
      "[click]\n"
      "name=data\\sound\\click.wav\n"
      "minvolume=0.25\n"
      "r=7\n"
      "[music]\n"
      "name=data\\sound\\click.wav\n"
      "sound=data\\sound\\high.wav\n"
      "music=data\\music\\music1.ogg\n"
      "mode=1\n"
      "loop=1\n"
      "pan=0\n"
      "maxfrq=2\n"
      "minfrq=0.5\n"
      "[nothing]\n");
  sndLoadScript(kScript);
  EXPECT_EQ(CountSounds(), 3u) << "click, music and nothing; not main";

  SoundLibItem* click = Find("click");
  ASSERT_NE(click, nullptr);
  const SoundVoice& c = click->voices[0];
  EXPECT_EQ(c.file, "data\\sound\\click.wav");
  EXPECT_FLOAT_EQ(c.pan, 1.0f);
  EXPECT_FLOAT_EQ(c.maxVolume, 0.8f);
  EXPECT_FLOAT_EQ(c.minVolume, 0.25f);
  EXPECT_FLOAT_EQ(c.maxFrequency, 1.0f) << "maxfrq 0 makes both frequencies 1";
  EXPECT_FLOAT_EQ(c.minFrequency, 1.0f);
  // The r key is stored squared: 7 x 7 = 49.
  EXPECT_EQ(c.rSquared, 49);
  EXPECT_EQ(click->Group(), 0);
  EXPECT_FALSE(click->flags & kSndLoop);
  ASSERT_NE(c.buffer, nullptr);
  EXPECT_EQ(c.decoder, nullptr) << "a small effect is static";

  SoundLibItem* music = Find("music");
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->voices[0].file, "data\\music\\music1.ogg") << "music before sound before name";
  EXPECT_EQ(music->Group(), 1);
  EXPECT_TRUE(music->flags & kSndLoop);
  EXPECT_FLOAT_EQ(music->voices[0].pan, 0.0f);
  EXPECT_FLOAT_EQ(music->voices[0].maxFrequency, 2.0f);
  EXPECT_FLOAT_EQ(music->voices[0].minFrequency, 0.5f);
  // The decoder belongs to a stream that the sound thread may be refreshing, hence the lock.
  EXPECT_NE(Locked([&] { return music->voices[0].decoder.get(); }), nullptr) << "music streams";

  SoundLibItem* nothing = Find("nothing");
  ASSERT_NE(nothing, nullptr) << "a section without a file or variants is a silent sound";
  EXPECT_EQ(nothing->VoiceCount(), 1);
  EXPECT_EQ(nothing->voices[0].buffer, nullptr);

  // The game plays sections by name: each load is a sound of its own, from the script's settings.
  SoundLibItem* played = sndLoad("CLICK", 0);
  ASSERT_NE(played, nullptr);
  ASSERT_NE(played, click);
  EXPECT_FLOAT_EQ(played->voices[0].maxVolume, 0.8f);
  // At full volume the level is the voice's maximum, 0.8, and not 1. That gives 0.8 x 255 = 204.
  sndSetVolume(played, 1.0f);
  EXPECT_EQ(Volume(played), sndAttenuation(204)) << "maxvolume 0.8 x 255";
  sndSetPan(played, 1.0f);
  EXPECT_EQ(Pan(played), 10000);
  sndPlay(played, 0);
  // With the pan fully to one side the output no longer equals the file's samples, so the test
  // asks just for something other than silence.
  const std::vector<int16_t> out = Mix(100);
  EXPECT_NE(out, std::vector<int16_t>(200, 0));
}

TEST_F(SoundScript, OutOfRangeValuesAreClampedAndLogged) {
  WriteScript(
      "[loud]\n"
      "name=data\\sound\\click.wav\n"
      "pan=2\n"
      "maxvolume=3\n"
      "minvolume=-1\n"
      "mode=7\n"
      "[left]\n"
      "name=data\\sound\\click.wav\n"
      "pan=-4\n");
  // The warnings are written while the script loads, so the capture has to start first.
  LogCapture log;
  sndLoadScript(kScript);
  EXPECT_TRUE(log.Contains("Warning: Script data\\sound.ini sound loud: pan>1"));
  EXPECT_TRUE(log.Contains("Warning: Script data\\sound.ini sound loud: maxVolume>1"));
  EXPECT_TRUE(log.Contains("Warning: Script data\\sound.ini sound loud: minVolume<0"));
  EXPECT_TRUE(log.Contains("Warning: Script data\\sound.ini sound left: pan<-1"));
  EXPECT_TRUE(log.Contains("there is no sound group 7"));
  SoundLibItem* loud = Find("loud");
  EXPECT_FLOAT_EQ(loud->voices[0].pan, 1.0f);
  EXPECT_FLOAT_EQ(loud->voices[0].maxVolume, 1.0f);
  EXPECT_FLOAT_EQ(loud->voices[0].minVolume, 0.0f);
  // The unknown mode 7 falls back to group 0, as an unknown group passed to sndLoad does.
  EXPECT_EQ(loud->Group(), 0);
  EXPECT_FLOAT_EQ(Find("left")->voices[0].pan, -1.0f);
  sndSetPan(loud, 1.0f);
  EXPECT_EQ(Pan(loud), 10000) << "then it behaves as with a pan of 1";
}

TEST_F(SoundScript, OnceSoundsAreSingleAndSectionsOfOneFileShareItsData) {
  WriteScript(
      "[ding]\n"
      "name=data\\sound\\click.wav\n"
      "once=1\n"
      "[click]\n"
      "name=DATA/SOUND/CLICK.WAV\n");
  sndLoadScript(kScript);
  SoundLibItem* ding = Find("ding");
  SoundLibItem* click = Find("click");
  EXPECT_TRUE(ding->flags & kSndOnce);
  EXPECT_FALSE(click->flags & kSndOnce) << "the duplicate takes its own section's keys";
  EXPECT_EQ(click->voices[0].file, "data\\sound\\click.wav") << "a duplicate of the sound playing the file";

  // A once sound is not duplicated: the load hands back the script's own object, so the count
  // stays at 2.
  EXPECT_EQ(sndLoad("ding", 0), ding);
  sndPlay(ding, 0);
  EXPECT_EQ(sndLoad("ding", 0), nullptr) << "null while it plays";
  EXPECT_EQ(CountSounds(), 2u);
  // Released twice, because an ordinary sound would outlast the first call too and a single one
  // would prove nothing.
  sndRelease(ding);
  sndRelease(ding);
  EXPECT_EQ(CountSounds(), 2u) << "a once sound stays when released";

  // Unloading removes the once sound as well, even though no output has been mixed since its start
  // and it has not played to its end.
  sndUnloadScript(kScript);
  EXPECT_EQ(CountSounds(), 0u);
}

// A small sound's buffer is made at load and filled when it first plays: through whichever of the
// sections sharing its file plays first, once; a file that no longer reads by then is silent.
TEST_F(SoundScript, ASmallSoundIsDecodedWhenOneOfItsSectionsFirstPlays) {
  WriteScript(
      "[click]\nname=data\\sound\\click.wav\n"
      "[again]\nname=DATA/SOUND/CLICK.WAV\n"
      "[high]\nname=data\\sound\\high.wav\n");
  sndLoadScript(kScript);
  SoundLibItem* click = Find("click");
  SoundLibItem* again = Find("again");
  SoundLibItem* high = Find("high");
  ASSERT_TRUE(click && again && high);
  // Asked before the first play, so the length has to be known without the samples having been
  // decoded.
  EXPECT_DOUBLE_EQ(sndGetDuration(high), 0.2) << "its length is known from the start";
  const std::vector<int16_t> tone = Samples(soundgen::Tone(1000, 0.1, 44100, 2));
  // The duplicate plays first, so the shared buffer is filled through it, and the other section
  // must then find it ready. 4,410 frames are the whole 0.1 s tone, so the first sound is over
  // before the second starts and the two never mix.
  for (SoundLibItem* s : {again, click}) {
    sndPlay(s, 0);
    const std::vector<int16_t> out = Mix(4410);
    EXPECT_EQ(out, tone) << s->name;
  }

  // The sound is already loaded but has not played, so its samples are still to be read. Four
  // bytes are no usable WAV file, and the first play is where that comes out.
  WriteFile("data\\sound\\high.wav", {'R', 'I', 'F', 'F'});  // broken after the load
  LogCapture log;
  sndPlay(high, 0);
  EXPECT_EQ(Mix(8820), std::vector<int16_t>(8820 * 2, 0));
  // Stopping and playing again gives the library a second chance to fill the buffer. The log must
  // still hold a single failure line.
  sndStop(high);
  sndPlay(high, 0);
  const std::vector<std::string> lines = log.Lines();
  ASSERT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("cannot be filled; the sound is silent") != l.npos; }),
            1)
      << "tried once";
}

TEST_F(SoundScript, UnloadingFreesTheFirstSoundOfEachSectionName) {
  WriteScript("[click]\nname=data\\sound\\click.wav\n");
  sndLoadScript(kScript);
  SoundLibItem* played = sndLoad("click", 0);
  EXPECT_EQ(CountSounds(), 2u);
  // Two sounds are named after the section, and one goes: the script's own, which comes first in
  // the list. The later one shares its file, so the data must survive as long as that sound does.
  sndUnloadScript(kScript);
  EXPECT_EQ(CountSounds(), 1u);
  sndPlay(played, 0);
  EXPECT_EQ(sndIsPlaying(played), 1) << "the sound made from it plays on its own data";
}

TEST_F(SoundScript, VariantsGiveOneVoiceEachAndPlaysPickOneAtRandom) {
  // Variants are numbered from 0, and for each number an empty event key falls back to the name
  // key. The list ends at 3, where neither gives a section. The variants' sections may follow the
  // one that uses them.
  WriteScript(
      "[main]\n"
      "pan=0.5\n"
      "[step]\n"
      "event0=step_low\n"
      "name1=step_high\n"
      "event2=\n"
      "name2=step_low\n"
      "event3=\n"
      "[step_low]\n"
      "name=data\\sound\\low.wav\n"
      "[step_high]\n"
      "name=data\\sound\\high.wav\n"
      "pan=-1\n");
  sndLoadScript(kScript);
  SoundLibItem* step = Find("step");
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->VoiceCount(), 3) << "event0, name1, then name2 for the empty event2; event3 ends the list";
  // The voice array has a fixed 8 places, so its size says nothing about how many are in use.
  // VoiceCount does.
  EXPECT_EQ(step->voices.size(), 8u);
  EXPECT_EQ(step->voices[0].file, "data\\sound\\low.wav");
  EXPECT_EQ(step->voices[1].file, "data\\sound\\high.wav");
  // The low variant sets no pan of its own and so takes the 0.5 from [main].
  EXPECT_FLOAT_EQ(step->voices[0].pan, 0.5f);
  EXPECT_FLOAT_EQ(step->voices[1].pan, -1.0f) << "voice keys from the variant's section";

  std::set<int> voices;
  std::set<double> durations;
  // The voice is already chosen when sndLoad returns. With an even draw among three, 40 loads
  // would miss one of them about 3 times in 10 million. Voices 0 and 2 both play the 0.3 s file,
  // so three voices give just two durations.
  for (int i = 0; i < 40; ++i) {
    SoundLibItem* s = sndLoad("step", 0);
    ASSERT_EQ(s->VoiceCount(), 3);
    voices.insert(s->CurrentVoice());
    durations.insert(sndGetDuration(s));
    // Frees the sound at once, so the list does not grow by one with each round.
    sndFree(s);
  }
  EXPECT_EQ(voices, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(durations, (std::set<double>{0.2, 0.3}));
}

TEST_F(SoundScript, ALoopingStreamOfVariantsGoesOnWithAnotherVoice) {
  const soundgen::Pcm a = soundgen::Tone(300, 0.5, 44100, 2);
  const soundgen::Pcm b = soundgen::Tone(500, 0.7, 44100, 2);
  WriteWav("data\\music\\a.wav", a);
  WriteWav("data\\music\\b.wav", b);
  WriteScript(
      "[theme]\nmode=1\nloop=1\nevent0=part_a\nevent1=part_b\n"
      "[part_a]\nmusic=data\\music\\a.wav\n"
      "[part_b]\nmusic=data\\music\\b.wav\n");
  sndLoadScript(kScript);
  SoundLibItem* theme = sndLoad("theme", 1);
  const int first = theme->CurrentVoice();
  const std::vector<int16_t> firstPcm = Samples(first == 0 ? a : b);
  // -1 leaves the loop setting to the script, where loop=1 is set.
  sndPlay(theme, -1);
  // The voice lengths are whole steps, 0.5 s and 0.7 s at 100 ms each, so Run stops exactly where
  // the first voice ends.
  const int steps = first == 0 ? 5 : 7;  // the first voice's length
  std::vector<int16_t> out = Run(steps);
  EXPECT_TRUE(out == firstPcm);
  // Read after the seam, when the sound has already moved on to its next voice. The draw may pick
  // the same voice again, so the test does not expect a different one.
  const int next = Locked([&] { return theme->CurrentVoice(); });
  EXPECT_EQ(sndIsPlaying(theme), 1) << "it loops on with a voice chosen at random";
  // 3 steps are 0.3 s, shorter than either voice, so the comparison stays inside the next voice's
  // samples.
  out = Run(3);
  const std::vector<int16_t> nextPcm = Samples(next == 0 ? a : b);
  EXPECT_TRUE(std::equal(out.begin(), out.end(), nextPcm.begin())) << "the next voice from its start";
}

TEST_F(SoundScript, AMissingScriptLoadsNothing) {
  // Loading and unloading a script that does not exist must both return quietly and leave the list
  // empty.
  sndLoadScript("data\\none.ini");
  sndUnloadScript("data\\none.ini");
  EXPECT_EQ(CountSounds(), 0u);
  EXPECT_EQ(sndLoadScriptSection(nullptr, "x"), nullptr);
}

}  // namespace
