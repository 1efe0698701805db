#pragma once
// What the profile tests share: a throw-away user folder, a game object to load into, and helpers
// to write, read and reload "players.xml".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/app/settings.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "tests/engine/app/engine_env.h"

namespace players_test {

namespace fs = std::filesystem;

class ProfilesTest : public ::testing::Test {
 protected:
  static fs::path UserPath(std::string_view name) { return fs::path(appGetUserFolder()) / std::string(name); }
  static void WriteUserFile(std::string_view name, std::string_view bytes) {
    std::ofstream(UserPath(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  static std::string ReadUserFile(std::string_view name) { return testing_support::ReadFile(UserPath(name)); }

  // A new game object with the profiles of the user's "players.xml".
  static Handle<Game::Game> Reload() {
    Handle<Game::Game> g = Create<Game::Game>();
    g->LoadPlayers();
    return g;
  }
  static Handle<Game::Game> LoadText(std::string_view text) {
    WriteUserFile(Game::kPlayersFileName, text);
    return Reload();
  }

  static Handle<Game::Player> MakePlayer(std::u16string_view name) {
    Handle<Game::Player> p = Game::Player::Create();
    p->name = WString(name);
    return p;
  }

  testing_support::EngineEnv env;
  testing_support::LogCapture log;
  Handle<Game::Game> game = Create<Game::Game>();
};

}  // namespace players_test
