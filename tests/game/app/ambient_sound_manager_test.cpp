/*
 * These tests drive the ambient sound manager by hand: a start call picks the music and loop,
 * Update steps of a chosen length move the fade and the animal timers, and Mix lets the sound
 * output advance. Manager time and mixer time are therefore separate, and a started sound still
 * counts as playing until Mix carries it to its end. The fixture ties a game, a screen and the
 * manager together through the global game pointer. The last test leaves the fixture aside and
 * loads the sample data's own sound files.
 */
#include "game/app/ambient_sound_manager.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/platform/sys_folders_testing.h"
#include "engine/sound/sound_lib_testing.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/app/sound_owner.h"
#include "tests/presentation/game_sound_fixture.h"
#include "tests/support/test_support.h"

namespace {

using game_sound_test::GameSoundTest;
using MetadataNative::AmbientKind;
using MetadataNative::MusicKind;
using testing_support::LogCapture;

// A screen that may play the level: its goals-met flag and its rain.
class TestScreen final : public Game::GameScreen, public Game::LevelServices {
 public:
  // Null until a test sets isLevel, so one screen object can stand for a menu or for a level.
  LevelServices* AsLevel() override { return isLevel ? this : nullptr; }
  bool GoalsMet() override { return goalsMet; }
  SoundInstance* RainSound() override { return rain.Get(); }

  bool isLevel = false;
  bool goalsMet = false;
  ResourceRef<SoundInstance> rain;
};

// A factory-like object with two looping sounds.
class TestOwner final : public Game::GameObject, public Game::SoundOwner {
 public:
  // The span covers both slots even when one is empty, so whoever walks it has to skip null
  // entries.
  std::span<const ResourceRef<SoundInstance>> LoopingSounds() const override { return sounds; }
  ResourceRef<SoundInstance> sounds[2];
};

class AmbientSound : public GameSoundTest {
 protected:
  void SetUp() override {
    for (const char* name : {"music1", "music2"}) {
      // Music3 deliberately gets no file here: the missing-file test needs music3.ogg to be
      // absent.
      WriteFile(std::string("data\\music\\") + name + ".ogg", soundgen::OggBytes(soundgen::Tone(220, 0.5, 44100, 2)));
    }
    WriteWav("data\\sounds\\forest.wav", soundgen::Tone(330, 0.2, 44100, 2));
    WriteWav("data\\sounds\\elk.wav", soundgen::Tone(660, 0.05, 44100, 2));
    GameSoundTest::SetUp();
    game_ = Create<Game::Game>();
    Game::gGame = game_.Get();
    screen_ = Create<TestScreen>();
    game_->currentScreen = screen_;
    game_->ambientSound = Game::AmbientSoundManager::Create();
    manager_ = game_->ambientSound.Get();
  }

  void TearDown() override {
    // manager_ is a plain pointer into the game's ambientSound, so it is cleared before game_ lets
    // go of the object. The game goes before the base fixture takes its sound setup down.
    manager_ = nullptr;
    screen_ = nullptr;
    Game::gGame = nullptr;
    game_ = nullptr;
    GameSoundTest::TearDown();
  }

  std::string ScriptText() override {
    // Forest is the one ambient kind with an entry here, so tests that want a loop use it. The
    // three animals share one short file.
    return std::string(game_sound_test::kScript) +
           "[amb_forest]\nsound=data\\sounds\\forest.wav\nloop=1\n"
           "[animal_elk]\nsound=data\\sounds\\elk.wav\n"
           "[animal_owl]\nsound=data\\sounds\\elk.wav\n"
           "[animal_sheep]\nsound=data\\sounds\\elk.wav\n";
  }

  // Overwrites just the ambient and music kinds; animal settings that a test put into record_
  // beforehand go to the manager in the same view.
  void StartLevel(AmbientKind ambient, MusicKind music) {
    record_.Ambient = ambient;
    record_.Music = music;
    manager_->StartLevel(Game::Metadata::MakeView(record_));
  }

  void Steps(int n, float dt) {
    for (int i = 0; i < n; ++i) manager_->Update(dt);
  }

  Handle<Game::Game> game_;
  Handle<TestScreen> screen_;
  Game::AmbientSoundManager* manager_ = nullptr;
  MetadataNative::LevelSoundSettings record_;
};

TEST_F(AmbientSound, AnAnimalCallsOnTheFirstStepAndAtEachMultipleOfItsPeriod) {
  MetadataNative::AnimalSound& elk = record_.AnimalSounds.ElkSound;
  elk.Enabled = true;
  elk.Period = 10.0f;
  // A chance of 100 takes luck out of the test, so each due time must give a call.
  elk.Chance = 100.0f;
  StartLevel(AmbientKind::None, MusicKind::None);
  std::vector<float> callTimes;
  for (int step = 0; step < 1200; ++step) {  // 20.4 s
    // Nothing is mixed in this loop, so no call ends and a higher count means a new one started in
    // this step.
    const int32_t before = gSoundManager->playing.Count();
    manager_->Update(0.017f);
    if (gSoundManager->playing.Count() > before) callTimes.push_back(manager_->runningTime);
  }
  ASSERT_EQ(callTimes.size(), 3u);
  // The first call is stamped 0.017 and not 0, because the running time has already moved on when
  // the call is made.
  EXPECT_EQ(callTimes[0], 0.017f);
  // A call comes on the first step at or past the multiple: 588 steps give 9.996 s and 589 give
  // 10.013 s. The upper bound is one step plus a little room for float rounding.
  EXPECT_GE(callTimes[1], 10.0f);
  EXPECT_LT(callTimes[1], 10.0f + 0.0171f);
  EXPECT_GE(callTimes[2], 20.0f);
  EXPECT_LT(callTimes[2], 20.0f + 0.0171f);
  EXPECT_EQ(manager_->animalSounds.Count(), 3) << "none has played to its end: the mixer did not run";
}

TEST_F(AmbientSound, AnAnimalWithoutChanceOrPeriodOrEnabledNeverCalls) {
  struct Case {
    bool enabled;
    float period, chance;
  };
  // Each row spoils one of the three conditions and leaves the other two as they were in the
  // calling case. With no loop and no music, any playing sound would have to be an animal.
  const Case cases[] = {{true, 10.0f, 0.0f}, {true, 0.0f, 100.0f}, {false, 10.0f, 100.0f}};
  for (const Case& c : cases) {
    record_.AnimalSounds.OwlSound.Enabled = c.enabled;
    record_.AnimalSounds.OwlSound.Period = c.period;
    record_.AnimalSounds.OwlSound.Chance = c.chance;
    StartLevel(AmbientKind::None, MusicKind::None);
    Steps(1200, 0.017f);
    EXPECT_EQ(gSoundManager->playing.Count(), 0) << c.enabled << " " << c.period << " " << c.chance;
  }
}

TEST_F(AmbientSound, AStartFadesTheMusicInOverTwoSeconds) {
  gSoundManager->SetMusicVolume(0.8f);
  manager_->StartMenu();
  ASSERT_TRUE(manager_->music);
  SoundLibItem* music = manager_->music->sound;
  EXPECT_TRUE(manager_->music->IsPlaying());
  EXPECT_EQ(Volume(music), -10000) << "silent at the start";
  Steps(4, 0.25f);
  // Four steps of 0.25 s are one second of the two-second fade, hence 0.5. These step lengths are
  // exact in binary, so the floats can be compared for equality.
  EXPECT_EQ(manager_->fadeVolume, 0.5f);
  const int32_t atOneSecond = Volume(music);
  // Setting the expected product directly must leave the reading unchanged, which proves the
  // manager had applied the same value without spelling out the attenuation.
  sndSetGroupVolume(0.8f * 0.5f, 1);
  EXPECT_EQ(Volume(music), atOneSecond) << "the stored music volume times the fade";
  Steps(4, 0.25f);
  EXPECT_EQ(manager_->fadeVolume, 1.0f);
  const int32_t atTwoSeconds = Volume(music);
  sndSetGroupVolume(0.8f, 1);
  EXPECT_EQ(Volume(music), atTwoSeconds);
  // A ninth step goes past the two seconds and shows that the fade stops at 1.
  Steps(1, 0.25f);
  EXPECT_EQ(manager_->fadeVolume, 1.0f);
}

TEST_F(AmbientSound, StartMenuTwiceKeepsTheMusicOfTheFirstCall) {
  manager_->StartMenu();
  SoundLibItem* music = manager_->music->sound;
  Steps(3, 0.25f);
  // Moves the play position on, so that a restart by the second StartMenu would show up as a
  // different position.
  Mix(2000);
  const uint32_t position = Position(music);
  manager_->StartMenu();
  EXPECT_EQ(manager_->music->sound, music);
  EXPECT_EQ(manager_->fadeVolume, 0.375f) << "no new fade";
  EXPECT_EQ(Position(music), position) << "not restarted";
  EXPECT_TRUE(manager_->music->IsPlaying());
}

TEST_F(AmbientSound, TheMenuMusicStartsAgainAfterAScreenSwitchStoppedIt) {
  manager_->StartMenu();
  gSoundManager->StopAll();  // a switch between screens that do not keep the sounds
  // StartMenu keeps music it already holds, so the manager must drop its reference here or the
  // next start would leave the stopped music as it is.
  manager_->StopAll();
  EXPECT_FALSE(manager_->music);
  manager_->StartMenu();
  ASSERT_TRUE(manager_->music);
  EXPECT_TRUE(manager_->music->IsPlaying()) << "the menus are not left silent";
  EXPECT_EQ(manager_->fadeVolume, 0.0f);
}

TEST_F(AmbientSound, ALevelStartsItsAmbientLoopAndMusicSilentAndFadesThemIn) {
  StartLevel(AmbientKind::Forest, MusicKind::Music2);
  ASSERT_TRUE(manager_->ambientLoop);
  EXPECT_EQ(manager_->ambientEffect->name, "amb_forest");
  EXPECT_TRUE(manager_->ambientLoop->IsPlaying());
  EXPECT_EQ(Volume(manager_->ambientLoop->sound), -10000);
  ASSERT_TRUE(manager_->music);
  // Asking for the same file again yields the same instance, so this comparison tells which track
  // was chosen.
  EXPECT_EQ(manager_->music, GetMusic("data\\music\\music2.ogg"));
  EXPECT_TRUE(manager_->music->IsPlaying());
  EXPECT_FALSE(manager_->menuMode);
  Steps(2, 1.0f);
  EXPECT_EQ(Volume(manager_->ambientLoop->sound), 0);

  // Kept aside because the next start clears ambientLoop, and the old sound must still be asked
  // whether it stopped.
  SoundLibItem* loop = manager_->ambientLoop->sound;
  StartLevel(AmbientKind::None, MusicKind::None);
  EXPECT_FALSE(manager_->ambientLoop);
  EXPECT_FALSE(manager_->music);
  EXPECT_EQ(sndIsPlaying(loop), 0) << "the previous level's loop was stopped";
  Steps(1, 1.0f);
  EXPECT_EQ(manager_->fadeVolume, 0.5f) << "the fade runs without sounds";
}

TEST_F(AmbientSound, AMissingMusicFilePlaysSilenceInsteadOfFailingTheStart) {
  LogCapture log;
  ASSERT_NO_THROW(StartLevel(AmbientKind::Forest, MusicKind::Music3));
  // The manager holds an instance even for the missing file; it just does not play.
  ASSERT_TRUE(manager_->music);
  EXPECT_FALSE(manager_->music->IsPlaying());
  EXPECT_TRUE(log.Contains("music3.ogg"));
  EXPECT_TRUE(manager_->ambientLoop->IsPlaying()) << "the rest of the level's sound starts";
}

TEST_F(AmbientSound, ObjectSoundsArePausedWhileADialogIsOpenAndResumedAfter) {
  Handle<TestOwner> owner = Create<TestOwner>();
  owner->sounds[0] = GetSound("loop_hum")->Play(false);
  screen_->objects.Append(owner);
  Mix(100);

  // Passing true pauses the sounds and lists them as held; ResumeSounds plays the listed ones and
  // empties the list.
  manager_->UpdateObjectSounds(true);
  ASSERT_EQ(manager_->heldObjectSounds.Count(), 1) << "the empty second sound is skipped";
  EXPECT_FALSE(owner->sounds[0]->IsPlaying());
  // A pause that rewound the sound would read 0 here.
  EXPECT_EQ(Position(owner->sounds[0]->sound), 400u) << "paused where it was";
  manager_->ResumeSounds();
  EXPECT_TRUE(owner->sounds[0]->IsPlaying());
  EXPECT_EQ(manager_->heldObjectSounds.Count(), 0);

  // The level ends while the pause menu is open: its sounds stop for good.
  manager_->UpdateObjectSounds(true);
  // StopAll forgets the held list, which leaves the later ResumeSounds with nothing to restart.
  manager_->StopAll();
  EXPECT_EQ(manager_->heldObjectSounds.Count(), 0);
  manager_->ResumeSounds();
  EXPECT_FALSE(owner->sounds[0]->IsPlaying()) << "not restarted after its level is gone";

  // The end-of-level sequence stops the object sounds itself while a dialogue is open: the
  // dialogue that closes afterwards does not bring them back.
  sndPlay(owner->sounds[0]->sound, -1);
  manager_->UpdateObjectSounds(true);
  // Passing false empties the held list without playing anything.
  manager_->UpdateObjectSounds(false);
  EXPECT_EQ(manager_->heldObjectSounds.Count(), 0);
  manager_->ResumeSounds();
  EXPECT_FALSE(owner->sounds[0]->IsPlaying()) << "not restarted after the level ended";
}

TEST_F(AmbientSound, PauseAmbiencePausesTheLoopAndTheLevelsRain) {
  // The manager reaches the rain through AsLevel, so the screen must count as a level first.
  screen_->isLevel = true;
  screen_->rain = GetSound("loop_hum")->Play(true);
  StartLevel(AmbientKind::Forest, MusicKind::None);
  manager_->PauseAmbience(true);
  EXPECT_FALSE(manager_->ambientLoop->IsPlaying());
  EXPECT_FALSE(screen_->rain->IsPlaying());
  manager_->PauseAmbience(false);
  EXPECT_TRUE(manager_->ambientLoop->IsPlaying());
  EXPECT_TRUE(screen_->rain->IsPlaying());
  screen_->rain = nullptr;
}

TEST_F(AmbientSound, TrackedSoundsAreDoneWhenNonePlaysUnlessTheGoalsAreMet) {
  EXPECT_TRUE(manager_->AreTrackedSoundsDone());
  screen_->isLevel = true;
  screen_->goalsMet = true;
  // Met goals hold the answer at false even though no tracked sound exists.
  EXPECT_FALSE(manager_->AreTrackedSoundsDone());
  screen_->goalsMet = false;
  manager_->trackedSounds.Append(GetSound("click")->Play(false));
  EXPECT_FALSE(manager_->AreTrackedSoundsDone());
  Mix(5000);
  EXPECT_TRUE(manager_->AreTrackedSoundsDone());
  // No Update ran in between, so the query itself removes finished sounds from the list.
  EXPECT_EQ(manager_->trackedSounds.Count(), 0);
}

TEST_F(AmbientSound, ObjectSoundsHeldIsReadThroughTheGame) {
  EXPECT_FALSE(Game::AmbientSoundManager::ObjectSoundsHeld());
  manager_->objectSoundsHeld = true;
  EXPECT_TRUE(Game::AmbientSoundManager::ObjectSoundsHeld());
  manager_->StartMenu();
  EXPECT_FALSE(Game::AmbientSoundManager::ObjectSoundsHeld()) << "every start clears it";
  EXPECT_EQ(manager_->updatesWhilePaused, 1);
}

}  // namespace

namespace {

TEST(AmbientSoundSample, TheSampleDataHoldsEverySoundTheManagerPlays) {
  testing_support::EngineEnv env;
  sysSetProgramFolder(testing_support::SampleDir().string());
  // The output setting is global: Manual avoids the audio device here, and the end of the test
  // puts Device back for later tests.
  sndSetOutput(AudioOutput::Manual);
  LogCapture log;
  gSoundManager = new SoundManager();
  std::vector<std::string> effects = {"animal_elk", "animal_owl", "animal_sheep"};
  // The bounds are written out, so a kind added above 9 is not checked until this loop is
  // extended; the same goes for the music loop and 5.
  for (int kind = 1; kind <= 9; ++kind) effects.push_back(Game::AmbientEffectName(static_cast<AmbientKind>(kind)));
  for (const std::string& name : effects) {
    SecondRef<SoundEffect> effect = GetSound(String(name));
    ASSERT_NE(effect->sound, nullptr) << name;
    EXPECT_GT(sndGetDuration(effect->sound), 0.0) << name;
  }
  std::vector<std::string> music = {"data\\music\\Music_Level_Completed.ogg"};
  for (int kind = 1; kind <= 5; ++kind) music.push_back(Game::MusicFileName(static_cast<MusicKind>(kind)));
  for (const std::string& name : music) {
    SecondRef<SoundInstance> m = GetMusic(String(name));
    EXPECT_GT(sndGetDuration(m->sound), 1.0) << name;
  }
  // The streamed message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  // The caches are emptied while the sound manager still exists, before it is deleted.
  gSoundCache->Clear();
  gMusicCache->Clear();
  SoundManager::Delete();
  sndSetOutput(AudioOutput::Device);
}

}  // namespace
