#pragma once
// Tests only: puts another maker (or none) in a kind's place in the screen registry for the life
// of the object, with the kind's "no class yet" line not yet written; the old maker comes back at
// the end.

#include "game/app/screen_registry.h"

namespace Game {

// Swaps the maker of a kind and forgets that its plain stand-in was logged; returns the old maker.
ScreenMaker ReplaceScreenMakerForTesting(ScreenKind kind, ScreenMaker maker);

class ScopedScreenMaker {
 public:
  ScopedScreenMaker(ScreenKind kind, ScreenMaker maker) : kind_(kind), old_(ReplaceScreenMakerForTesting(kind, maker)) {}
  ~ScopedScreenMaker() { ReplaceScreenMakerForTesting(kind_, old_); }
  ScopedScreenMaker(const ScopedScreenMaker&) = delete;
  ScopedScreenMaker& operator=(const ScopedScreenMaker&) = delete;

 private:
  ScreenKind kind_;
  ScreenMaker old_;
};

}  // namespace Game
