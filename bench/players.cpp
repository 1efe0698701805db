// The player profiles: saving eight profiles with some progress, as every profile change does
// inside an input handler (the document built, written to a temporary file, flushed and renamed
// over "players.xml"), the document alone, and reading it back as start-up does.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "data/xml_bin_writer.h"
#include "engine/app/settings_testing.h"
#include "game/app/game.h"
#include "game/app/players_file.h"

namespace {

// Fills each of the profile's stats records alike, with progress in slots 0 to 20, so levels must
// hold at least 21 entries. Only the name and the experience points depend on n; profile 0 has no
// experience.
Handle<Game::Player> ProfileWithProgress(int32_t n) {
  Handle<Game::Player> p = Game::Player::Create();
  p->name = WString(u"Player ") + WString::FromInt(n).View();
  for (const Handle<Game::PlayerStats>& stats : p->stats) {
    stats->experiencePoints = 1000 * n;
    stats->lastSelectedSlot = 20;
    for (int32_t slot = 0; slot <= 20; ++slot) {
      // Ratings cycle through 1, 2 and 3. Slot 20, for example, gets rating 3, 2000 points and a
      // best time of 80.5.
      stats->levels[slot]->rating = 1 + slot % 3;
      stats->levels[slot]->points = 100 * slot;
      stats->levels[slot]->bestTime = 60.5f + static_cast<float>(slot);
    }
    stats->comicsUnlocked[0] = stats->comicsUnlocked[1] = 1;
  }
  return p;
}

Array<Handle<Game::Player>> EightProfiles() {
  Array<Handle<Game::Player>> players;
  for (int32_t n = 0; n < 8; ++n) players.Append(ProfileWithProgress(n));
  return players;
}

// Saves into a temporary folder named after the process id, so that runs side by side do not share
// a file.
void BM_SaveEightProfiles(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kqbench_players_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The last argument replaces a value that is already set. This has to come before the game is
  // created and saves.
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  appResetSettings();
  {
    // The inner block releases the game and its profiles before the settings are reset and the
    // folder is deleted.
    Handle<Game::Game> game = Create<Game::Game>();
    game->players = EightProfiles();
    game->currentPlayer = game->players[3];
    for (auto _ : state) {
      if (!game->SavePlayers()) state.SkipWithError("the save failed");
    }
  }
  appResetSettings();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveEightProfiles)->Unit(benchmark::kMillisecond);

// Times the building in memory alone, with no file touched. Set against BM_SaveEightProfiles, it
// shows how much of a save goes on the disk work.
void BM_BuildEightProfilesDocument(benchmark::State& state) {
  const Array<Handle<Game::Player>> players = EightProfiles();
  size_t size = 0;
  for (auto _ : state) {
    // A writer holds one document, so each pass starts a new one.
    XmlBinWriter writer(Game::kPlayersFileName);
    Game::WritePlayersDocument(writer, players, players[3].Get());
    size = writer.ToBytes().size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_BuildEightProfilesDocument)->Unit(benchmark::kMillisecond);

// The document is built once, ahead of the loop, so only the reading is timed.
void BM_ReadEightProfiles(benchmark::State& state) {
  const Array<Handle<Game::Player>> players = EightProfiles();
  XmlBinWriter writer(Game::kPlayersFileName);
  Game::WritePlayersDocument(writer, players, players[3].Get());
  const std::vector<uint8_t> bytes = writer.ToBytes();
  for (auto _ : state) {
    // Declared inside the loop so that each pass reads into an empty result. Releasing the
    // profiles it read is therefore timed as well.
    Game::PlayersDocument document;
    if (!Game::ReadPlayersDocument(bytes.data(), bytes.size(), "bench", document)) state.SkipWithError("unread");
    benchmark::DoNotOptimize(document.players.Count());
  }
}
BENCHMARK(BM_ReadEightProfiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
