/*
 * Checks the sound library by comparing the samples it puts out with the generated tones it was
 * given. The fixture's tests typically write a sound file, load it, play it and pull output
 * through Mix or Run, so playback moves only when a test asks for it, and the fake clock decides
 * when streams are refreshed. A sound's fields are often read under the library's lock, because a
 * sound thread may be at work on them. The last three tests do without the fixture and start and
 * end the library themselves: one without a device, one on the sound device and one with manual
 * output on the real clock.
 */
#include "engine/sound/sound_lib.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/sys_time_testing.h"
#include "engine/sound/sound_lib_testing.h"
#include "tests/engine/sound/sound_test_support.h"

namespace {

using sound_test::Locked;
using sound_test::Samples;
using sound_test::SoundLibTest;
using sound_test::Tiled;
using testing_support::LogCapture;
using testing_support::ScopedEnv;

using SoundLib = SoundLibTest;

TEST_F(SoundLib, AWavWithAListChunkAndAnEighteenByteFormatChunkPlays) {
  const soundgen::Pcm pcm = soundgen::Tone(440, 0.2, 44100, 2);
  // The format chunk is two bytes longer than the plain 16-byte PCM one, so the samples do not
  // begin at the customary offset 44 and the loader has to find them by walking the chunks.
  WriteWav("data\\sound\\a.wav", pcm, {.formatChunk18 = true, .listChunk = true});
  SoundLibItem* s = sndLoad("data\\sound\\a.wav", 0);
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(sndGetDuration(s), 0.2);
  sndPlay(s, 0);
  EXPECT_EQ(sndIsPlaying(s), 1);
  // 0.2 s at 44,100 Hz is 8,820 frames, or 17,640 samples over two channels. The 100 frames beyond
  // that must come out as 200 zeros, which shows that nothing after the tone is played as sound.
  const std::vector<int16_t> out = Mix(8820 + 100);
  EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 8820 * 2), Samples(pcm));
  EXPECT_EQ(std::vector<int16_t>(out.begin() + 8820 * 2, out.end()), std::vector<int16_t>(200, 0));
  EXPECT_EQ(sndIsPlaying(s), 0) << "a sound played once ends by itself";
}

// A truncated file can end in the middle of a frame: the partial frame is dropped (with a log line)
// so that every path plays whole frames: the static buffer, its loop, and a stream past its loop.
TEST_F(SoundLib, AWavCutInsideAFramePlaysItsWholeFramesLoadedWholeLoopedOrStreamed) {
  const soundgen::Pcm pcm = soundgen::Tone(440, 1.6, 44100, 1);  // 70,560 mono frames, more than a ring
  std::vector<uint8_t> bytes = soundgen::WavBytes(pcm);
  bytes.pop_back();  // the last sample loses a byte
  WriteFile("data\\cut.wav", bytes);
  WriteFile("data\\cut_music.wav", bytes);
  // A mono frame is 2 bytes, so the 141,119 bytes left hold 70,559 whole frames and 1 byte over.
  // Taking the last sample away gives what each of the three paths must play.
  std::vector<int16_t> whole = Samples(pcm);
  whole.pop_back();
  const size_t frames = whole.size();
  // A mono file comes out on both channels, so each source sample is expected twice. The modulo by
  // the whole frame count puts the loop's seam right after the last whole frame.
  const auto stereo = [&](size_t n) {
    std::vector<int16_t> out(n * 2);
    for (size_t i = 0; i < n; ++i) out[2 * i] = out[2 * i + 1] = whole[i % frames];
    return out;
  };

  // The capture has to be in place before the load, since the dropped byte is logged then and not
  // when the sound plays.
  LogCapture log;
  SoundLibItem* once = sndLoad("data\\cut.wav", 0);
  EXPECT_TRUE(log.Contains("data\\cut.wav: the data ends inside a frame; its last 1 bytes are dropped"));
  sndPlay(once, 0);
  std::vector<int16_t> expected = stereo(frames);
  expected.resize(expected.size() + 200, 0);
  EXPECT_TRUE(Mix(static_cast<uint32_t>(frames) + 100) == expected) << "loaded whole, played once";
  sndStop(once);

  SoundLibItem* looped = sndLoad("data\\cut.wav", 0);
  sndPlay(looped, 1);
  // 2 x 70,559 + 7 frames cross the seam twice, so an error of even one frame per pass would show.
  EXPECT_TRUE(Mix(static_cast<uint32_t>(2 * frames + 7)) == stereo(2 * frames + 7)) << "loaded whole, looped";
  // A looping sound does not end by itself and would be mixed into the streamed case below.
  sndStop(looped);

  SoundLibItem* streamed = sndLoad("data\\cut_music.wav", 1);  // music streams
  // A decoder on the voice tells a stream from a sound loaded whole. Without this check the
  // comparison below could pass on a static buffer.
  ASSERT_TRUE(Locked([&] { return streamed->voices[0].decoder != nullptr; }));
  sndPlay(streamed, 1);
  // 40 steps are 176,400 frames: two passes of 70,559 and about half of a third.
  EXPECT_TRUE(Run(40) == stereo(40 * sound_test::kStepFrames)) << "streamed, looped";
}

TEST_F(SoundLib, VolumeAndPanFollowTheLibrarysLaws) {
  // The argument runs from 0 to 255, the result from -10000 up to 0 at full volume.
  EXPECT_EQ(sndAttenuation(255), 0);
  EXPECT_EQ(sndAttenuation(0), -10000);
  EXPECT_EQ(sndAttenuation(153), -374);

  WriteWav("data\\a.wav", soundgen::Tone(440, 0.1, 44100, 2));
  SoundLibItem* s = sndLoad("data\\a.wav", 0);
  ASSERT_NE(Buffer(s), nullptr);
  Locked([&] { s->voices[0].minVolume = 0.2f; });
  sndSetVolume(s, 0.5f);  // level 0.2 + 0.8 x 0.5 = 0.6, x = 153
  EXPECT_EQ(Volume(s), -374);
  sndSetGroupVolume(0.5f, 0);  // x = round(0.6 x 0.5 x 255) = 77
  EXPECT_EQ(Volume(s), sndAttenuation(77));
  // The group volume is a factor in the result, so it goes back to 1 before the clamping checks.
  sndSetGroupVolume(1.0f, 0);
  sndSetVolume(s, 7.0f);
  EXPECT_EQ(Volume(s), 0) << "clamped to 1";
  sndSetVolume(s, -1.0f);
  EXPECT_EQ(Volume(s), sndAttenuation(51)) << "clamped to 0: the minimum volume 0.2";

  sndSetPan(s, 1.0f);
  EXPECT_EQ(Pan(s), 0) << "a voice whose script pan is 0 stays centred";
  struct Case {
    float scriptPan, pan;
    int32_t expected;
  };
  // The script's pan is multiplied by the argument, and the sign of the product picks the side.
  // The size is the attenuation at round((1 - |product|) x 255), with its sign turned for a
  // positive pan. A product of 0.5 gives 127.5, rounded to 128; a product of 1 gives 0 and so the
  // full 10000.
  const Case cases[] = {
      {1.0f, 1.0f, 10000},
      {1.0f, -1.0f, -10000},
      {1.0f, 3.0f, 10000},  // the argument is clamped
      {-1.0f, 1.0f, -10000},
      {1.0f, 0.5f, -sndAttenuation(128)},
      {0.5f, -1.0f, sndAttenuation(128)},
      {1.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    Locked([&] { s->voices[0].pan = c.scriptPan; });
    sndSetPan(s, c.pan);
    EXPECT_EQ(Pan(s), c.expected) << c.scriptPan << " x " << c.pan;
  }
}

TEST_F(SoundLib, SoundsOfOneNameAreIndependent) {
  WriteWav("data\\a.wav", soundgen::Tone(440, 0.1, 44100, 2));
  SoundLibItem* first = sndLoad("data\\a.wav", 0);
  // Letter case and the direction of the slashes make no difference: this finds the same data as
  // the first load, and the sound reports the name in its lower-case backslash form.
  SoundLibItem* second = sndLoad("DATA/A.WAV", 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, first) << "a second sound over the same data";
  ASSERT_NE(Buffer(second), nullptr);
  EXPECT_EQ(second->name, "data\\a.wav");
  EXPECT_DOUBLE_EQ(sndGetDuration(second), 0.1);
  sndPlay(first, 0);
  EXPECT_EQ(sndIsPlaying(first), 1);
  // Sharing data does not mean sharing state: starting the first sound must leave the second idle.
  EXPECT_EQ(sndIsPlaying(second), 0);
  SoundLibItem* music = sndLoad("data\\a.wav", 1);
  EXPECT_EQ(music->Group(), 1) << "a duplicate takes the group it is asked for";
  EXPECT_EQ(CountSounds(), 3u);
}

TEST_F(SoundLib, LargeEffectsAndMusicStreamWhileSmallEffectsLoadWhole) {
  const soundgen::Pcm large = soundgen::Tone(440, 12.0, 44100, 2);  // 2,116,800 bytes
  const soundgen::Pcm small = soundgen::Tone(440, 2.9, 44100, 2);   // 511,560 bytes
  WriteWav("data\\large.wav", large);
  WriteWav("data\\small.wav", small);
  WriteFile("data\\music.ogg", soundgen::OggBytes(soundgen::Tone(220, 0.5, 22050, 1), 0.0f));

  // The two effects lie on either side of the limit for loading whole: 511,560 bytes are within
  // it, 2,116,800 are not. The Ogg file holds just 11,025 mono frames, so it streams because of
  // its group and not its size.
  SoundLibItem* l = sndLoad("data\\large.wav", 0);
  SoundLibItem* s = sndLoad("data\\small.wav", 0);
  SoundLibItem* m = sndLoad("data\\music.ogg", 1);
  Locked([&] {
    EXPECT_NE(l->voices[0].decoder, nullptr);
    // A stream's buffer has the fixed ring size however long the file is, while a static buffer is
    // exactly as large as its samples.
    EXPECT_EQ(l->voices[0].buffer->Bytes(), kSndStreamBytes);
    EXPECT_EQ(s->voices[0].decoder, nullptr);
    EXPECT_EQ(s->voices[0].buffer->Bytes(), small.bytes.size());
    EXPECT_TRUE(s->voices[0].buffer->Flags() & kAudioBufferStatic);
    EXPECT_NE(m->voices[0].decoder, nullptr) << "music streams whatever its size";
    EXPECT_EQ(m->voices[0].buffer->Bytes(), kSndStreamBytes);
  });
  // The duration has to come from the file, as the ring's size says nothing about it.
  EXPECT_DOUBLE_EQ(sndGetDuration(l), 12.0);
  EXPECT_DOUBLE_EQ(sndGetDuration(m), 0.5);
}

TEST_F(SoundLib, AStreamPlaysItsWholeFileThenStopsAndIsFreedByALaterRelease) {
  const soundgen::Pcm large = soundgen::Tone(440, 12.0, 44100, 2);
  WriteWav("data\\large.wav", large);
  WriteWav("data\\other.wav", soundgen::Tone(660, 0.1, 44100, 2));
  SoundLibItem* s = sndLoad("data\\large.wav", 0);
  SoundLibItem* other = sndLoad("data\\other.wav", 0);
  sndPlay(s, 0);
  EXPECT_TRUE(Locked([&] { return (s->flags & kSndStreaming) != 0; }));

  // The data fills exactly 120 steps of 4,410 frames, and the extra step must be silent. Run
  // refreshes the stream after each step, which is what keeps the ring filled.
  std::vector<int16_t> out = Run(121);  // 12.1 s
  EXPECT_EQ(sndIsPlaying(s), 0) << "the stream stopped by itself after its data";
  std::vector<int16_t> expected = Samples(large);
  expected.resize(out.size(), 0);  // then silence
  EXPECT_TRUE(out == expected) << "the ring was kept ahead of the play cursor all along";

  // A release leaves the sound in the list, and a later release call takes it out. Two sounds
  // therefore need three calls: the first leaves both, the second frees s, and the third frees the
  // other one, which the second had released.
  sndRelease(s);
  EXPECT_EQ(CountSounds(), 2u) << "a released sound stays until the next release";
  sndRelease(other);
  EXPECT_EQ(CountSounds(), 1u);
  // The sound behind this pointer is gone by now, so the answer has to come from looking the
  // pointer up in the list and not from reading through it.
  EXPECT_EQ(sndIsPlaying(s), 0) << "a freed sound is no longer in the list";
  sndRelease(other);
  EXPECT_EQ(CountSounds(), 0u);
}

TEST_F(SoundLib, ALoopingStreamGoesOnFromItsStart) {
  const soundgen::Pcm pcm = soundgen::Tone(300, 1.0, 44100, 2);
  WriteWav("data\\loop.wav", pcm);
  SoundLibItem* s = sndLoad("data\\loop.wav", 1);
  sndPlay(s, 1);
  // 25 steps make two and a half passes over 1 s of data, so the seam is crossed after 44,100 and
  // again after 88,200 frames.
  const std::vector<int16_t> out = Run(25);
  EXPECT_TRUE(out == Tiled(Samples(pcm), 25 * sound_test::kStepFrames));
  EXPECT_EQ(sndIsPlaying(s), 1);
}

TEST_F(SoundLib, StopRewindsWhilePauseKeepsThePlace) {
  const soundgen::Pcm pcm = soundgen::Tone(500, 0.5, 44100, 2);
  const std::vector<int16_t> samples = Samples(pcm);
  const auto from = [&](size_t frame, size_t frames) {
    return std::vector<int16_t>(samples.begin() + frame * 2, samples.begin() + (frame + frames) * 2);
  };
  WriteWav("data\\effect.wav", pcm);
  WriteWav("data\\music.wav", pcm);
  // The same steps run on a static buffer and on a stream, since pause and stop must mean the same
  // for both. At most 2,000 of the 22,050 frames are played in one go, so nothing here ends by
  // itself.
  for (SoundLibItem* s : {sndLoad("data\\effect.wav", 0), sndLoad("data\\music.wav", 1)}) {
    sndPlay(s, 0);
    EXPECT_EQ(Mix(1000), from(0, 1000));
    sndPause(s);
    EXPECT_EQ(sndIsPlaying(s), 0);
    EXPECT_EQ(Mix(10), std::vector<int16_t>(20, 0));
    // -1 keeps the loop setting the sound already has, where 0 and 1 set it.
    sndPlay(s, -1);
    EXPECT_EQ(Mix(1000), from(1000, 1000)) << "on from where it paused";
    sndStop(s);
    EXPECT_EQ(Mix(10), std::vector<int16_t>(20, 0));
    sndPlay(s, -1);
    EXPECT_EQ(Mix(1000), from(0, 1000)) << "from the start after a stop";
    sndStop(s);
  }
}

TEST_F(SoundLib, PauseAllPausesWhatPlaysAndResumesOnlyThat) {
  WriteWav("data\\a.wav", soundgen::Tone(440, 1.0, 44100, 2));
  SoundLibItem* a = sndLoad("data\\a.wav", 0);
  SoundLibItem* b = sndLoad("data\\a.wav", 1);
  SoundLibItem* idle = sndLoad("data\\a.wav", 0);
  sndPlay(a, 1);
  sndPlay(b, 0);
  // The argument 0 pauses and 1 resumes. One sound loops, one does not and one was never started,
  // so the resume has to tell them apart.
  sndPauseAll(0);
  EXPECT_EQ(sndIsPlaying(a) + sndIsPlaying(b) + sndIsPlaying(idle), 0);
  EXPECT_EQ(Mix(10), std::vector<int16_t>(20, 0));
  sndPauseAll(1);
  EXPECT_EQ(sndIsPlaying(a), 1);
  EXPECT_EQ(sndIsPlaying(b), 1);
  EXPECT_EQ(sndIsPlaying(idle), 0);
  EXPECT_TRUE(a->flags & kSndLoop) << "played again with its own loop setting";
  // The mark must not outlast the resume, or a later one could start a sound that had been stopped
  // in between.
  EXPECT_FALSE(a->flags & kSndPausedByAll);
}

TEST_F(SoundLib, GroupVolumeScalesOnlyItsGroup) {
  WriteWav("data\\a.wav", soundgen::Tone(440, 0.1, 44100, 2));
  SoundLibItem* effect = sndLoad("data\\a.wav", 0);
  SoundLibItem* music = sndLoad("data\\a.wav", 1);
  // The second argument is the group: 0 for effects, 1 for music.
  sndSetGroupVolume(0.0f, 1);
  EXPECT_EQ(Volume(music), -10000);
  EXPECT_EQ(Volume(effect), 0);
  sndSetGroupVolume(3.0f, 1);
  EXPECT_EQ(Volume(music), 0) << "clamped to 1";
  LogCapture log;
  // Setting the volume of an unknown group is logged, while a load that asks for one falls back to
  // group 0.
  sndSetGroupVolume(0.0f, 5);
  EXPECT_TRUE(log.Contains("there is no sound group 5"));
  EXPECT_EQ(sndLoad("data\\a.wav", 7)->Group(), 0);
}

TEST_F(SoundLib, NullUnknownAndMissingSoundsAreHarmless) {
  sndPlay(nullptr, 1);
  sndStop(nullptr);
  sndPause(nullptr);
  sndRelease(nullptr);
  sndFree(nullptr);
  sndSetVolume(nullptr, 1);
  sndSetPan(nullptr, 1);
  EXPECT_EQ(sndIsPlaying(nullptr), 0);
  EXPECT_EQ(sndGetDuration(nullptr), 0.0);
  EXPECT_EQ(sndLoad(nullptr, 0), nullptr);
  EXPECT_EQ(sndLoad("", 0), nullptr);
  // Neither this file nor data\missing.wav exists, yet the results differ: this name gives null,
  // the .wav name gives a sound object that never plays. Callers have to cope with both.
  EXPECT_EQ(sndLoad("data\\a.mp3", 0), nullptr);

  LogCapture log;
  SoundLibItem* missing = sndLoad("data\\missing.wav", 0);
  ASSERT_NE(missing, nullptr) << "a sound that stays silent";
  EXPECT_TRUE(log.Contains("data\\missing.wav: cannot be played"));
  sndPlay(missing, 1);
  EXPECT_EQ(sndIsPlaying(missing), 0);
  EXPECT_EQ(sndGetDuration(missing), 0.0);
  sndFree(missing);
  EXPECT_EQ(CountSounds(), 0u);
}

TEST_F(SoundLib, TheLoopRefreshesAtMostEvery50MsAndTheThreadEvery100) {
  WriteWav("data\\music.wav", soundgen::Tone(440, 3.0, 44100, 2));
  SoundLibItem* s = sndLoad("data\\music.wav", 1);
  sndPlay(s, 0);
  // A full second is past both limits, so the refresh is due. The waits below are counted from it.
  sysFakeClockAdvance(1000);
  sndUpdate(false);  // the first refresh after the start: nothing has played yet
  const auto played = [&] { return Locked([&] { return s->voices[0].played; }); };
  // 1,000 stereo frames of 16-bit samples are 4,000 bytes, the count expected once a refresh is
  // let through.
  Mix(1000);
  sysFakeClockAdvance(49);
  sndUpdate(false);
  EXPECT_EQ(played(), 0u);
  sysFakeClockAdvance(1);
  // True marks a call from the sound thread. With 50 ms gone, the message loop may refresh but the
  // thread may not. The thread's call has to come first, because a refresh by the loop would
  // already have moved the count.
  sndUpdate(true);
  EXPECT_EQ(played(), 0u) << "the thread waits 100 ms";
  sndUpdate(false);
  EXPECT_EQ(played(), 4000u);
}

TEST_F(SoundLib, TheDebugDumpListsEverySound) {
  WriteWav("data\\a.wav", soundgen::Tone(440, 0.1, 44100, 2));
  SoundLibItem* a = sndLoad("data\\a.wav", 0);
  sndLoad("data\\a.wav", 1);
  sndPlay(a, 1);
  // The capture starts after the loads and the play because the dump is compared line for line,
  // and any earlier log line would break the match. Entries follow the list's order, with group 0
  // shown as SOUND and group 1 as MUSIC.
  LogCapture log;
  sndDBGOut();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "sound: --------------- sndDBGOut() - START -------------",
                             "sound: SoundLib[0]: SOUND name=data\\a.wav bQuant=0 bAuto=0 IsPlay=1",
                             "sound: SoundLib[1]: MUSIC name=data\\a.wav bQuant=0 bAuto=0 IsPlay=0",
                             "sound: --------------- sndDBGOut() - FINISH -------------",
                         }));
}

TEST(SoundLibStart, WithoutASoundDeviceSoundsAreMadeButSilent) {
  sndDone();  // harmless before any start
  // SDL looks at this variable when its audio starts, so it must be set before sndInit. A name SDL
  // has no driver for makes the start fail, which is also why the fixture, with its check that the
  // start succeeds, is not used.
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  testing_support::EngineEnv env;
  env.WriteProgramFile("data/a.wav", [] {
    const auto b = soundgen::WavBytes(soundgen::Tone(440, 0.1));
    return std::string(b.begin(), b.end());
  }());
  LogCapture log;
  EXPECT_FALSE(sndInit());
  EXPECT_TRUE(log.Contains("sound: no sound device"));
  EXPECT_FALSE(sndIsInited());
  EXPECT_FALSE(sndGetInited());
  // Callers get a sound object just as they would with a device. Its voice merely has no buffer,
  // and playing it does nothing.
  SoundLibItem* s = sndLoad("data\\a.wav", 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->voices[0].buffer, nullptr);
  sndPlay(s, 1);
  EXPECT_EQ(sndIsPlaying(s), 0);
  sndUpdate(false);
  sndDone();
  sndDone();
}

// The sound thread and SDL's output thread run against the main thread's calls, on the real clock.
TEST(SoundLibThreads, StreamsPlayToTheirEndOnTheSoundDevice) {
  // The output is not chosen here: the test counts on Device being in force, so tests that switch
  // to Manual have to put it back.
  testing_support::EngineEnv env;
  const auto ogg = soundgen::OggBytes(soundgen::Tone(440, 0.4, 44100, 2), 0.0f);
  env.WriteProgramFile("data/music.ogg", std::string(ogg.begin(), ogg.end()));
  const auto wav = soundgen::WavBytes(soundgen::Tone(880, 0.05, 44100, 2));
  env.WriteProgramFile("data/click.wav", std::string(wav.begin(), wav.end()));
  ASSERT_TRUE(sndInit());
  EXPECT_EQ(sndGetDevice()->Output(), AudioOutput::Device);
  SoundLibItem* music = sndLoad("data\\music.ogg", 1);
  sndPlay(music, 0);
  // If the stream never ended, the loop would stop at this limit and the check below would fail,
  // where the test would otherwise hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int clicks = 0;
  while (sndIsPlaying(music) && std::chrono::steady_clock::now() < deadline) {
    SoundLibItem* click = sndLoad("data\\click.wav", 0);
    sndPlay(click, 0);
    sndSetVolume(click, 0.5f);
    sndSetPan(click, -0.5f);
    // Released straight after its start, so later rounds can free clicks while the output thread
    // is mixing.
    sndRelease(click);
    ++clicks;
    sndUpdate(false);  // as the message loop does
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(sndIsPlaying(music), 0) << "the music ended within 10 s";
  // Zero rounds would mean the music was not playing at the first check, and the check above would
  // then pass without any playback.
  EXPECT_GT(clicks, 0);
  sndDone();
}

TEST(SoundLibThreads, TheSoundThreadKeepsAStreamGoingOnItsOwn) {
  testing_support::EngineEnv env;
  const soundgen::Pcm pcm = soundgen::Tone(300, 0.5, 44100, 2);
  const auto wav = soundgen::WavBytes(pcm);
  env.WriteProgramFile("data/loop.wav", std::string(wav.begin(), wav.end()));
  // Manual output has to be chosen before sndInit. The fake clock stays off, as the thread must
  // see real time pass to reach its 100 ms refreshes.
  sndSetOutput(AudioOutput::Manual);
  ASSERT_TRUE(sndInit());
  SoundLibItem* s = sndLoad("data\\loop.wav", 1);
  sndPlay(s, 1);
  // 1.5 s of output, mixed at about its real pace: twice the ring's length, with no refresh from
  // this thread.
  std::vector<int16_t> out;
  for (int i = 0; i < 150; ++i) {
    // 441 frames are 10 ms, matching the sleep below, so the data is used up no faster than in
    // real time and the thread has time to refill the ring.
    std::vector<int16_t> chunk(441 * 2);
    sndGetDevice()->Mix(chunk.data(), 441);
    out.insert(out.end(), chunk.begin(), chunk.end());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The count moves on at a refresh, and nothing in this test calls sndUpdate, so a whole ring's
  // worth is the thread's own work. The 66,150 frames compared next are three passes over the
  // loop.
  EXPECT_GE(Locked([&] { return s->voices[0].played; }), kSndStreamBytes);
  EXPECT_TRUE(out == Tiled(Samples(pcm), 150 * 441));
  sndDone();
  // The chosen output outlives sndDone, so it is put back for tests that need the device.
  sndSetOutput(AudioOutput::Device);
}

}  // namespace
