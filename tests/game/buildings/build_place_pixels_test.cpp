// What a building lot draws, read back from the OpenGL device on the sample's data: on level 2's
// meadow a lot of trodden ground with its for-sale sign, one of flagstones and one under snow, and
// a covered lot drawn at half strength.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/buildings/build_place.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class BuildPlacePixels : public game_test::SampleGlLevel {};

TEST_F(BuildPlacePixels, GroundStoneAndSnowLotsShowOnTheMeadowAndACoveredOneAtHalfStrength) {
  if (IsSkipped()) return;
  LoadTemplates();
  {
    Handle<Game::Level> level = StartLevel(2);
    Game::GameObjectEditor records[3];
    std::vector<Handle<Game::BuildPlace>> lots;
    auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
    for (int i = 0; i < 3; ++i) {
      records[i].X = 200 + i * 200;
      records[i].Y = 180;
      records[i].stone = i == 1;
      records[i].snow = i == 2;
      Handle<Game::BuildPlace> lot = Create<Game::BuildPlace>(lotTemplate, &records[i]);
      level->AddObject(lot);
      lot->Update(0.0f);  // the sign in place
      lots.push_back(lot);
    }
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;
    const std::vector<uint32_t> full = Frame(level, "build_place_lots");

    // Inside each patch the meadow is gone; the snow is white and the flagstones grey.
    for (int i = 0; i < 3; ++i) {
      int covered = 0;
      for (int y = 180 + 20; y < 180 + 40; y += 2) {
        for (int x = 200 + i * 200 + 20; x < 200 + i * 200 + 80; x += 2) covered += Meadow(ArgbAt(full, x, y)) ? 0 : 1;
      }
      EXPECT_GT(covered, 250) << "lot " << i;
    }
    const Pixel snow = PixelAt(full, 600 + 50, 180 + 28);
    EXPECT_GT(snow.r, 180);
    EXPECT_GT(snow.b, 200);
    const Pixel stone = PixelAt(full, 400 + 50, 180 + 28);
    EXPECT_LT(std::abs(stone.r - stone.b), 40) << "grey";
    int sign = 0;
    for (int y = 180 + 18; y < 180 + 44; ++y) {
      for (int x = 200 + 72; x < 200 + 94; ++x) sign += Meadow(ArgbAt(full, x, y)) ? 0 : 1;
    }
    EXPECT_GT(sign, 150) << "the sign by the front stake";

    lots[0]->SetHighlighted(false, false);
    const std::vector<uint32_t> covered = Frame(level, "build_place_covered");
    const Pixel before = PixelAt(full, 200 + 50, 180 + 30);
    const Pixel after = PixelAt(covered, 200 + 50, 180 + 30);
    const Pixel meadow = PixelAt(full, 200 + 50, 180 - 30);
    EXPECT_FALSE(SamePixel(before, after)) << "half faded";
    EXPECT_NEAR(after.g, (before.g + meadow.g) / 2, 12) << "half of the lot over the meadow";
    for (const Handle<Game::BuildPlace>& lot : lots) level->RemoveObject(lot);
    lots.clear();
    game->levelScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
}

}  // namespace
