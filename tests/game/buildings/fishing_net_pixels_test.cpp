// What a fishing net draws, read back from the OpenGL device on the sample's data: the waiting net
// on level 1's lake with its platform on the shore, and the same net hung full of fish.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/buildings/fishing_net.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

// Draws one net on level 1 in three states and compares the frames read back: hidden, waiting,
// then full. The hidden frame is the baseline for the waiting one, and the waiting frame is the
// baseline for the full one, so the captures must keep this order.
class FishingNetPixels : public game_test::SampleGlLevel {};

TEST_F(FishingNetPixels, TheWaitingNetStandsOffTheShoreAndTheFullOneHangsHeavyWithFish) {
  if (IsSkipped()) return;
  LoadTemplates();
  {
    Handle<Game::Level> level = StartLevel(1);
    Game::GameObjectEditor placement;
    // The pixel rectangles below are fixed around this position, so moving the net means moving
    // them too.
    placement.X = 550;
    placement.Y = 222;
    Handle<Game::FishingNet> net = Create<Game::FishingNet>(
        Handle<Game::GameScreen>{}, Game::GetOrCreateEditor<Game::FishingNetEditor>("Objects\\FishingNet_0"), &placement);
    net->ApplyPlacement();
    level->AddObject(net);
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;
    // With the net alone held back, the baseline holds the same scene without it.
    net->hasBeenUpdated = 0;  // not drawn yet
    const std::vector<uint32_t> ground = Frame(level, "fishing_net_none");
    net->hasBeenUpdated = 1;

    // Samples every second pixel both ways: a 60 by 30 rectangle gives 30 * 15 = 450 samples.
    const auto changed = [&](const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = y0; y < y1; y += 2) {
        for (int x = x0; x < x1; x += 2) n += ArgbAt(px, x, y) != ArgbAt(ground, x, y) ? 1 : 0;
      }
      return n;
    };
    const std::vector<uint32_t> idle = Frame(level, "fishing_net_idle");
    EXPECT_GT(changed(idle, 550, 270, 610, 300), 60) << "the platform on the shore";
    EXPECT_GT(changed(idle, 610, 240, 670, 300), 60) << "the net in the water";

    // Sets the full state directly, without stepping through the filling.
    net->current = net->full;
    net->fullness = 1.0f;
    const std::vector<uint32_t> full = Frame(level, "fishing_net_full");
    int differ = 0;
    for (int y = 222; y < 318; y += 2) {
      for (int x = 550; x < 678; x += 2) differ += ArgbAt(full, x, y) != ArgbAt(idle, x, y) ? 1 : 0;
    }
    EXPECT_GT(differ, 150) << "the lifted net and its fish";
    // The game's references and this block's handles go before the registry that supplied the
    // net's template.
    game->currentScreen = nullptr;
    game->levelScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
}

}  // namespace
