// Level 14 read back: the coast with the broken landing stage (its boat not there yet), the ship on
// its slipway with its keel, and the island across the water; then the mended ferry with its boat
// and the finished ship out at sea on its path; a fish leaping out of the sea and gone again.
#include <gtest/gtest.h>

#include <vector>

#include "game/characters/fish.h"
#include "game/level/level.h"
#include "game/objects/ship.h"
#include "game/objects/shuttle_station.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class CoastLevelPixels : public game_test::SampleGlPlayedLevel {};

// Whether the pixel is of the sea: blue above red and green.
bool Sea(game_test::SampleGlGame::Pixel p) { return p.b > p.r + 40 && p.b > p.g; }
// Whether it is of the wood of the stage, the boat or the hull: red above blue.
bool Wood(game_test::SampleGlGame::Pixel p) { return p.r > p.b + 40; }

TEST_F(CoastLevelPixels, TheBrokenStageTheShipsKeelAndTheIslandStandWherePlaced) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(14));
  for (int i = 0; i < 3; ++i) level->Update(kStep);
  const std::vector<uint32_t> frame = Frame(level, "level_14");
  EXPECT_TRUE(Sea(PixelAt(frame, 640.0f, 600.0f))) << "the sea between the coast and the island";
  const Game::ShuttleStation& ferry = *game_test::ObjectsOn<Game::ShuttleStation>(*level).at(0);
  EXPECT_TRUE(Wood(PixelAt(frame, static_cast<float>(ferry.placement->X) - 60.0f,
                           static_cast<float>(ferry.placement->Y) - 49.0f)))
      << "a plank left of the broken stage";
  EXPECT_TRUE(Sea(PixelAt(frame, ferry.boatX, ferry.boatY))) << "its boat comes with the repair";
  const Game::Ship& ship = *game_test::ObjectsOn<Game::Ship>(*level).at(0);
  EXPECT_TRUE(Wood(PixelAt(frame, static_cast<float>(ship.placement->X), static_cast<float>(ship.placement->Y) - 6.0f)))
      << "the slipway's beams";
}

TEST_F(CoastLevelPixels, TheMendedFerryAndTheShipAtSea) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(14));
  level->Update(kStep);
  Game::ShuttleStation& ferry = *game_test::ObjectsOn<Game::ShuttleStation>(*level).at(0);
  ferry.repairProgress = 1.0f;
  Game::Ship& ship = *game_test::ObjectsOn<Game::Ship>(*level).at(0);
  ship.stage = Game::Ship::kFinished;
  for (int i = 0; i < 400; ++i) level->Update(kStep);
  ASSERT_GT(ship.sailOffsetX, 150.0f);
  const std::vector<uint32_t> frame = Frame(level, "level_14_sailing");
  EXPECT_TRUE(Wood(PixelAt(frame, ferry.boatX, ferry.boatY))) << "the boat at the mended stage's end";
  const float hullX = static_cast<float>(ship.placement->X) + ship.sailOffsetX;
  const float hullY = static_cast<float>(ship.placement->Y) + ship.sailOffsetY - 30.0f;
  EXPECT_TRUE(Wood(PixelAt(frame, hullX, hullY))) << "the hull out at sea";
  EXPECT_TRUE(Sea(PixelAt(frame, static_cast<float>(ship.placement->X) + 120.0f, 640.0f))) << "the water off the slipway, left behind";
}

// The pixels of the rectangle that are not of the sea, every other one looked at.
int NotSea(const std::vector<uint32_t>& frame, float x, float y, float w, float h) {
  int count = 0;
  for (float py = y; py < y + h; py += 2.0f) {
    for (float px = x; px < x + w; px += 2.0f) count += Sea(game_test::SampleGlGame::PixelAt(frame, px, py)) ? 0 : 1;
  }
  return count;
}

TEST_F(CoastLevelPixels, AFishLeapsOutOfTheSeaAndIsGoneAgain) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(14));
  level->Update(kStep);
  const std::vector<Game::FishSpawnZone*> zones = game_test::ObjectsOn<Game::FishSpawnZone>(*level);
  ASSERT_EQ(zones.size(), 3u);
  for (Game::Fish* other : game_test::ObjectsOn<Game::Fish>(*level)) other->removeRequested = 1;
  level->Update(kStep);
  const Handle<Game::Fish> fish = Game::Fish::Make(Handle<Game::FishSpawnZone>::FromIndexCounted(zones[0]->selfIndex), 1);
  const float x = fish->x, y = fish->y;
  while (fish->animation && fish->animation->currentFrame < 4) fish->Update(kStep);  // the top of its leap
  fish->hasBeenUpdated = 1;  // stepped here, not by the screen
  const std::vector<uint32_t> leaping = Frame(level, "level_14_fish");
  while (!fish->removeRequested) fish->Update(kStep);
  level->RemoveObject(fish);
  const std::vector<uint32_t> gone = Frame(level, "level_14_fish_gone");
  // The rain's streaks are not of the sea either: the fish is what the leap adds.
  const int rain = NotSea(gone, x, y, 56.0f, 44.0f);
  EXPECT_LT(rain, 20) << "nothing left of it but the rain";
  EXPECT_GT(NotSea(leaping, x, y, 56.0f, 44.0f), rain + 20) << "the fish over the water";
}

}  // namespace
