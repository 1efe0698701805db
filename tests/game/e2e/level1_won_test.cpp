// Level 1 won, end to end: the sample runs headless from the game's own start-up through the screen
// change to level 1, on the fake clock at 17 ms steps with the random state seeded at boot, from a
// profile that has level 1 open. The level's script presses each fishing net on the step it becomes
// clickable, until the level is won, and steps on until the result dialog has landed and counted.
// What the win leaves is read back from "players.xml" on disk: the level's record, the next level
// unlocked, the experience. A run that idles past the first star limit earns 2 stars and keeps the
// better record of the first; two runs from one start are the same step for step, and so are the
// files they write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/particle_kit.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/buildings/fishing_net.h"
#include "game/effects/firework.h"
#include "game/effects/particles_object.h"
#include "game/gui/label.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_time.h"
#include "presentation/particle_file_cache.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/support/test_support.h"

namespace {

using game_test::SampleKit;

// One normal-mode profile, current, with level 1 open and some experience from before.
constexpr int32_t kEarlierExperience = 120;
constexpr const char* kFixturePlayers =
    "<players currentplayer=\"tester\">"
    "<player name=\"tester\" selectedmode=\"1\">"
    "<normalstats expirience=\"120\" level_rating_0=\"3\" level_rating_3=\"0\"/>"
    "</player></players>";

constexpr int32_t kLevel1Slot = Game::LevelSlotForLevel(1);
constexpr int32_t kLevel2Slot = Game::LevelSlotForLevel(2);

// What one run ends with.
struct RunResult {
  float levelTime = 0.0f;       // when won
  std::vector<float> times;     // the level time after every step, to the win
  int32_t emptied = 0;          // the nets' catches taken in
  size_t liveBursts = 0;        // the most fireworks in the air at once, after the win
  size_t burstsLeft = 0;        // firework bursts still on the level 3.5 s after the dialog landed
  int32_t stars = 0;
  int32_t levelTotal = 0;       // the experience of the level, counted to the end
  int32_t savedTotal = 0;       // the same when the dialog settled the result and saved it
  bool timeFieldShown = false;  // the dialog shows the level time as hh:mm:ss
  Game::StarLimits limits{};
  std::string players;          // "players.xml" as the dialog left it
};

class Level1WonTest : public campaign::CampaignPlayer {
 protected:
  // Boots the sample to level 1 with `playersFile` as the user's profiles, idles until the level
  // time has passed `idleUntil` and plays the level's script. Steps on until the dialog has landed
  // and its counters have finished, then reads the result and ends the run.
  RunResult Play(const std::string& playersFile, float idleUntil) {
    RunResult run;
    PutUserFile(Game::kPlayersFileName, playersFile);
    Boot(SampleKit::FullSample(), game_test::BootTo::Level(1));
    if (HasFatalFailure()) return run;
    auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
    if (!level) {
      ADD_FAILURE() << "no level screen";
      return run;
    }
    EXPECT_EQ(level->levelNumber, 1);
    run.limits = Game::StarLimitsOf(Game::gGame->levelsInfo.At(level->levelIndex), Game::CurrentGameMode());
    const std::vector<Game::FishingNet*> nets = game_test::ObjectsOn<Game::FishingNet>(*level);
    EXPECT_EQ(nets.size(), 2u);
    std::vector<bool> full(nets.size(), false);
    WatchSteps([&] {
      if (level->completion) return;
      run.times.push_back(level->levelTime);
      for (size_t i = 0; i < nets.size(); ++i) {
        run.emptied += full[i] && !nets[i]->IsFull() ? 1 : 0;
        full[i] = nets[i]->IsFull();
      }
    });
    while (level->levelTime <= idleUntil && !HasFatalFailure()) Step();

    // Play to the win.
    if (!PlayLevel(1, *level)) {
      ADD_FAILURE() << "level 1 was not won; the level time is " << level->levelTime;
      return run;
    }
    WatchSteps({});
    run.levelTime = level->levelTime;

    // On to the dialog, its landing and its count.
    Game::LevelCompletedDialog* dialog = nullptr;
    const bool counted = RunUntil(
        [&] {
          auto* completion = dynamic_cast<Game::LevelCompletedManager*>(level->completion.Get());
          dialog = completion ? completion->dialog.Get() : nullptr;
          if (dialog && !run.savedTotal) run.savedTotal = Game::gGame->experience->levelTotal;
          size_t bursts = 0;
          for (const Game::ParticlesObject* burst : game_test::ObjectsOn<Game::ParticlesObject>(*level)) {
            bool live = false;
            for (const Game::ParticleItem& item : burst->items) {
              live = live || (item.effect && item.effect->emitter && item.effect->emitter->HasParticles());
            }
            bursts += live && burst->layer == Game::Firework::kLayer ? 1 : 0;
          }
          run.liveBursts = std::max(run.liveBursts, bursts);
          return dialog && dialog->landed && dialog->fanfarePlayed;
        },
        1000, "the dialog landed and counted");
    if (!counted) return run;
    EXPECT_EQ(level->levelTime, run.levelTime) << "the clock stops at the win";
    const Game::ExpirienceManager& experience = *Game::gGame->experience;
    EXPECT_EQ(dialog->levelPointsShown, experience.levelTotal);
    EXPECT_EQ(dialog->totalPointsShown, experience.total);
    run.stars = dialog->stars;
    run.levelTotal = experience.levelTotal;
    const std::u16string clock = Game::FormatClockTime(run.levelTime).Std();
    for (int32_t i = 0; i < dialog->Children.Count(); ++i) {
      const auto* label = dynamic_cast<const Game::Label*>(dialog->Children.At(i).Get());
      run.timeFieldShown = run.timeFieldShown || (label && label->Text.Std() == clock);
    }
    for (int i = 0; i < 206; ++i) Step();  // 3.5 s
    for (const Game::ParticlesObject* burst : game_test::ObjectsOn<Game::ParticlesObject>(*level)) {
      run.burstsLeft += burst->layer == Game::Firework::kLayer ? 1 : 0;
    }
    run.players = testing_support::ReadFile(std::filesystem::path(UserFolder()) / Game::kPlayersFileName);
    EXPECT_THAT(LogErrors(), testing::IsEmpty());
    End();
    return run;
  }

  // The current profile of a "players.xml".
  static Handle<Game::Player> Profile(const std::string& bytes) {
    Game::PlayersDocument document;
    if (!Game::ReadPlayersDocument(bytes.data(), bytes.size(), String("players.xml"), document)) return {};
    return document.current;
  }
};

TEST_F(Level1WonTest, ThreeStarsPlayedAtOnceTwoAfterIdlingWithTheBetterRecordKeptAndEqualRunsAlike) {
  const RunResult played = Play(kFixturePlayers, -1.0f);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(played.stars, 3);
  EXPECT_LT(played.levelTime, played.limits[0]);
  EXPECT_GE(played.emptied, 2) << "both nets";
  EXPECT_GT(played.liveBursts, 5u) << "fireworks in the air";
  EXPECT_EQ(played.burstsLeft, 0u) << "every burst burnt out and left";
  EXPECT_TRUE(played.timeFieldShown) << "the time field reads the level time as hh:mm:ss";

  const Handle<Game::Player> after = Profile(played.players);
  ASSERT_TRUE(after) << "players.xml has a current profile";
  ASSERT_EQ(after->selectedMode, Game::GameMode::Normal);
  Game::PlayerStats& normal = *after->GetCurrentStats();
  EXPECT_EQ(normal.levels[kLevel1Slot]->rating, 3);
  EXPECT_EQ(played.savedTotal, played.levelTotal);
  EXPECT_EQ(normal.levels[kLevel1Slot]->points, played.levelTotal);
  EXPECT_EQ(normal.levels[kLevel1Slot]->bestTime, played.levelTime);
  EXPECT_EQ(normal.levels[kLevel2Slot]->rating, 0) << "level 2 unlocked";
  EXPECT_EQ(normal.experiencePoints, kEarlierExperience + played.levelTotal);
  EXPECT_GT(played.levelTotal, 0);

  // Idle past the first star limit, then play: 2 stars, and the profile keeps the better record.
  const RunResult idle = Play(played.players, played.limits[0]);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(idle.stars, 2);
  EXPECT_GT(idle.levelTime, idle.limits[0]);
  EXPECT_LT(idle.levelTime, idle.limits[1]);
  EXPECT_LT(idle.levelTotal, played.levelTotal);
  const Handle<Game::Player> kept = Profile(idle.players);
  ASSERT_TRUE(kept);
  Game::PlayerStats& keptNormal = *kept->GetCurrentStats();
  EXPECT_EQ(keptNormal.levels[kLevel1Slot]->rating, 3);
  EXPECT_EQ(keptNormal.levels[kLevel1Slot]->points, played.levelTotal);
  EXPECT_EQ(keptNormal.levels[kLevel1Slot]->bestTime, played.levelTime);
  // A delivery still on its way at the win earns its points after the save: they are in the
  // profile and go to disk with its next save.
  EXPECT_EQ(keptNormal.experiencePoints, kEarlierExperience + played.savedTotal + idle.savedTotal);

  // The same start, the same run: step for step, and byte for byte on disk.
  const RunResult again = Play(kFixturePlayers, -1.0f);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(again.times, played.times);
  EXPECT_EQ(again.levelTime, played.levelTime);
  EXPECT_TRUE(again.players == played.players) << "players.xml differs between two equal runs";
}

}  // namespace
