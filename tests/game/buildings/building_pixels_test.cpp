// What a building draws, read back from the OpenGL device on the sample's data: the main building
// half risen from its foot, and frozen under its ice on a snowy placement.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/buildings/main_building.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class BuildingPixels : public game_test::SampleGlLevel {
 protected:
  // Pixels of the building's rectangle (170, 250, 160 x 128) that are not the meadow, in its top
  // and bottom halves.
  struct Halves {
    int top = 0, bottom = 0;
  };
  static Halves Covered(const std::vector<uint32_t>& px) {
    Halves h;
    for (int y = 254; y < 374; y += 4) {
      for (int x = 174; x < 326; x += 4) {
        if (Meadow(ArgbAt(px, x, y))) continue;
        (y < 314 ? h.top : h.bottom) += 1;
      }
    }
    return h;
  }
};

TEST_F(BuildingPixels, AHalfRisenBuildingShowsItsLowerHalfAndIceCoversAFrozenOne) {
  if (IsSkipped()) return;
  LoadTemplates();
  {
    Handle<Game::Level> level = StartLevel(-3);
    Game::GameObjectEditor placement;
    placement.X = 170;
    placement.Y = 250;
    placement.snow = true;
    Handle<Game::MainBuilding> building = Create<Game::MainBuilding>(
        Game::GetOrCreateEditor<Game::MainBuildingEditor>("Objects\\MainBuilding"), &placement);
    level->AddObject(building);
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;

    const Halves whole = Covered(Frame(level, "building_whole"));
    building->buildProgress = 0.5f;
    const Halves half = Covered(Frame(level, "building_half_risen"));
    EXPECT_GT(whole.top, 200) << "the roof";
    EXPECT_LT(half.top, whole.top / 4) << "the upper half not yet built (the flag stays)";
    EXPECT_GE(half.bottom, whole.bottom - 10) << "the lower half stands";

    building->buildProgress = 1.0f;
    building->ice = 1.0f;
    const std::vector<uint32_t> iced = Frame(level, "building_iced");
    building->ice = 0.0f;
    const std::vector<uint32_t> bare = Frame(level, "building_whole_again");
    int bluer = 0;
    for (int y = 254; y < 374; y += 4) {
      for (int x = 174; x < 326; x += 4) {
        bluer += Blue(ArgbAt(iced, x, y)) > Blue(ArgbAt(bare, x, y)) + 20
                     ? 1
                     : 0;
      }
    }
    EXPECT_GT(bluer, 100) << "the ice over the building";
    game->currentScreen = nullptr;
    game->levelScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
}

}  // namespace
