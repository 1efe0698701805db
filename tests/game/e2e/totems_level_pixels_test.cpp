// The sample's forest level 12 drawn with its totems: dark, then the nature totem lit, its carving
// glowing green and its pillar of light standing over it, the secret chest and the hidden road
// into the glade shown, and the wisps about the water totem whose turn it is now; the magic crystal
// in the south is no longer drawn once dug.
#include <gtest/gtest.h>

#include "game/level/level.h"
#include "game/objects/time_artefact.h"
#include "game/objects/totem.h"
#include "game/objects/wisps.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class TotemsLevelPixels : public game_test::SampleGlPlayedLevel {
 protected:
  template <class T>
  T* Find(int32_t order = -1) {
    for (const Handle<Game::GameObject>& object : level->objects) {
      auto* found = dynamic_cast<T*>(object.Get());
      if (found && (order < 0 || (found->placement && found->placement->order == order))) return found;
    }
    return nullptr;
  }
  // The mean green over the pixels of a rectangle of the game view.
  static double Greenness(const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x, ++n) {
        const uint32_t argb = ArgbAt(px, x, y);
        sum += Green(argb) - (Red(argb) + Blue(argb)) / 2.0;
      }
    }
    return sum / n;
  }
};

TEST_F(TotemsLevelPixels, TheLitNatureTotemGlowsGreenUnderItsPillarAndTheWispsCircleTheNextOne) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(12, false));
  Game::Totem* nature = Find<Game::Totem>(0);
  Game::Totem* water = Find<Game::Totem>(1);
  ASSERT_TRUE(nature && water);
  StepLevel(240);  // the wisps are out
  const int x0 = static_cast<int>(nature->x), y0 = static_cast<int>(nature->y);
  const int x1 = x0 + static_cast<int>(nature->width), y1 = y0 + static_cast<int>(nature->height);
  const double dark = Greenness(LevelFrame("level_12_totems_dark"), x0, y0 - 150, x1, y1);

  nature->OnCastStarted({});
  nature->OnActivated({});
  StepLevel(240);  // the secret chest and the hidden road have faded in
  EXPECT_EQ(water->wisps->shown, 1);
  const std::vector<uint32_t> lit = LevelFrame("level_12_totems_lit");
  EXPECT_GT(Greenness(lit, x0, y0 - 150, x1, y1), dark + 2.0) << "the green carving and pillar";

  Game::TimeArtefact* crystal = Find<Game::TimeArtefact>();
  ASSERT_NE(crystal, nullptr);
  const float cx = crystal->x + crystal->width / 2.0f, cy = crystal->y + crystal->height / 2.0f;
  const Pixel whole = PixelAt(lit, cx, cy);
  crystal->dug = 1.0f;
  const Pixel gone = PixelAt(LevelFrame("level_12_crystal_dug"), cx, cy);
  EXPECT_FALSE(SamePixel(whole, gone)) << "dug up, it is no longer drawn";
}

}  // namespace
