#pragma once
// Game::Game: the one game-wide object, reached through the global pointer gGame.
//
// This is its least form, the members the presentation layer and the game objects built so far
// read: the current screen, the serial number of the next game object and the ambient sound
// manager. The game application grows it (profiles, settings tables, the fade, the level, ...).

#include <cstdint>

#include "game/app/expirience_manager.h"
#include "game/app/levels_info.h"
#include "game/app/objects_info.h"
#include "game/app/strings_info.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {

class GameScreen;
class AmbientSoundManager;
class Player;

class Game : public BaseClass {
 public:
  Game() = default;
  ~Game() override = default;

  Handle<GameScreen> currentScreen{};  // empty while there is none

  // The player profiles (game/app/player.h); every change is followed by SavePlayers.
  Handle<Player> currentPlayer{};   // the profile in use; empty when there is none
  Array<Handle<Player>> players{};  // every profile, in the order of "players.xml"
  // Reads "players.xml" from the user's folder into players and currentPlayer, once at start-up.
  void LoadPlayers();
  // Rewrites "players.xml" whole. A failure is logged and leaves the profiles in memory and the
  // old file as it was; false then.
  bool SavePlayers();
  // The window mode start-up asks for: the current profile's, full screen without one.
  bool StartupFullScreen() const;
  // Makes the current profile's volumes take effect (0.5 and 1.0 without one).
  void ApplyCurrentPlayerVolumes();
  // The shut-down save: the window mode in force goes into the current profile, then SavePlayers.
  void SavePlayersAtShutdown(bool fullScreenInForce);

  int32_t creationSerial = 1;          // the next game object's serial number
  Handle<AmbientSoundManager> ambientSound{};

  // The settings and text spreadsheets (load_settings.cpp). LoadSettings opens "data\translation.ods"
  // and "data\settings\settings.ods" and reads them with ReadSettings: the objects sheet, the levels
  // sheet, the texts in the language of "data//language.ini", the experience points; then the
  // current screen refreshes its interface. GameError on a refused cell, nothing caught.
  void LoadSettings();
  void ReadSettings(const SettingsWorkbook& translation, const SettingsWorkbook& settings);
  ObjectsInfo objectsInfo{};
  LevelsInfo levelsInfo{};
  StringsInfo stringsInfo{};
  Handle<ExpirienceManager> experience = Create<ExpirienceManager>();
};

// The game object; null until the game's start-up makes it and after its shut-down.
extern Game* gGame;

}  // namespace Game
