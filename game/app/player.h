#pragma once
// Player profiles: everything the game keeps for one person.
//
// A Game::Player holds a name, the chosen game mode, four options (full screen, tips, music and
// effects volume) and one Game::PlayerStats per game mode. A PlayerStats is the progress in that
// mode: experience, the level slot last chosen on the world map, one Game::LevelStats per level
// slot (stars, best points, best time) and the flags of the six story comics. All three are
// handle-table objects; a profile owns its records and takes them with it when its last handle
// goes.
//
// Level slots. There are 47, fixed by the constructor: slots 0 and 1 are the world map's points of
// story comics 1 and 2 (level numbers -3 and -2), slot 2 is shared by level numbers -1 and 0, and
// levels 1 to 44 take slots 3 to 46 (41 to 44 are the bonus levels). A slot's rating is -1 while
// it is locked, 0 once open and 1 to 3 for the best number of stars; slot 0 of every mode starts
// open.
//
// The accessors take only indices the game computes itself: a mode outside 0..2 or a slot outside
// 0..46 throws GameError. Main thread only.
//
// The profiles live in Game::Game (players, currentPlayer); game/app/players_file.h reads and
// writes them.

#include <cstdint>

#include "game/app/screen_id.h"  // kComicCount
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

// Selects one of a profile's three progress records; also the value stored as "SelectedMode".
enum class GameMode : int32_t { Relax = 0, Normal = 1, Hardcore = 2 };

inline constexpr int32_t kGameModeCount = 3;
inline constexpr int32_t kLevelSlotCount = 47;
inline constexpr float kNeverFinishedTime = 99999.0f;  // the best time of a level never finished

// The slot of a level number: n + 3 for a negative n, n + 2 otherwise.
constexpr int32_t LevelSlotForLevel(int32_t level) { return level < 0 ? level + 3 : level + 2; }

// One level slot of one mode.
class LevelStats final : public BaseClass {
 public:
  static Handle<LevelStats> Create();

  int32_t rating = -1;                  // -1 locked, 0 open, 1..3 the best stars
  int32_t points = 0;                   // the best points earned
  float bestTime = kNeverFinishedTime;  // seconds
};

// The progress of one profile in one mode.
class PlayerStats final : public BaseClass {
 public:
  PlayerStats();
  static Handle<PlayerStats> Create();

  // Back to the start: no experience, slot 0 chosen, 47 fresh slots (slot 0 open), no comic flags.
  void Init();

  int32_t experiencePoints = 0;  // written as "Expirience"
  int32_t lastSelectedSlot = 0;  // written as "LastSelectedLevelIndex"
  Array<Handle<LevelStats>> levels{};      // always kLevelSlotCount entries
  FixedArray<uint8_t> comicsUnlocked{};    // kComicCount flags: comic i + 1 has been reached
  FixedArray<uint8_t> comicsFirstShown{};  // kComicCount flags: the main menu showed comic i + 1 as new
};

// One profile.
class Player final : public BaseClass {
 public:
  Player();
  static Handle<Player> Create();

  // The start values: normal mode, full screen, tips on, music 0.5, effects 1.0, three fresh
  // progress records. The name stays.
  void Init();

  // The progress record of selectedMode.
  Handle<PlayerStats> GetCurrentStats() const;
  // A slot's record in the progress of selectedMode.
  Handle<LevelStats> GetLevelStats(int32_t slot) const;
  // The record of a level number's slot (LevelSlotForLevel).
  Handle<LevelStats> GetLevelStatsForLevel(int32_t level) const;

  WString name{};  // profiles are told apart by exact, case-sensitive comparison of names
  GameMode selectedMode = GameMode::Normal;
  bool fullScreen = true;  // the window mode this profile wants
  bool showTips = true;
  float musicVolume = 0.5f;    // 0..1
  float effectsVolume = 1.0f;  // 0..1
  Array<Handle<PlayerStats>> stats{};  // kGameModeCount entries, in GameMode order
};

// Makes a profile's volumes take effect: the music group and the SoundManager's music volume, then
// the effects group and the SoundManager's effects volume. Without a profile (null), music 0.5 and
// effects 1.0.
void ApplyPlayerVolumes(const Player* player);

}  // namespace Game
