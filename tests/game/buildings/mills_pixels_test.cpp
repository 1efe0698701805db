// What the sawmills and stone pits draw, read back from the OpenGL device on the sample's data: the
// four of them started on lots by their lots' records, standing on the lots' ground, and a broken
// sawmill beside them; the sawmill at full work over its idle clip, and rising from its foundation.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/buildings/build_place.h"
#include "game/buildings/stone_factory.h"
#include "game/buildings/wood_factory.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class MillsPixels : public game_test::SampleGlLevel {
 protected:
  // Pixels of the rectangle (x, y, w x h) of the game view that are not the meadow.
  static int Covered(const std::vector<uint32_t>& px, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; y += 2) {
      for (int x = x0; x < x0 + w; x += 2) n += Meadow(ArgbAt(px, x, y)) ? 0 : 1;
    }
    return n;
  }
};

TEST_F(MillsPixels, TheFourStandOnTheirLotsAndABrokenSawmillLiesInRuins) {
  if (IsSkipped()) return;
  LoadTemplates();
  {
    Handle<Game::Level> level = StartLevel(2);
    // Sawmill, stone pit, improved sawmill, improved stone pit; a broken sawmill.
    const int32_t values[] = {8, 9, 11, 12, 21};
    const Point places[] = {{140, 220}, {400, 220}, {660, 220}, {140, 520}, {400, 520}};
    Game::GameObjectEditor records[5];
    auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
    std::vector<Handle<Game::BuildPlace>> lots;
    for (int i = 0; i < 5; ++i) {
      records[i].X = static_cast<int32_t>(places[i].x);
      records[i].Y = static_cast<int32_t>(places[i].y);
      records[i].Building = values[i];
      Handle<Game::BuildPlace> lot = Create<Game::BuildPlace>(lotTemplate, &records[i]);
      level->AddObject(lot);
      lots.push_back(lot);
    }
    std::vector<Game::Factory*> buildings;
    for (const Handle<Game::GameObject>& object : level->objects) {
      object->hasBeenUpdated = 1;
      if (auto* factory = dynamic_cast<Game::Factory*>(object.Get())) buildings.push_back(factory);
    }
    ASSERT_EQ(buildings.size(), 5u) << "each lot started its building";
    const std::vector<uint32_t> px = Frame(level, "mills_on_lots");
    for (int i = 0; i < 5; ++i) {
      // The building's picture stands over its lot: its body above the lot's ground.
      EXPECT_GT(Covered(px, static_cast<int>(places[i].x), static_cast<int>(places[i].y) - 70, 100, 60), 300)
          << "lot " << i;
    }
    auto* mill = dynamic_cast<Game::WoodFactory*>(buildings[0]);
    ASSERT_NE(mill, nullptr);
    mill->workBlend = 1.0f;
    Frame(level, "mills_sawmill_at_work");
    // Rising from its foundation, the clips not yet shown.
    mill->buildProgress = 0.4f;
    const std::vector<uint32_t> rising = Frame(level, "mills_sawmill_rising");
    const int lotX = static_cast<int>(places[0].x), lotY = static_cast<int>(places[0].y);
    EXPECT_LT(Covered(rising, lotX, lotY - 70, 100, 30), Covered(px, lotX, lotY - 70, 100, 30) / 3) << "no roof yet";
    EXPECT_GT(Covered(rising, lotX, lotY + 20, 100, 20), 250) << "its lower part on the foundation";
    while (level->objects.Count() > 0) level->RemoveObjectAt(level->objects.Count() - 1);
    lots.clear();
    game->levelScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
}

}  // namespace
