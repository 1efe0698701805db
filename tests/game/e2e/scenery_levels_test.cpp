// The sample's scenery end to end, the game run headless from its start-up to the level: level -3's
// wreck bobbing in its pool, drawn with two pieces of its cargo under the boat and two over it; on
// winter level 4 the owls and bats that cross the snowfield every 20 s and leave it, and the two
// geysers drawn over their shadows, through which a press reaches the lot beside them. Nothing is
// logged as an error on the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/buildings/house.h"
#include "game/level/level.h"
#include "game/objects/bird.h"
#include "game/objects/broken_boat.h"
#include "game/objects/geyser.h"
#include "presentation/map_grid.h"
#include "presentation/sprite_animation.h"
#include "tests/game/harness/sample_level.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::DrawLog;

class SceneryLevelsTest : public game_test::SampleLevelHarness {
 protected:
  // The index in the last frame's quads of the first one drawn at the object's corner; -1 if none.
  int32_t DrawnAt(const Game::GameObject& object) const {
    const std::vector<DrawLog::Quad>& quads = Draws().Quads();
    for (size_t i = 0; i < quads.size(); ++i) {
      if (quads[i].rect.x == object.x && quads[i].rect.y == object.y) return static_cast<int32_t>(i);
    }
    return -1;
  }
};

TEST_F(SceneryLevelsTest, LevelMinusThreesWreckLiesInItsPoolWithTwoPiecesOfCargoUnderTheBoatAndTwoOverIt) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  const std::vector<Game::BrokenBoat*> wrecks = On<Game::BrokenBoat>();
  ASSERT_EQ(wrecks.size(), 1u);
  const Game::BrokenBoat& wreck = *wrecks[0];
  const GridCellPos cell = MapGrid::PointToCell(
      {static_cast<int32_t>(wreck.placement->X), static_cast<int32_t>(wreck.placement->Y)});
  EXPECT_EQ(level->levelMap->grid->CellAt(cell.column, cell.row).kind, 0) << "in the water of the map";
  Step(60);
  // The five pieces one after another, told apart by their sizes.
  const Game::Animation* order[] = {wreck.cargo[0].Get(), wreck.cargo[1].Get(), wreck.boat.Get(),
                                    wreck.cargo[2].Get(), wreck.cargo[3].Get()};
  const std::vector<DrawLog::Quad>& quads = Draws().Quads();
  size_t first = quads.size();
  for (size_t i = 0; i < quads.size(); ++i) {
    if (quads[i].image.find("wreck") != std::string::npos) {
      first = i;
      break;
    }
  }
  ASSERT_LE(first + 5, quads.size()) << "the wreck is drawn";
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const SpritePiece& piece = order[i]->spriteAnimation->frames[0][0];
    EXPECT_EQ(quads[first + i].rect.width, piece.width);
    EXPECT_EQ(quads[first + i].rect.height, piece.height);
  }
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(SceneryLevelsTest, WinterLevelFoursBirdsCrossEveryTwentySecondsAndItsGeysersStandOverShadowsThatLetPressesThrough) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(4));
  // The geysers, each drawn after its shadow.
  const std::vector<Game::Geyser*> geysers = On<Game::Geyser>();
  ASSERT_EQ(geysers.size(), 2u);
  Step();
  for (const Game::Geyser* geyser : geysers) {
    ASSERT_TRUE(geyser->shadow);
    const int32_t shadowAt = DrawnAt(*geyser->shadow), geyserAt = DrawnAt(*geyser);
    EXPECT_GE(shadowAt, 0);
    EXPECT_GT(geyserAt, shadowAt) << "the shadow under the geyser";
  }
  // The small geyser, moved so that its shadow lies over the middle of the house: a press there
  // still reaches the house, as it did before, and as it does with the geyser gone.
  Game::Geyser& small = *(geysers[0]->period == 8.0f ? geysers[0] : geysers[1]);
  const Handle<Game::GameObject> geyser = Handle<Game::GameObject>::FromIndexCounted(small.selfIndex);
  const std::vector<Game::House*> houses = On<Game::House>();
  ASSERT_EQ(houses.size(), 1u);
  const Game::House& house = *houses[0];
  const Point press{house.x + house.width * 0.5f, house.y + house.height * 0.5f};
  ASSERT_EQ(level->FindObjectAt(press).Get(), static_cast<const Game::GameObject*>(&house));
  const Game::AnimationObject& shadow = *small.shadow;
  small.placement->X += static_cast<int32_t>(press.x - (shadow.x + shadow.width * 0.5f));
  small.placement->Y += static_cast<int32_t>(press.y - (shadow.y + shadow.height * 0.5f));
  small.ApplyPlacement();
  ASSERT_GT(press.x, shadow.x) << "the shadow follows the geyser";
  ASSERT_LT(press.x, shadow.x + shadow.width);
  ASSERT_GT(press.y, shadow.y);
  ASSERT_LT(press.y, shadow.y + shadow.height);
  EXPECT_EQ(level->FindObjectAt(press).Get(), static_cast<const Game::GameObject*>(&house));
  level->RemoveObject(geyser);
  ASSERT_EQ(On<Game::Geyser>().size(), 1u);
  EXPECT_EQ(level->FindObjectAt(press).Get(), static_cast<const Game::GameObject*>(&house));
  level->AddObject(geyser);

  // The first pair of birds at 20 s of play, gone before the next.
  ASSERT_TRUE(On<Game::Bird>().empty());
  ASSERT_TRUE(RunUntil([&] { return !On<Game::Bird>().empty(); }, 1250, "the first birds"));
  EXPECT_EQ(On<Game::Bird>().size(), 2u);
  Step();
  bool drawn = false;
  for (const DrawLog::Quad& q : Draws().Quads()) drawn = drawn || q.image.find("birds") != std::string::npos;
  EXPECT_TRUE(drawn) << "the birds on the screen";
  EXPECT_TRUE(RunUntil([&] { return On<Game::Bird>().empty(); }, 1150, "the birds across and gone"));
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

}  // namespace
