// The whole sample campaign, won end to end by one scripted player through the game's own screens:
// from a fresh tree a first profile is made on the main menu, and every sample level is played in
// campaign order over the world map (whose preselection must point at it), its comics skipped and
// its briefing passed, by its script, to three stars; the result dialog's next button leads back
// to the map, over the story comic after each chapter's last level. Level 40 ends the campaign:
// Loki flees the druid's beams, the last story comic follows, and bonus level 44 opens. At the end
// the profiles on disk and the map show the whole campaign won, and a second run from the same
// start is the same step for step and byte for byte.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/frontend/briefing_screen.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/map.h"
#include "game/frontend/map_attraction.h"
#include "game/frontend/map_point.h"
#include "game/gui/commix.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level_completed_dialog.h"
#include "game/objects/loki_end.h"
#include "runtime/handle_table.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/support/test_support.h"

namespace {

using game_test::SampleKit;
using testing::IsEmpty;

// The sample levels in the order the campaign reaches them: the tutorial, then each chapter
// followed by its bonus level (opened by three stars on all of the chapter's levels): 1..10 and 41,
// 11..20 and 42, 21..30 and 43, 31..40 and 44: all 47 levels.
constexpr int32_t kCampaign[] = {-3, -2, -1, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 41, 11, 12,
                                 13, 14, 15, 16, 17, 18, 19, 20, 42, 21, 22, 23, 24, 25, 26, 27,
                                 28, 29, 30, 43, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 44};
static_assert(std::size(kCampaign) == 47, "every level of the campaign");

// What one campaign run leaves: a digest after every frame, "players.xml" at the end, its length.
struct CampaignRun {
  std::vector<uint64_t> digests;
  std::string players;
  double seconds = 0.0;
};

class CampaignTest : public campaign::CampaignPlayer {
 protected:
  static bool InSample(int32_t n) {
    for (const int32_t level : kCampaign) {
      if (level == n) return true;
    }
    return false;
  }
  static Handle<Game::Map> TheMap() { return Handle<Game::Map>::DynamicCast(Game::gGame->currentScreen); }
  std::string PlayersFile() const {
    return testing_support::ReadFile(std::filesystem::path(UserFolder()) / Game::kPlayersFileName);
  }
  static Handle<Game::Player> Profile(const std::string& bytes) {
    Game::PlayersDocument document;
    if (!Game::ReadPlayersDocument(bytes.data(), bytes.size(), String("players.xml"), document)) return {};
    return document.current;
  }

  // The main menu's first-profile dialog: a name typed and taken; the mode dialog that follows is
  // closed as it stands.
  void CreateProfile() {
    ASSERT_TRUE(ReachScreen(Game::ScreenKind::MainMenu, "the main menu"));
    Step();  // the first profile's dialog takes the keys
    Type(u"Ann");
    Key(13);
    const Handle<Game::MainMenu> menu = Game::gGame->mainMenu;
    ASSERT_TRUE(menu && menu->modeDialog && menu->modeDialog->Opened) << "the mode is asked next";
    Key(27);
    ASSERT_TRUE(RunUntil([&] { return !menu->modeDialog->Opened; }, 60, "the mode dialog closed"));
    Step(30);  // its fade
    ClickAt(Middle(*menu->playButton));
  }

  // From the world map, whose preselection must be `n`, through the start button, any comic
  // (skipped by its button) and the briefing into level n. A bonus level the sample does not have
  // yet, offered first, is passed over by pressing n's point, as a player would.
  void EnterSelectedLevel(int32_t n) {
    ASSERT_TRUE(ReachScreen(Game::ScreenKind::Map, "the world map"));
    const Handle<Game::Map> map = TheMap();
    ASSERT_TRUE(map);
    if (map->selectedLevel > 40 && !InSample(map->selectedLevel)) {
      ClickAt(Middle(*map->points[Game::LevelSlotForLevel(n)]));
      Step(40);  // past the double click's time
    }
    ASSERT_EQ(map->selectedLevel, n) << "the map's preselection";
    ClickAt(Middle(*map->startButton));
    ASSERT_TRUE(PassScreensUntil(Game::ScreenKind::Level)) << "level " << n;
    ASSERT_NE(PlayedLevel(), nullptr);
    ASSERT_EQ(PlayedLevel()->levelNumber, n);
  }

  // The story comics passed on the way, by name, in order.
  std::vector<std::string> comicsShown_;

  // Steps on, skipping comics by their button and passing briefings by a key once their bar is
  // full, until the screen of `kind` is current with its fade over; whether it was within 3000.
  bool PassScreensUntil(Game::ScreenKind kind) {
    for (int frame = 0; frame < 3000; ++frame) {
      const Handle<Game::GameScreen> screen = Game::gGame->currentScreen;
      const bool settled = screen && Game::gGame->fade < 0.0f;
      if (settled && screen->kind == kind) return true;
      if (settled && screen->kind == Game::ScreenKind::Comic) {
        if (const auto comic = Handle<Game::Commix>::DynamicCast(screen); comic && comic->skipButton) {
          if (comicsShown_.empty() || comicsShown_.back() != comic->comicName.Std()) {
            comicsShown_.push_back(comic->comicName.Std());
          }
          ClickAt(Middle(*comic->skipButton));
        }
      } else if (settled && screen->kind == Game::ScreenKind::Briefing) {
        const auto briefing = Handle<Game::BriefingScreen>::DynamicCast(screen);
        if (briefing && briefing->bar->Progress >= 1.0f) Key(' ');
      }
      Step();
      if (HasFatalFailure()) return false;
    }
    ADD_FAILURE() << "the screen " << static_cast<int>(kind) << " was not reached";
    return false;
  }

  // The won level's result dialog: three stars, and its next button back to the map, over the
  // chapter's story comic after a chapter's last level ("data\comics\03_01.anm2" after level 10
  // up to "06_01" after level 40).
  void LeaveWonLevel(Game::Level& level) {
    const int32_t n = level.levelNumber;
    Game::LevelCompletedDialog* dialog = ResultDialog(level);
    ASSERT_NE(dialog, nullptr) << "level " << n;
    EXPECT_EQ(dialog->stars, 3) << "level " << n;
    if (n == 40) ExpectLokiDrivenOut(level);
    const Point next = Middle(*dialog->nextButton);
    ClickAt({dialog->x + next.x, dialog->y + next.y});
    const size_t comicsBefore = comicsShown_.size();
    ASSERT_TRUE(PassScreensUntil(Game::ScreenKind::Map))
        << "after level " << n << ", on screen kind " << static_cast<int>(Game::gGame->currentScreen->kind);
    if (n > 0 && n <= 40 && n % 10 == 0) {
      const std::string story = "data\\comics\\0" + std::to_string(n / 10 + 2) + "_01.anm2";
      ASSERT_EQ(comicsShown_.size(), comicsBefore + 1) << "the story comic after level " << n;
      EXPECT_EQ(comicsShown_.back(), story);
    } else {
      EXPECT_EQ(comicsShown_.size(), comicsBefore) << "no comic after level " << n;
    }
  }

  // The campaign's last story level once its result has landed: every crystal set, the four quake waves run, Loki
  // gone from the druid's beams and the druid stood down.
  static void ExpectLokiDrivenOut(Game::Level& level) {
    const std::vector<Game::LokiEnd*> loki = game_test::ObjectsOn<Game::LokiEnd>(level);
    const std::vector<Game::DruidEnd*> druid = game_test::ObjectsOn<Game::DruidEnd>(level);
    ASSERT_EQ(loki.size(), 1u);
    ASSERT_EQ(druid.size(), 1u);
    EXPECT_EQ(loki[0]->waveIndex, 4);
    EXPECT_EQ(loki[0]->current.Get(), loki[0]->teleportAnimation.Get()) << "Loki flees";
    EXPECT_EQ(druid[0]->current.Get(), druid[0]->standAnimation.Get()) << "the druid stands down";
  }

  // One run of `levels` from a fresh tree, each level from the map, won and left.
  CampaignRun PlayCampaign(std::span<const int32_t> levels) {
    CampaignRun run;
    comicsShown_.clear();
    const auto start = std::chrono::steady_clock::now();
    Boot(SampleKit::FullSample(), game_test::BootTo::Screen(Game::ScreenId::MainMenu));
    if (HasFatalFailure()) return run;
    WatchSteps([&] { run.digests.push_back(FrameDigest()); });
    CreateProfile();
    for (const int32_t n : levels) {
      if (HasFatalFailure()) return run;
      EnterSelectedLevel(n);
      if (HasFatalFailure()) return run;
      Game::Level& level = *PlayedLevel();
      if (!PlayLevel(n, level)) {
        ADD_FAILURE() << "level " << n << " was not won";
        return run;
      }
      LeaveWonLevel(level);
    }
    run.players = PlayersFile();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
  }

  // The map at the campaign's end: every level's point green (the bonus levels' golden), every
  // attraction coloured, and with nothing left to open the last story level preselected, its
  // chapter lit.
  void ExpectMapShowsTheCampaignWon() {
    const Handle<Game::Map> map = TheMap();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->selectedLevel, 40);
    for (int32_t chapter = 0; chapter < map->chapters.Count(); ++chapter) {
      EXPECT_EQ(map->chapters[chapter]->highlighted, chapter == 4 ? 1 : 0) << "chapter " << chapter;
    }
    for (const int32_t n : kCampaign) {
      const Handle<Game::MapPoint> point = map->points[Game::LevelSlotForLevel(n)];
      ASSERT_TRUE(point) << "level " << n;
      // A bonus level's point shows its golden picture once open, won or not.
      const Game::Animation* face = point->CurrentFace().picture;
      const bool bonus = n > 40;
      const bool won = bonus ? face == point->bonusPicture.Get() || face == point->bonusHover.Get()
                             : face == point->green.Get() || face == point->greenHover.Get();
      EXPECT_TRUE(face && won) << "level " << n << (bonus ? " golden" : " green");
    }
    int32_t sampleAttractions = 0;
    for (const Game::MapAttraction* attraction : game_test::ObjectsOn<Game::MapAttraction>(*map)) {
      if (!InSample(attraction->Level())) continue;
      ++sampleAttractions;
      EXPECT_TRUE(attraction->completed) << "the attraction of level " << attraction->Level();
    }
    EXPECT_GT(sampleAttractions, 0);
  }
};

// A run kept for the comparison of two (each run a test of its own, so that the two play side by
// side, each within the test timeout): its digests' count and digests, then "players.xml".
std::filesystem::path RunFile(const char* fallback) {
  const char* named = std::getenv("KQ_CAMPAIGN_RUN");
  return named && *named ? std::filesystem::path(named) : std::filesystem::path(fallback);
}

void SaveRun(const std::filesystem::path& file, const CampaignRun& run) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const uint64_t count = run.digests.size();
  out.write(reinterpret_cast<const char*>(&count), sizeof count);
  out.write(reinterpret_cast<const char*>(run.digests.data()), static_cast<std::streamsize>(count * sizeof(uint64_t)));
  out << run.players;
}

bool LoadRun(const std::filesystem::path& file, CampaignRun& run) {
  const std::string bytes = testing_support::ReadFile(file);
  uint64_t count = 0;
  if (bytes.size() < sizeof count) return false;
  std::memcpy(&count, bytes.data(), sizeof count);
  if ((bytes.size() - sizeof count) / sizeof(uint64_t) < count) return false;
  run.digests.resize(count);
  std::memcpy(run.digests.data(), bytes.data() + sizeof count, count * sizeof(uint64_t));
  run.players = bytes.substr(sizeof count + count * sizeof(uint64_t));
  return true;
}

TEST_F(CampaignTest, EverySampleLevelIsWonWithThreeStarsThroughTheGamesScreens) {
  const std::filesystem::path file = RunFile("campaign_run_1.bin");
  std::filesystem::remove(file);
  const CampaignRun run = PlayCampaign(kCampaign);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(comicsShown_.size(), 6u) << "the two tutorial comics and the four chapters' story comics";
  ASSERT_FALSE(run.players.empty());
  ASSERT_NO_FATAL_FAILURE(ExpectMapShowsTheCampaignWon());
  EXPECT_THAT(LogErrors(), IsEmpty());
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("no class yet"), std::string::npos) << line;

  {
    const Handle<Game::Player> profile = Profile(run.players);  // let go before the game ends
    ASSERT_TRUE(profile);
    Game::PlayerStats& stats = *profile->GetCurrentStats();
    for (const int32_t n : kCampaign) {
      EXPECT_EQ(stats.levels[Game::LevelSlotForLevel(n)]->rating, 3) << "level " << n;
    }
    for (int32_t comic = 0; comic < 6; ++comic) EXPECT_EQ(stats.comicsUnlocked.At(comic), 1) << "comic " << comic + 1;
  }
  if (!HasFailure()) SaveRun(file, run);
  RecordProperty("campaign_seconds", std::to_string(run.seconds));
  std::printf("one campaign run: %.1f s of wall time, %zu frames\n", run.seconds, run.digests.size());
}

// Two runs from the same start are the same step for step and byte for byte. The runs are the two
// that the test command plays side by side; a run that is missing (the test program started by
// hand) is played here.
TEST_F(CampaignTest, TwoRunsAreTheSameStepForStepAndByteForByte) {
  CampaignRun runs[2];
  for (int32_t i = 0; i < 2; ++i) {
    const std::filesystem::path file = "campaign_run_" + std::to_string(i + 1) + ".bin";
    if (LoadRun(file, runs[i])) continue;
    runs[i] = PlayCampaign(kCampaign);
    ASSERT_FALSE(HasFatalFailure());
    if (i == 0) End();
  }
  EXPECT_EQ(runs[1].digests.size(), runs[0].digests.size());
  EXPECT_TRUE(runs[1].digests == runs[0].digests) << "two runs differ on the way";
  EXPECT_TRUE(runs[1].players == runs[0].players) << "players.xml differs between two equal runs";
}

}  // namespace
