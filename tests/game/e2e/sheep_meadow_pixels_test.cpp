// Level 10 read back: the sheep meadow with one trough filled and a sheep eating at it, the other
// trough empty, and a sheep standing in the first pen.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/level.h"
#include "game/objects/sheep.h"
#include "game/objects/sheep_feeder.h"
#include "game/objects/sheep_plant.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class SheepMeadowPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(SheepMeadowPixels, AnEatingSheepAtItsFilledTroughAndAPennedOneShowTheirWool) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(10));
  level->Update(kStep);
  const std::vector<Game::SheepFeeder*> feeders = game_test::ObjectsOn<Game::SheepFeeder>(*level);
  const std::vector<Game::SheepPlant*> pens = game_test::ObjectsOn<Game::SheepPlant>(*level);
  ASSERT_EQ(feeders.size(), 2u);
  ASSERT_EQ(pens.size(), 2u);
  Game::SheepFeeder& filled = *feeders[0];
  filled.OnWorkFinished({});
  const Handle<Game::Sheep> eating = Game::Sheep::Create();
  eating->Start({filled.x + 40.0f, filled.y + 62.0f}, 0);
  level->AddObject(eating);
  for (int i = 0; i < 10 && eating->state != Game::Sheep::kEating; ++i) level->Update(kStep);
  ASSERT_EQ(eating->state, Game::Sheep::kEating);
  const Handle<Game::Sheep> penned = Game::Sheep::Create();
  penned->Start({pens[0]->x + 20.0f, pens[0]->y + 20.0f}, 0);
  level->AddObject(penned);
  penned->Pen(Handle<Game::SheepPlant>::FromIndexCounted(pens[0]->selfIndex));
  for (int i = 0; i < 3; ++i) level->Update(kStep);
  const std::vector<uint32_t> frame = Frame(level, "level_10");

  // The wool a little above each sheep's feet is near white; the empty trough shows its wood where
  // the filled one shows hay.
  for (const Game::Sheep* sheep : {eating.Get(), penned.Get()}) {
    const Point hot = sheep->GetHotSpotOffset();
    const Pixel wool = PixelAt(frame, sheep->x + hot.x, sheep->y + hot.y - 22.0f);
    EXPECT_GT(wool.r, 190);
    EXPECT_GT(wool.b, 170);
  }
  // The trough's rectangle is its picture's box (74 x 32 under the 96 x 56 frame); the hay heaps
  // over its rim, 20 above the box's top in the middle. On the empty trough there is grass.
  const auto heapOf = [](const Game::SheepFeeder& feeder) { return Point{feeder.x + 37.0f, feeder.y + 4.0f}; };
  const Pixel hay = PixelAt(frame, heapOf(filled).x, heapOf(filled).y);
  const Pixel grass = PixelAt(frame, heapOf(*feeders[1]).x, heapOf(*feeders[1]).y);
  EXPECT_GT(hay.r, 190) << "hay over the trough";
  EXPECT_LT(hay.b, 150);
  EXPECT_LT(grass.r, 190) << "no hay over the empty one";
}

}  // namespace
