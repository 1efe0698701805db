// The bonus level after chapter 2 and the last levels of chapter 3 drawn: what each shows that no
// other level draws, read back from the frame at chosen points: the dusky track's webs, the
// mirrored stairs of the reindeer pass, and the gorge's mirrored rope bridge under the storm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/weather.h"
#include "game/objects/bridge.h"
#include "game/objects/road_web.h"
#include "game/objects/rope_bridge.h"
#include "game/templates/object_editor.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class ChapterThreeEndPixels : public game_test::SampleGlPlayedLevel {
 protected:
  // Level n loaded, half a second played and drawn: the frame in `px`, saved under `name`.
  void Show(int32_t n, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(LoadLevel(n, false));
    StepLevel(30);
    px = LevelFrame(name);
  }
  // Wood: warm and dark, red well above blue (the sand of a bank is as warm but bright).
  static bool Wooden(Pixel p) { return p.r > p.b + 40 && p.r + p.g + p.b < 420; }
  // Pale threads: bright and nearly grey, unlike the wood's greens and the track's sand.
  static bool Thread(Pixel p) { return p.r > 170 && p.g > 170 && p.b > 170; }

  // The placed object of that template, of class T; null without one.
  template <class T>
  const T* Placed(const char* name) const {
    for (const T* object : game_test::ObjectsOn<T>(*level)) {
      if (object->objectTemplate->name == String(name)) return object;
    }
    return nullptr;
  }
  // The object of `mirrored` shows the picture of `partner` mirrored: the wood in its box lies
  // where the partner's lies, left for right, and not where it lies unmirrored.
  template <class T>
  void ExpectMirrored(const char* mirrored, const char* partner) {
    SCOPED_TRACE(mirrored);
    const T* a = Placed<T>(mirrored);
    const T* b = Placed<T>(partner);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width, b->width);
    // Wood in both boxes, over the wood in either: mirrored and straight.
    int both = 0, either = 0, straightBoth = 0, straightEither = 0;
    const int w = static_cast<int>(a->width), h = static_cast<int>(a->height);
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        const bool here = Wooden(PixelAt(px, a->x + i, a->y + j));
        const bool there = Wooden(PixelAt(px, b->x + (w - 1 - i), b->y + j));
        const bool straight = Wooden(PixelAt(px, b->x + i, b->y + j));
        both += here && there;
        either += here || there;
        straightBoth += here && straight;
        straightEither += here || straight;
      }
    }
    ASSERT_GT(either, 200);
    EXPECT_GT(both * 10, either * 7) << both << " of " << either;
    EXPECT_LT(straightBoth * 10, straightEither * 5) << straightBoth << " of " << straightEither;
  }

  std::vector<uint32_t> px;
};

// Level 42's webs hang across the dusky track: each web's box holds its pale threads, the big
// webs of the clearing more of them than the small ones on the track.
TEST_F(ChapterThreeEndPixels, TheWebbedWoodsWebsShowTheirThreads) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(42, "level_42_webbed_wood"));
  const std::vector<Game::RoadWeb*> webs = game_test::ObjectsOn<Game::RoadWeb>(*level);
  ASSERT_EQ(webs.size(), 8u);
  for (const Game::RoadWeb* web : webs) {
    int threads = 0;
    for (float y = web->y; y < web->y + web->height; y += 2) {
      for (float x = web->x; x < web->x + web->width; x += 2) threads += Thread(PixelAt(px, x, y)) ? 1 : 0;
    }
    const bool big = web->objectTemplate->variant >= Game::RoadWeb::kFirstBig;
    EXPECT_GT(threads, big ? 60 : 20) << "the web at " << web->x << ", " << web->y;
  }
}

// Level 29's stairs of 30, 45 and 60 degrees show the pictures of 150, 135 and 120 mirrored.
TEST_F(ChapterThreeEndPixels, TheReindeerPassesStairsOfLowAnglesAreTheirPartnersMirrored) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(29, "level_29_reindeer_pass"));
  ExpectMirrored<Game::Bridge>("Objects\\Stair_30", "Objects\\Stair_150");
  ExpectMirrored<Game::Bridge>("Objects\\Stair_45", "Objects\\Stair_135");
  ExpectMirrored<Game::Bridge>("Objects\\Stair_60", "Objects\\Stair_120");
}

// Level 30's rope bridge of 60 degrees shows the 150 one mirrored, and the storm darkens the
// gorge: once it has come in full, the valley is darker than the same moment drawn without it.
TEST_F(ChapterThreeEndPixels, TheGorgesRopeBridgeOf60IsThe150MirroredAndTheStormDarkensIt) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(30, false));
  StepLevel(120);
  px = LevelFrame("level_30_gorge_storm");
  ExpectMirrored<Game::RopeBridge>("Objects\\RopeBridge_60", "Objects\\RopeBridge_150");
  const std::vector<Game::Rain*> rain = game_test::ObjectsOn<Game::Rain>(*level);
  ASSERT_EQ(rain.size(), 1u);
  ASSERT_EQ(rain[0]->storm, 1.0f);
  const double storm = PlayAreaBrightness(px);
  rain[0]->storm = 0.0f;
  const double clear = PlayAreaBrightness(LevelFrame("level_30_gorge_without_the_storm"));
  EXPECT_LT(storm, clear * 0.95) << storm << " against " << clear;
}

}  // namespace
