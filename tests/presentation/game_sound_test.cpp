/*
 * Plays effects and music through the sound manager and checks the results in the engine's own
 * buffers. GetSound and GetMusic return cached objects. Playing an effect gives an instance, which
 * the manager also lists if it has a sound. An entry leaves that list in PruneFinished, once it
 * has stopped and no caller holds it. Sound positions advance only when a test calls Mix, so each
 * test decides exactly how much has been heard before it looks.
 */
#include "presentation/game_sound.h"

#include <gtest/gtest.h>

#include "presentation/resource_caches.h"
#include "tests/presentation/game_sound_fixture.h"
#include "tests/support/test_support.h"

namespace {

using game_sound_test::GameSoundTest;
using testing_support::LogCapture;

using GameSound = GameSoundTest;

// Counts listed entries, sounding or not: a stopped instance is included until the next prune.
int32_t PlayingCount() { return gSoundManager->playing.Count(); }

TEST_F(GameSound, AnEffectIsPannedByItsScreenXAndClampedOutsideTheScreen) {
  struct Case {
    float x;
    float pan;
    int32_t bufferPan;
  };
  // The pan runs linearly over a 1024 wide screen: x 768 is 256 right of the middle, and 256 / 512
  // = 0.5. These values are exact in binary, so they can be compared without a tolerance.
  const Case cases[] = {
      {0.0f, -1.0f, -10000}, {512.0f, 0.0f, 0},       {1024.0f, 1.0f, 10000},
      {-100.0f, -1.0f, -10000}, {2000.0f, 1.0f, 10000}, {768.0f, 0.5f, -sndAttenuation(128)},
  };
  SecondRef<SoundEffect> click = GetSound("click");
  for (const Case& c : cases) {
    EXPECT_EQ(SoundPanForX(c.x), c.pan) << c.x;
    ResourceRef<SoundInstance> played = click->PlayAt({c.x, 300.0f}, false);
    // Pan and Volume dereference the sound, so a null one has to end the test here.
    ASSERT_NE(played->sound, nullptr);
    EXPECT_EQ(Pan(played->sound), c.bufferPan) << c.x;
    EXPECT_EQ(Volume(played->sound), 0) << "each play sets full volume; the group scales it";
  }
  EXPECT_EQ(Pan(click->Play(false)->sound), 0) << "Play keeps the pan the sound was loaded with";
}

TEST_F(GameSound, ADroppedOneShotPlaysToItsEndAndIsThenPruned) {
  // A plain pointer that holds nothing: it is good only while the manager's list keeps the
  // instance, so it must not be used after the prune that empties the list.
  SoundLibItem* engineSound = nullptr;
  {
    ResourceRef<SoundInstance> played = GetSound("CLICK")->Play(false);
    engineSound = played->sound;
  }  // the caller lets go at once
  ASSERT_EQ(PlayingCount(), 1);
  // The click lasts 0.1 s, which is 4,410 frames at 44,100 a second: 4,000 leave it sounding, and
  // the 500 after that carry it past its end.
  Mix(4000);
  gSoundManager->PruneFinished();
  ASSERT_EQ(PlayingCount(), 1) << "still playing: kept";
  EXPECT_EQ(sndIsPlaying(engineSound), 1);
  Mix(500);  // past its 4,410 frames
  EXPECT_EQ(sndIsPlaying(engineSound), 0);
  gSoundManager->PruneFinished();
  EXPECT_EQ(PlayingCount(), 0) << "stopped and held by nobody: pruned and destroyed";
}

TEST_F(GameSound, AHeldInstanceIsNeverPrunedAndStopAllLeavesEntriesToThePrune) {
  ResourceRef<SoundInstance> held = GetSound("click")->Play(false);
  ResourceRef<SoundInstance> looping = GetSound("loop_hum")->Play(false);  // loops by its script
  ResourceRef<SoundInstance> forced = GetSound("click")->Play(true);
  // Longer than the click's 4,410 frames, so the held one-shot has ended, while the forced one can
  // only still sound by having started again.
  Mix(5000);
  EXPECT_FALSE(held->IsPlaying());
  EXPECT_TRUE(looping->IsPlaying());
  EXPECT_TRUE(forced->IsPlaying()) << "the loop flag makes a one-shot effect loop";
  gSoundManager->PruneFinished();
  EXPECT_EQ(PlayingCount(), 3) << "held by their callers";

  // The manager's list is now the only holder of these two, but they still loop and so would
  // survive a prune until StopAll.
  looping = nullptr;
  forced = nullptr;
  gSoundManager->StopAll();
  EXPECT_EQ(PlayingCount(), 3) << "stopped, still listed";
  EXPECT_FALSE(gSoundManager->playing[1]->IsPlaying());
  EXPECT_FALSE(gSoundManager->playing[2]->IsPlaying());
  gSoundManager->PruneFinished();
  // The next line reads entry 0, so the count has to be right before going on.
  ASSERT_EQ(PlayingCount(), 1);
  EXPECT_EQ(gSoundManager->playing[0], held);
  held = nullptr;
  gSoundManager->PruneFinished();
  EXPECT_EQ(PlayingCount(), 0);
}

TEST_F(GameSound, AnEffectThatCannotBeLoadedGivesAnEmptyInstance) {
  SecondRef<SoundEffect> missing = GetSound("no_such_sound");
  // The effect object itself exists. Only its sound is null, so callers can play it without
  // checking first.
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->sound, nullptr);
  ResourceRef<SoundInstance> played = missing->PlayAt({100.0f, 100.0f}, true);
  ASSERT_TRUE(played);
  EXPECT_EQ(played->sound, nullptr);
  EXPECT_FALSE(played->IsPlaying());
  played->SetPaused(false);  // harmless without a sound
  EXPECT_EQ(PlayingCount(), 0) << "nothing plays, nothing is listed";
  EXPECT_EQ(GetSound("No_Such_Sound"), missing) << "cached like any other";
}

TEST_F(GameSound, NamesDifferingInCaseShareOneCachedObject) {
  SecondRef<SoundEffect> a = GetSound("Click");
  SecondRef<SoundEffect> b = GetSound("cLICK");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->name, "Click") << "loaded under the first caller's spelling";
  ASSERT_EQ(gSoundCache->Count(), 1);
  EXPECT_EQ(gSoundCache->EntryAt(0).key, "click");
  const int32_t index = a->registryIndex;
  // The cache holds one count, and a and b hold one each.
  EXPECT_EQ(ResourceRegistry::SecondCount(index), 3) << "the cache's count and the two callers'";

  WriteFile("data\\music\\a.ogg", soundgen::OggBytes(soundgen::Tone(220, 0.5, 44100, 2)));
  SecondRef<SoundInstance> music = GetMusic("DATA\\Music\\A.ogg");
  EXPECT_EQ(GetMusic("data\\music\\a.ogg"), music);
  ASSERT_NE(music->sound, nullptr);
  // Music belongs to group 1, the group whose volume the music volume test sets directly.
  EXPECT_EQ(music->sound->Group(), 1);
}

TEST_F(GameSound, MusicTheLibraryCannotLoadThrowsAndIsNotCached) {
  // Neither this file nor the missing .ogg below is ever written, yet the .mid name throws while
  // the .ogg name gives a silent sound.
  EXPECT_THROW(GetMusic("data\\music\\theme.mid"), GameError);
  EXPECT_EQ(gMusicCache->Count(), 0);
  // The capture has to exist before the load, or it would miss the message about the file.
  LogCapture log;
  SecondRef<SoundInstance> missing = GetMusic("data\\music\\missing.ogg");
  ASSERT_NE(missing->sound, nullptr) << "a missing file is a silent sound";
  missing->PlayMusic();
  EXPECT_FALSE(missing->IsPlaying());
  EXPECT_TRUE(log.Contains("missing.ogg"));
}

TEST_F(GameSound, PlayMusicLoopsAtTheStoredMusicVolume) {
  WriteFile("data\\music\\a.ogg", soundgen::OggBytes(soundgen::Tone(220, 0.5, 44100, 2)));
  gSoundManager->SetMusicVolume(0.5f);
  SecondRef<SoundInstance> music = GetMusic("data\\music\\a.ogg");
  music->PlayMusic();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(music->sound->flags & kSndLoop);
  const int32_t atHalf = Volume(music->sound);
  EXPECT_LT(atHalf, 0);
  // Setting the group to the same 0.5 directly must change nothing, which shows that PlayMusic had
  // already applied the stored volume. Full volume reads as 0 and anything quieter as a negative
  // number.
  sndSetGroupVolume(0.5f, 1);
  EXPECT_EQ(Volume(music->sound), atHalf);
  sndStop(music->sound);
}

TEST_F(GameSound, SetPausedPausesAndResumesWhereTheSoundWas) {
  ResourceRef<SoundInstance> hum = GetSound("loop_hum")->Play(false);
  Mix(1000);
  hum->SetPaused(true);
  EXPECT_FALSE(hum->IsPlaying());
  const uint32_t at = Position(hum->sound);
  // Positions are in bytes: 1,000 frames of 2 channels at 2 bytes each make 4,000. In the same
  // way, the 10 frames mixed after resuming add 40.
  EXPECT_EQ(at, 4000u);
  Mix(1000);
  EXPECT_EQ(Position(hum->sound), at) << "paused";
  hum->SetPaused(false);
  EXPECT_TRUE(hum->IsPlaying());
  EXPECT_TRUE(hum->sound->flags & kSndLoop) << "its own loop setting";
  Mix(10);
  EXPECT_EQ(Position(hum->sound), at + 40);
  hum->SetPaused(false);  // playing already: nothing
  EXPECT_EQ(Position(hum->sound), at + 40);
}

TEST_F(GameSound, TheManagerLoadsTheScriptAndItsDeleteEndsTheLibrary) {
  EXPECT_TRUE(sndIsInited());
  SoundLibItem* click = sndLoad("click", 0);
  ASSERT_NE(click, nullptr) << "the script's sections are sounds";
  sndRelease(click);
  gSoundManager->SetEffectsVolume(0.25f);
  EXPECT_EQ(gSoundManager->effectsVolume, 0.25f);
  // This instance is kept on purpose beyond the library's end, so that letting go of it afterwards
  // is tested too.
  ResourceRef<SoundInstance> kept = GetSound("click")->Play(false);
  gSoundCache->Clear();
  SoundManager::Delete();
  EXPECT_EQ(gSoundManager, nullptr);
  EXPECT_FALSE(sndIsInited());
  kept = nullptr;  // its sound went with the library: not handed back to it
  // The fixture's TearDown deletes the manager once more after this test, so a repeated call has
  // to be harmless.
  SoundManager::Delete();  // nothing without a manager
}

}  // namespace
