// What houses on their lots draw, read back from the OpenGL device on the sample's data: on level
// 2's meadow a cottage with a batch waiting (the shield and the coin over it), a broken farmhouse
// and a stone house under snow.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/app/tween_curves.h"
#include "game/buildings/build_place.h"
#include "game/buildings/house.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class HousePixels : public game_test::SampleGlLevel {};

TEST_F(HousePixels, ACottageWithItsShieldABrokenFarmhouseAndASnowyStoneHouseStandOnTheirLots) {
  if (IsSkipped()) return;
  LoadTemplates();
  InitTweenCurves();
  {
    Handle<Game::Level> level = StartLevel(2);
    struct Lot {
      int32_t building;
      bool snow;
    };
    const Lot made[] = {{1, false}, {17, false}, {3, true}};  // a cottage, house 4 broken, house 3
    Game::GameObjectEditor records[3];
    std::vector<Handle<Game::House>> houses;
    std::vector<Handle<Game::BuildPlace>> lots;
    auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
    for (int i = 0; i < 3; ++i) {
      records[i].X = 200 + i * 220;
      records[i].Y = 300;
      records[i].Building = made[i].building;
      records[i].snow = made[i].snow;
      Handle<Game::BuildPlace> lot = Create<Game::BuildPlace>(lotTemplate, &records[i]);
      level->AddObject(lot);
      lots.push_back(lot);
    }
    for (const Handle<Game::GameObject>& object : level->objects) {
      if (Handle<Game::House> house = Handle<Game::House>::DynamicCast(object)) houses.push_back(house);
    }
    ASSERT_EQ(houses.size(), 3u);
    EXPECT_EQ(houses[1]->type, 3);
    EXPECT_EQ(houses[1]->broken, 1);
    houses[0]->ownInfo.silverProfit = 5;  // a batch waits
    for (int step = 0; step < 40; ++step) {
      for (const Handle<Game::GameObject>& object : level->objects) object->Update(0.017f);
    }
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;
    EXPECT_EQ(houses[0]->shieldIcon->Shown, 1);
    const std::vector<uint32_t> frame = Frame(level, "houses_on_lots");

    // Each house stands on its lot: its walls hide the meadow above the lot's patch.
    for (int i = 0; i < 3; ++i) {
      const Game::House& house = *houses[i];
      int covered = 0;
      for (int y = static_cast<int>(house.y + house.height * 0.6f); y < static_cast<int>(house.y + house.height * 0.9f); y += 2) {
        for (int x = static_cast<int>(house.x + house.width * 0.25f); x < static_cast<int>(house.x + house.width * 0.75f); x += 2) {
          covered += Meadow(ArgbAt(frame, x, y)) ? 0 : 1;
        }
      }
      EXPECT_GT(covered, 150) << "house " << i;
      EXPECT_NEAR(house.x + house.width * 0.5f, static_cast<float>(records[i].X + 50), 1.0f) << "centred on the lot";
    }
    // The shield stands over the cottage's roof, the coin on it.
    const Game::AnimatedInfoIcon& shield = *houses[0]->shieldIcon;
    EXPECT_LT(shield.y + shield.height, houses[0]->y + houses[0]->height * 0.6f);
    const Pixel coin = PixelAt(frame, houses[0]->silverIcon->x + houses[0]->silverIcon->width * 0.5f,
                               houses[0]->silverIcon->y + houses[0]->silverIcon->height * 0.5f);
    EXPECT_FALSE(Meadow((0xFFu << 24) | (static_cast<uint32_t>(coin.r) << 16) | (static_cast<uint32_t>(coin.g) << 8) |
                        static_cast<uint32_t>(coin.b)));
    // Snow lies on the stone house's roof: white near its ridge.
    const Game::House& snowy = *houses[2];
    int white = 0;
    for (int y = static_cast<int>(snowy.y + snowy.height * 0.15f); y < static_cast<int>(snowy.y + snowy.height * 0.5f); ++y) {
      const Pixel p = PixelAt(frame, snowy.x + snowy.width * 0.3f, static_cast<float>(y));
      white += p.r > 200 && p.g > 200 && p.b > 210 ? 1 : 0;
    }
    EXPECT_GT(white, 2) << "the snow cap";

    for (const Handle<Game::BuildPlace>& lot : lots) level->RemoveObject(lot);
    for (const Handle<Game::House>& house : houses) level->RemoveObject(house);
    houses.clear();
    lots.clear();
    game->levelScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
}

}  // namespace
