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

// The steps, in the order the load takes them. A step that makes an object returns it not yet on
// the level's screen (the load puts it there); empty: none.
struct LevelHooks {
  // The HUD (it must implement HudServices to serve as the stock).
  Handle<GameObject> (*CreateGui)(Level& level) = nullptr;
  // The tutorial manager, which reads the level's tips.
  Handle<GameObject> (*CreateTutorial)(Level& level) = nullptr;
  // Once every placed object exists: the characters find the objects of their quests.
  void (*SetUpQuests)(Level& level) = nullptr;
  // The birds flying over the level.
  Handle<GameObject> (*Birds)(Level& level) = nullptr;
  // The stones falling on the level.
  Handle<GameObject> (*StoneFalls)(Level& level) = nullptr;
  // On a blizzard level only, once the blizzard is made: what freezes the buildings no light warms.
  Handle<GameObject> (*Cold)(Level& level) = nullptr;
  // Last, once the level is set up: the checks of its data, which only tell what they find.
  void (*CheckSetUp)(Level& level) = nullptr;
};

// The registered steps.
const LevelHooks& TheLevelHooks();

namespace level_hooks_detail {
LevelHooks& Table();
bool RefuseSecond(const char* name);
}  // namespace level_hooks_detail

// Registers a step (a member of LevelHooks); false, with a log line, when it has one already.
template <class F>
bool RegisterLevelHook(F LevelHooks::*step, F function, const char* name) {
  F& slot = level_hooks_detail::Table().*step;
  if (slot) return level_hooks_detail::RefuseSecond(name);
  slot = function;
  return true;
}

#define KQ_LEVEL_HOOK(step, function)                                                 \
  [[maybe_unused]] static const bool kLevelHook##step = ::Game::RegisterLevelHook( \
      &::Game::LevelHooks::step, static_cast<decltype(::Game::LevelHooks::step)>(function), #step)

}  // namespace Game
