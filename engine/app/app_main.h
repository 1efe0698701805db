#pragma once
// The engine's entry into the game: one copy per user and game, the window, the game's routines
// around the message loop, and the shut-down.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/app/game_interface.h"

// Runs the game: the single-instance check (another copy is brought to the front and this one
// ends with 0), appCreateWindow, the game's init, the message loop with its frame routine, its
// done routine and appShutdown. Returns the process's exit status: 0, or 1 when game.ini names no
// game, the window cannot be made or a routine of the game fails (game_interface.h says how).
// `instanceId` is the game's own identifier (36 characters, hyphenated GUID form).
// While it runs, SIGTERM and SIGINT close the window as the player would (sys_terminate.h): the
// game ends in order, with status 0; a second one ends the process at once.
int appMain(const GameRoutines& game, const char* instanceId);

// True when another copy of the same game (same identifier, same user) runs: it answered and has
// been asked to come to the front, or it holds the channel but does not answer (stuck). Otherwise
// this copy takes the channel and answers later copies from a thread of its own until
// appShutdown. A missing or empty identifier gives false.
bool appCheckSingleInstance(const char* instanceId);

// The name of the channel between copies of the game with that identifier (sys_instance.h).
std::string appInstanceChannel(std::string_view instanceId);

// The reply that identifies a game to another copy: the hash of its identifier with the engine's
// fixed seed.
uint32_t appInstanceHash(std::string_view instanceId);
