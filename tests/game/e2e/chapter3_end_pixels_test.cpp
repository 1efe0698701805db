// The bonus level after chapter 2 and the last levels of chapter 3 drawn: what each shows that no
// other level draws, read back from the frame at chosen points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/road_web.h"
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
  // Pale threads: bright and nearly grey, unlike the wood's greens and the track's sand.
  static bool Thread(Pixel p) { return p.r > 170 && p.g > 170 && p.b > 170; }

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

}  // namespace
