#pragma once
// Game::LevelHooks: the steps of a level's load that classes above the level carry out, each
// registered once by its class so that the load keeps its order in level_load.cpp without
// including upward:
//
//   KQ_LEVEL_HOOK(CreateGui, &MakeGui);   // in game/hud/gui.cpp
//
// A step without a registration is skipped. A second registration of a step is refused with a log
// line. Registrations run before main (the game library is linked whole); the table is a
// function-local static.

#include "game/app/game_object.h"
#include "runtime/handle_table.h"

namespace Game {

class Level;

struct LevelHooks {
  // The HUD of the level, made for it and not yet on its screen (it must implement HudServices to
  // serve as the stock). Empty: the level has no HUD.
  Handle<GameObject> (*CreateGui)(Level& level) = nullptr;
};

// The registered steps.
const LevelHooks& TheLevelHooks();
// Registers a step (a member of LevelHooks); false, with a log line, when it has one already.
bool RegisterLevelHook(Handle<GameObject> (*LevelHooks::*step)(Level&), Handle<GameObject> (*function)(Level&),
                       const char* name);

#define KQ_LEVEL_HOOK(step, function) \
  [[maybe_unused]] static const bool kLevelHook##step = ::Game::RegisterLevelHook(&::Game::LevelHooks::step, function, #step)

}  // namespace Game
