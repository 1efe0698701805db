// The chapter-1 bonus level drawn: level 41's glade of grass, its pond in the south-east, the chest
// by the track and the trees east of the main building; and its briefing's picture.
#include <gtest/gtest.h>

#include <vector>

#include "game/frontend/briefing_screen.h"
#include "game/level/level.h"
#include "game/objects/treasure_chest.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class BonusLevelPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(BonusLevelPixels, LevelFortyOnesGladeShowsItsPondAndItsChestOnTheGrass) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(41, false));
  const std::vector<Game::TreasureChest*> chests = game_test::ObjectsOn<Game::TreasureChest>(*level);
  ASSERT_EQ(chests.size(), 1u);
  const Game::TreasureChest& chest = *chests[0];
  StepLevel(30);
  const std::vector<uint32_t> px = LevelFrame("level_41_glade");
  const Pixel grass = PixelAt(px, 900.0f, 520.0f);
  const Pixel pond = PixelAt(px, 760.0f, 660.0f);
  const Pixel box = PixelAt(px, chest.x + chest.width * 0.5f, chest.y + chest.height * 0.6f);
  EXPECT_GT(grass.g, grass.r) << "grass";
  EXPECT_GT(grass.g, grass.b);
  EXPECT_GT(pond.b, pond.r) << "the pond's water";
  EXPECT_GT(box.r, box.b) << "the chest's wood";
  EXPECT_FALSE(SamePixel(box, grass));
}

// Its briefing: "Bonus level" over the picture of the glade, whose grass fills the picture's middle.
TEST_F(BonusLevelPixels, LevelFortyOnesBriefingShowsThePictureOfTheGlade) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadGame(false));
  const Handle<Game::BriefingScreen> briefing = Create<Game::BriefingScreen>(41);
  ASSERT_TRUE(briefing->levelPicture);
  const std::vector<uint32_t> px = Frame(briefing, "level_41_briefing");
  const Point at = briefing->levelPicturePosition;
  const Pixel grass = PixelAt(px, at.x + 390.0f, at.y + 100.0f);
  EXPECT_GT(grass.g, grass.r) << "the glade's grass";
  EXPECT_GT(grass.g, grass.b);
}

}  // namespace
