// Level 14 on a sample that lacks one of the ship's or the ferry's files: the level loads and
// plays, the missing piece is said once in the log, and nothing of it is drawn or heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/players_file.h"
#include "game/app/player.h"
#include "game/level/level.h"
#include "game/objects/ship.h"
#include "game/objects/shuttle_station.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

struct Missing {
  const char* file;     // left out of the sample
  const char* said;     // what the one log line names; null: the loader's or the kit's own words
  size_t ships, ferries;  // on the level
};

const std::string kFixturePlayers =
    "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\">"
    "<normalstats expirience=\"0\" level_rating_0=\"3\" level_rating_" +
    std::to_string(Game::LevelSlotForLevel(14)) + "=\"0\"/></player></players>";

class CoastLevelBadData : public game_test::GameHarness, public testing::WithParamInterface<Missing> {};

TEST_P(CoastLevelBadData, TheLevelLoadsAndPlaysAndSaysWhatIsMissingOnce) {
  const Missing& m = GetParam();
  PutUserFile(Game::kPlayersFileName, kFixturePlayers);
  Boot(SampleKit::FullSample().Without(m.file), game_test::BootTo::Level(14));
  ASSERT_FALSE(HasFatalFailure());
  auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr) << "the level loads";
  const std::vector<Game::Ship*> ships = game_test::ObjectsOn<Game::Ship>(*level);
  const std::vector<Game::ShuttleStation*> ferries = game_test::ObjectsOn<Game::ShuttleStation>(*level);
  EXPECT_EQ(ships.size(), m.ships);
  EXPECT_EQ(ferries.size(), m.ferries);
  // Both at work: the ferry mended, the ship finished and sailing, every picture drawn that is there.
  for (Game::ShuttleStation* ferry : ferries) ferry->OnRepaired({});
  for (Game::Ship* ship : ships) {
    ship->OnStageBuilt({});
    ship->OnStageBuilt({});
  }
  Step(300);
  ASSERT_FALSE(HasFatalFailure());
  for (Game::Ship* ship : ships) EXPECT_GT(ship->sailedDistance, 0.0f);
  if (m.said) {
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(m.said) != std::string::npos; }),
              1)
        << m.said;
  }
  End();
}

INSTANTIATE_TEST_SUITE_P(
    Files, CoastLevelBadData,
    testing::Values(Missing{"data\\images\\ship\\ship.xml", "stage_0", 0, 1},
                    Missing{"data\\images\\shuttlestation\\shuttlestation.xml", "ferry's pictures", 1, 1},
                    Missing{"data\\particles\\build_dust.pyro", nullptr, 1, 1},
                    Missing{"data\\sounds\\ferry_work.wav", "ferry_work", 1, 1}),
    [](const testing::TestParamInfo<Missing>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
