// The levels of the east drawn: what each shows that no other level draws, read back from the
// frame at chosen points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "game/buildings/fishing_net.h"
#include "game/objects/bridge.h"
#include "game/objects/geyser.h"
#include "game/objects/pontoon.h"
#include "game/objects/quest_flowers.h"
#include "game/objects/wall_hole.h"
#include "game/templates/object_editor.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class EastLevelsPixels : public game_test::SampleGlPlayedLevel {
 protected:
  // Wood: warm, red above blue. Water: blue above red.
  static bool Wooden(Pixel p) { return p.r > p.b + 30; }
  static bool Watery(Pixel p) { return p.b > p.r + 30; }

  // Level n loaded, half a second played and drawn: the frame in `px`, saved under `name`.
  void Show(int32_t n, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(LoadLevel(n, false));
    StepLevel(30);
    px = LevelFrame(name);
  }

  std::vector<uint32_t> px;
};

// Level 31's long bridges each lie across the sea at their own angle: along the bridge's line, a
// third of the way out from its middle either way, the frame shows its planks; the same distance
// across the line, the water on either side.
TEST_F(EastLevelsPixels, TheDeltasLongBridgesLieAcrossTheSeaAtTheirAngles) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(31, "level_31_delta"));
  const std::vector<Game::Bridge*> piers = game_test::ObjectsOn<Game::Bridge>(*level);
  ASSERT_EQ(piers.size(), 4u);
  for (const Game::Bridge* pier : piers) {
    const int32_t variant = pier->objectTemplate->variant;
    SCOPED_TRACE(variant);
    const double degrees[] = {0, 30, 45, 60, 90, 120, 135, 150};
    const double a = degrees[variant - 11] * std::numbers::pi / 180;
    const float cx = pier->x + pier->width / 2, cy = pier->y + pier->height / 2;
    const float ux = static_cast<float>(std::cos(a)), uy = static_cast<float>(-std::sin(a));
    for (const float s : {-1.0f, 1.0f}) {
      // Beyond the broken middle, still over the water between the islands.
      EXPECT_TRUE(Wooden(PixelAt(px, cx + s * 66 * ux, cy + s * 66 * uy))) << "along, side " << s;
      EXPECT_TRUE(Watery(PixelAt(px, cx - s * 40 * uy, cy + s * 40 * ux))) << "across, side " << s;
    }
  }
}

// Level 32's paddocks: the two clumps of flowers the forest druid asks for are pink, the colour
// of their variant (red and blue are the others'): pink pixels fill a good part of each clump.
TEST_F(EastLevelsPixels, TheFieldsPaddocksHoldPinkFlowers) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(32, "level_32_fields"));
  const std::vector<Game::QuestFlowers*> clumps = game_test::ObjectsOn<Game::QuestFlowers>(*level);
  ASSERT_EQ(clumps.size(), 2u);
  for (const Game::QuestFlowers* clump : clumps) {
    int pink = 0;
    for (float y = clump->y; y < clump->y + clump->height; y += 2) {
      for (float x = clump->x; x < clump->x + clump->width; x += 2) {
        const Pixel p = PixelAt(px, x, y);
        if (p.r > 180 && p.b > 140 && p.g + 40 < p.r) ++pink;
      }
    }
    EXPECT_GT(pink, 20) << "at " << clump->x << ", " << clump->y;
  }
}

// Level 33's geysers, 11 to 13 and 20 to 29, each show the hot pool at the top of its mound, over
// its foot.
TEST_F(EastLevelsPixels, TheValleysGeysersShowTheirPools) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(33, "level_33_geysers"));
  const std::vector<Game::Geyser*> geysers = game_test::ObjectsOn<Game::Geyser>(*level);
  ASSERT_EQ(geysers.size(), 13u);
  for (const Game::Geyser* geyser : geysers) {
    ASSERT_NE(geyser->placement, nullptr);
    const float footX = static_cast<float>(geyser->placement->X), footY = static_cast<float>(geyser->placement->Y);
    SCOPED_TRACE(geyser->objectTemplate->variant);
    int pool = 0;
    for (float y = footY - geyser->height * 0.25f; y < footY; y += 1) {
      for (float x = footX - 6; x <= footX + 6; x += 2) pool += Watery(PixelAt(px, x, y)) ? 1 : 0;
    }
    EXPECT_GT(pool, 3);
  }
}

// Level 34's dam: water pours out of its big hole, the widest of the holes, and the flood lies
// blue in the pass below it, over the grey rock.
TEST_F(EastLevelsPixels, TheQuarrysBigHolePoursItsWaterIntoTheFlood) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(34, "level_34_quarry"));
  const Game::WallHole* hole = First<Game::WallHole>();
  const Game::WallHoleLake* flood = First<Game::WallHoleLake>();
  ASSERT_NE(hole, nullptr);
  ASSERT_NE(flood, nullptr);
  EXPECT_GE(hole->width, 64.0f) << "the big hole's fall";
  const float fallX = hole->x + hole->width / 2;
  for (const float share : {0.45f, 0.7f, 0.9f}) {
    const Pixel water = PixelAt(px, fallX, hole->y + hole->height * share);
    EXPECT_GT(water.b, water.r + 20) << "the fall at " << share;
  }
  EXPECT_TRUE(Watery(PixelAt(px, flood->x + flood->width / 2, flood->y + flood->height / 2))) << "the flood";
  const Pixel rock = PixelAt(px, flood->x + flood->width / 2, flood->y + flood->height + 60);
  EXPECT_LT(std::abs(rock.r - rock.b), 30) << "the grey spur below the pass";
}

// Level 35's pontoons are reversed: the place of each one's first cell shows the reversed unbuilt
// picture, its buoy on the side the plain one does not have it: the level pontoon laid west from
// the home island has it in the cell's left part, the level one laid east (its pictures mirrored)
// in the right part.
TEST_F(EastLevelsPixels, TheLakeLandsPontoonsShowTheReversedPlaceOfTheirFirstCell) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(35, "level_35_lakes"));
  int checked = 0;
  for (const Game::Pontoon* pontoon : game_test::ObjectsOn<Game::Pontoon>(*level)) {
    const int32_t variant = pontoon->objectTemplate->variant;
    if (variant != -1 && variant != -4) continue;
    SCOPED_TRACE(variant);
    // Cell 1's picture (44 x 40) from the placement, the bobbing of a pixel or two aside.
    const float x0 = static_cast<float>(pontoon->placement->X), y0 = static_cast<float>(pontoon->placement->Y);
    float sum = 0;
    int red = 0;
    for (float y = y0; y < y0 + 40; y += 1) {
      for (float x = x0; x < x0 + 44; x += 1) {
        const Pixel p = PixelAt(px, x, y);
        if (p.r > 170 && p.g < 110 && p.b < 100) {
          sum += x - x0;
          ++red;
        }
      }
    }
    ASSERT_GT(red, 3) << "the buoy";
    const float buoy = sum / static_cast<float>(red);
    if (variant == -1) {
      EXPECT_LT(buoy, 22.0f) << "reversed: on the left";
    } else {
      EXPECT_GT(buoy, 22.0f) << "reversed and mirrored: on the right";
    }
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

// Bonus level 43's nets are winter nets: no wooden platform on the shore where a summer net's
// stands (the lower left of its picture, the lower right for the mirrored forms), only the snow,
// the ice and the shore.
TEST_F(EastLevelsPixels, TheFrozenLakesWinterNetsStandWithoutTheirPlatforms) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(43, "level_43_frozen_lake"));
  const std::vector<Game::FishingNet*> nets = game_test::ObjectsOn<Game::FishingNet>(*level);
  ASSERT_EQ(nets.size(), 4u);
  for (const Game::FishingNet* net : nets) {
    const int32_t variant = net->objectTemplate->variant;
    SCOPED_TRACE(variant);
    const bool mirrored = variant == 12 || variant == 13;
    const Pixel platform = PixelAt(px, net->x + (mirrored ? 97.0f : 31.0f), net->y + 68.0f);
    EXPECT_GT(platform.r + platform.g + platform.b, 3 * 165) << "snow, ice or the shore's sand, no dark planks";
  }
}

}  // namespace
