#pragma once
// A tree as the tests of the level's passes and tips use one: made by its own constructor on the
// level screen, on a template of the test's own with the oak's variant, without a placement record
// (the test sets its rectangle). Not yet on the level: the test adds it.

#include "game/level/level.h"
#include "game/objects/tree.h"
#include "game/templates/editor_classes.h"
#include "runtime/handle_table.h"

namespace objects_test {

inline constexpr int32_t kOakVariant = 1;

inline Handle<Game::Tree> MakeBareTree(Game::Level& level, Game::TreeEditor& kind) {
  kind.variant = kOakVariant;
  return ::Create<Game::Tree>(Handle<Game::GameScreen>::FromIndexCounted(level.selfIndex), &kind, nullptr);
}

}  // namespace objects_test
