#pragma once
// SampleLevelHarness: the whole game, headless, booted on the full sample straight into one of its
// levels, for end-to-end tests of a level's objects.
//
//   class Level4Test : public game_test::SampleLevelHarness {};
//   TEST_F(Level4Test, ...) {
//     ASSERT_NO_FATAL_FAILURE(BootLevel(4));
//     for (Game::Fire* fire : On<Game::Fire>()) ...
//   }

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/game.h"
#include "game/level/level.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace game_test {

class SampleLevelHarness : public GameHarness {
 protected:
  // The game booted on the full sample into level `number`; a failure when it is not played.
  void BootLevel(int32_t number) {
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(number)));
    level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
    ASSERT_NE(level, nullptr);
  }
  // The level's objects of class T, in the order they joined it.
  template <class T>
  std::vector<T*> On() const {
    return ObjectsOn<T>(*level);
  }

  Game::Level* level = nullptr;
};

}  // namespace game_test
