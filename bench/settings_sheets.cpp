// The settings load at start-up: "data\settings\settings.ods" with 150 object rows of the 29
// columns and 50 level rows of all 138 columns (a goal in every tenth cell), "expirience" with 40
// actions, and "data\translation.ods" with 300 texts in six languages, read from a program folder
// through the file manager into the game's tables; and crediting one action's experience.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "engine/app/settings_testing.h"
#include "engine/platform/sys_folders_testing.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "runtime/goal_kind_names.h"
#include "tools/odswriter/ods_writer.h"

namespace {

namespace fs = std::filesystem;

// The heading row starts with the table_start marker and takes the column names after it, so each
// data row has to hold its name first and then one cell per column in the same order.
odswriter::Sheet ObjectsSheet() {
  odswriter::Sheet sheet{"objects", {{"table_start"}}};
  const char* columns[] = {"time_cost",
                           "wood_cost",
                           "stone_cost",
                           "silver_cost",
                           "food_cost",
                           "peopels_cost",
                           "wood_profit",
                           "stone_profit",
                           "silver_profit",
                           "food_profit",
                           "time collect cost",
                           "peoples collect cost",
                           "food collect cost",
                           "wood collect cost",
                           "stone collect cost",
                           "silver collect cost",
                           "time_update",
                           "demolition_time_cost",
                           "demolition_wood_cost",
                           "demolition_stone_cost",
                           "demolition_silver_cost",
                           "demolition_food_cost",
                           "demolition_peopels_cost",
                           "demolition_wood_profit",
                           "demolition_stone_profit",
                           "demolition_silver_profit",
                           "demolition_food_profit",
                           "slots_number",
                           "available_on_level"};
  for (const char* column : columns) sheet.rows[0].push_back(column);
  for (int32_t i = 0; i < 150; ++i) {
    // The index wraps round the object kinds: where 150 rows exceed kObjectKindCount, later rows
    // repeat the names of earlier ones, so row names are not unique here.
    std::vector<std::string> row{
        std::string(Game::ObjectsInfo::RowName(static_cast<Game::ObjectKind>(i % Game::kObjectKindCount)))};
    // Every third cell is blank, and the blanks shift by one column from row to row, so the reader
    // meets both filled and empty cells in each column. In row 1, column 0 holds 1, column 2 is
    // blank (2 + 1 divides by 3) and column 3 holds 22.
    for (size_t c = 0; c < std::size(columns); ++c) row.push_back((c + i) % 3 ? std::to_string((c * 7 + i) % 50) : "");
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

// The headings come from the game's own kLevelColumns, so a column added there appears here too.
// The first cell of a row, under table_start, is the level number, counted from 0.
odswriter::Sheet LevelsSheet() {
  odswriter::Sheet sheet{"levels", {{"table_start"}}};
  for (std::string_view column : Game::kLevelColumns) sheet.rows[0].emplace_back(column);
  for (int32_t level = 0; level < 50; ++level) {
    std::vector<std::string> row{std::to_string(level)};
    for (int32_t c = 0; c < Game::kLevelColumnCount; ++c) {
      // Goal columns are told apart by name, because their cells hold a goal's text where the
      // others hold a plain number.
      const bool goal = std::find(std::begin(Game::kGoalColumns), std::end(Game::kGoalColumns),
                                  Game::kLevelColumns[c]) != std::end(Game::kGoalColumns);
      if (!goal) {
        // A different number for neighbouring cells: level 5, column 2 gives 10 + 6 + 5 = 21.
        row.push_back(std::to_string(10 + c * 3 + level));
      } else {
        // The filled goal cells run diagonally, so each goal column is filled in 5 of the 50
        // levels. A goal column 13 is filled at level 7, since 13 + 7 divides by 10, and reads "13
        // #1 >2".
        row.push_back((c + level) % 10
                          ? ""
                          : std::to_string(c) + " #" + std::to_string(c % 4) + " >" + std::to_string((c + 1) % 4));
      }
    }
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

// Each action is worth five times its number, so action_17 earns 85 points and action_0 earns
// none.
odswriter::Sheet ExperienceSheet() {
  odswriter::Sheet sheet{"expirience", {{"table_start", "points"}}};
  for (int32_t i = 0; i < 40; ++i) sheet.rows.push_back({"action_" + std::to_string(i), std::to_string(i * 5)});
  return sheet;
}

odswriter::Sheet StringsSheet() {
  odswriter::Sheet sheet{"strings", {{"table_start", "english", "german", "spanish", "french", "italian", "russian"}}};
  for (int32_t i = 0; i < 300; ++i) {
    // 7919 shares no factor with 300, so the products run through all 300 keys once each, out of
    // order: rows 0, 1, 2 and 3 get keys 0, 119, 238 and 57. A multiplier that shared a factor
    // would repeat keys and could upset the count of 300 texts that BM_LoadSettings checks.
    std::vector<std::string> row{"text key " + std::to_string(i * 7919 % 300)};
    for (int32_t language = 0; language < 6; ++language) {
      row.push_back("The text number " + std::to_string(i) + " in language " + std::to_string(language));
    }
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

// A program folder with both workbooks and the language file, and the game object that reads them.
struct SettingsFolder {
  // The files are written before the program folder is pointed at them and before the game exists.
  // The process id in the folder's name keeps two runs at the same time out of each other's files.
  SettingsFolder() {
    folder = fs::temp_directory_path() / ("kqbench_settings_" + std::to_string(::getpid()));
    fs::create_directories(folder / "data/settings");
    odswriter::WriteOds({ObjectsSheet(), LevelsSheet(), ExperienceSheet()}, folder / "data/settings/settings.ods");
    odswriter::WriteOds({StringsSheet()}, folder / "data/translation.ods");
    FILE* language = std::fopen((folder / "data/language.ini").c_str(), "wb");
    // The language named here is the heading of the last column of the strings sheet.
    std::fputs("russian\n", language);
    std::fclose(language);
    sysSetProgramFolder(folder.string());
    appResetSettings();
    Game::FillGoalKindNames();
    game = Create<Game::Game>();
    Game::gGame = game.Get();
  }
  ~SettingsFolder() {
    // Game::gGame is a plain pointer beside the owning handle, so it is cleared first and does not
    // point at a released game in between.
    Game::gGame = nullptr;
    game = nullptr;
    appResetSettings();
    sysSetProgramFolder("");
    fs::remove_all(folder);
  }
  fs::path folder;
  Handle<Game::Game> game;
};

// Built on the first call and kept until the program exits, so the workbooks are written once
// however often the library calls the benchmark functions. All three benchmarks share this one
// game and whatever state they leave in it.
SettingsFolder& Folder() {
  static SettingsFolder folder;
  return folder;
}

void BM_LoadSettings(benchmark::State& state) {
  SettingsFolder& folder = Folder();
  for (auto _ : state) {
    folder.game->LoadSettings();
    benchmark::DoNotOptimize(folder.game->levelsInfo.levels.Data());
  }
  // Checked after the timed loop, so it costs the figure nothing. The counts must match exactly: a
  // load that stopped early fails, and so does one that added its rows to those of the load
  // before.
  if (folder.game->levelsInfo.Count() != 50 || folder.game->stringsInfo.texts.Count() != 300) {
    state.SkipWithError("the workbooks were not read whole");
  }
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

// The tables alone, from workbooks read once: what the load adds to the spreadsheet reader.
void BM_ReadSettingsTables(benchmark::State& state) {
  SettingsFolder& folder = Folder();
  Game::SettingsWorkbook translation("data\\translation.ods");
  Game::SettingsWorkbook settings("data\\settings\\settings.ods");
  // Opened ahead of the loop, which keeps the file reading out of the measured time; every pass
  // then reads the same two open workbooks.
  translation.Open();
  settings.Open();
  for (auto _ : state) {
    // Both arguments have the same type, so the compiler would not notice them swapped: the
    // translation comes first, the settings second.
    folder.game->ReadSettings(translation, settings);
    benchmark::DoNotOptimize(folder.game->levelsInfo.levels.Data());
  }
}
BENCHMARK(BM_ReadSettingsTables)->Unit(benchmark::kMillisecond);

// Crediting one action, as each finished job does: the key looked up among the 40, the profile's
// experience and the two totals raised.
void BM_AddExperience(benchmark::State& state) {
  SettingsFolder& folder = Folder();
  // Loaded here as well, because this benchmark can be picked to run alone and the table of
  // actions has to be filled first.
  folder.game->LoadSettings();
  // The profile that takes the credited experience; without this line the game would have whatever
  // player the fixture left it.
  folder.game->currentPlayer = Game::Player::Create();
  Game::ExpirienceManager& experience = *folder.game->experience;
  for (auto _ : state) {
    experience.AddExperience("action_17");
    benchmark::DoNotOptimize(experience.total);
  }
  // An action worth 0 points, such as action_0, would also end up here, so the key used above has
  // to be one that earns something.
  if (experience.total == 0) state.SkipWithError("the action earned nothing");
  // The game outlives this function, so the player is let go here and not carried into the next
  // benchmark.
  folder.game->currentPlayer = nullptr;
}
BENCHMARK(BM_AddExperience);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
