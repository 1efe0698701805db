#pragma once
// Tests: one load step of the level replaced for the life of a scope (null: the step is skipped),
// the registered one back at the end. A test whose level is a stand-in built for one object (a bare
// layout, no tree for the tree goal) switches the set-up checks off with it:
//
//   const Game::ScopedLevelHook<void (*)(Game::Level&)> standIn(&Game::LevelHooks::CheckSetUp, nullptr);

#include "game/level/level_hooks.h"

namespace Game {

template <class F>
class ScopedLevelHook {
 public:
  ScopedLevelHook(F LevelHooks::*step, F replacement)
      : step_(step), old_(level_hooks_detail::Table().*step) {
    level_hooks_detail::Table().*step_ = replacement;
  }
  ~ScopedLevelHook() { level_hooks_detail::Table().*step_ = old_; }
  ScopedLevelHook(const ScopedLevelHook&) = delete;
  ScopedLevelHook& operator=(const ScopedLevelHook&) = delete;

 private:
  F LevelHooks::*step_;
  F old_;
};

// The set-up checks switched off for a stand-in level.
using WithoutSetUpChecks = ScopedLevelHook<void (*)(Level&)>;

}  // namespace Game
