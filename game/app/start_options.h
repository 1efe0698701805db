#pragma once
// What the command line asks of a start. A player starts the game without options; a developer or
// a level author may open one level straight away:
//
//   kq --level N          the briefing of level N is the first screen (no logos, no menus), with
//                         the current profile of players.xml (or none); what happens in this run
//                         is kept in memory only: players.xml is not written
//   kq --level N --save   the same, and the results are saved as in a normal start
//   kq --help             the options, on standard output
//
// N is a level number as the game numbers them (-3 to -1 are the tutorial). The level is checked
// once the data is loaded: a level the levels sheet has no row for, whose row is refused, or whose
// files are missing ends the start with a message that says why (Game::CheckStartLevel), on
// standard error too, with the levels that exist when there is no such level. Anything
// else on the command line is refused before the game starts, with the usage on standard error.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Game {

struct StartOptions {
  std::optional<int32_t> level;  // --level N
  bool saveProgress = false;     // --save
  bool help = false;             // --help
};

// The options of `args` (the program's arguments without its name) into `out`; "" when they are
// understood, else what is wrong with them (one line, without the usage).
std::string ParseStartOptions(std::span<const char* const> args, StartOptions& out);

// The usage text, several lines, each ending with '\n'.
std::string StartOptionsUsage(const char* program);

// The options of this run (none by default). main sets them before the engine starts; tests set
// them before a boot and clear them after.
const StartOptions& TheStartOptions();
void SetStartOptions(const StartOptions& options);

// Why level `level` cannot be opened ("" when it can): the level screen's module registers the
// check, since it knows the level's files; without one, only the levels sheet's row is checked.
using StartLevelCheck = std::string (*)(int32_t level);
void RegisterStartLevelCheck(StartLevelCheck check);
std::string CheckStartLevel(int32_t level);

// Whether the profiles are written to players.xml in this run: always, unless a level was opened
// from the command line without --save.
bool ProfilesAreSaved();

}  // namespace Game
