#pragma once
// The settings load over workbooks that a test writes with the spreadsheet tool into a throw-away
// program folder: a Game::Game made by its factory and set as the game object, the goal-kind table
// filled as the start-up fills it, the log captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/app/game.h"
#include "runtime/error.h"
#include "runtime/goal_kind_names.h"
#include "runtime/text.h"
#include "tests/engine/app/engine_env.h"
#include "tools/odswriter/ods_writer.h"

namespace settings_test {

// A data row: its name, then its cells by column name (absent columns stay empty).
using Cells = std::map<std::string, std::string>;
using Row = std::pair<std::string, Cells>;

// A sheet whose header row is "table_start" and `header`, and one line per row.
inline odswriter::Sheet MakeSheet(std::string name, const std::vector<std::string>& header,
                                  const std::vector<Row>& rows) {
  odswriter::Sheet sheet{std::move(name), {}};
  sheet.rows.push_back({"table_start"});
  sheet.rows[0].insert(sheet.rows[0].end(), header.begin(), header.end());
  for (const auto& [key, cells] : rows) {
    std::vector<std::string> line{key};
    for (const std::string& column : header) {
      const auto at = cells.find(column);
      line.push_back(at == cells.end() ? "" : at->second);
    }
    sheet.rows.push_back(std::move(line));
  }
  return sheet;
}

// The sheet as the spreadsheet reader gives it, built directly so that every cell holds its text
// exactly as written (the first line is the header, the first cell of each line the row's name).
inline OdsSheet Direct(const odswriter::Sheet& sheet) {
  OdsSheet out;
  for (size_t c = 1; c < sheet.rows[0].size(); ++c) out.columnNames.Append(String(sheet.rows[0][c]));
  for (size_t r = 1; r < sheet.rows.size(); ++r) {
    out.rowKeys.Append(String(sheet.rows[r][0]));
    FixedArray<WString> cells;
    cells.AllocateZeroed(out.columnNames.Count());
    for (int32_t c = 0; c < cells.Count(); ++c) cells[c] = WString(wideFromUtf8(sheet.rows[r][c + 1]));
    out.rows.Append(std::move(cells));
  }
  return out;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::FillGoalKindNames();
    game = Create<Game::Game>();
    Game::gGame = game.Get();
  }
  void TearDown() override {
    Game::gGame = nullptr;
    game = nullptr;
    GoalKindNames.Reset();
  }

  void WriteSettings(const std::vector<odswriter::Sheet>& sheets) { Write("data/settings/settings.ods", sheets); }
  void WriteTranslation(const std::vector<odswriter::Sheet>& sheets) { Write("data/translation.ods", sheets); }
  void WriteLanguage(std::string_view firstLine) { env.WriteProgramFile("data/language.ini", firstLine); }

  // Runs the load, which must fail with a GameError whose message holds every part.
  void ExpectLoadFailure(std::initializer_list<std::string> parts) {
    try {
      game->LoadSettings();
      ADD_FAILURE() << "the load went through";
    } catch (const GameError& error) {
      const std::string message = error.what();
      for (const std::string& part : parts)
        EXPECT_NE(message.find(part), std::string::npos) << message << "\n  lacks " << part;
    }
  }

  // The lines of the log that hold `text`.
  int LogLinesWith(std::string_view text) const {
    int n = 0;
    for (const std::string& line : log.Lines()) n += line.find(text) != std::string::npos;
    return n;
  }

  testing_support::EngineEnv env;
  testing_support::LogCapture log;
  Handle<Game::Game> game;

 private:
  void Write(const std::string& relative, const std::vector<odswriter::Sheet>& sheets) {
    const std::filesystem::path target = env.program() + "/" + relative;
    std::filesystem::create_directories(target.parent_path());
    ASSERT_TRUE(odswriter::WriteOds(sheets, target)) << relative;
  }
};

}  // namespace settings_test
