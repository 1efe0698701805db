// The sample's chapter-end level 8 drawn at night: the druid and Loki casting, the four columns in
// the fires' light; setting the red crystal shows it on its column with its red light added over
// it and the druid sign's flash adds green onto the ground; both beams on, the druid's blue from
// his staff up across the gorge and Loki's red down against it, meeting between them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/effects/ray.h"
#include "game/level/level.h"
#include "game/objects/column.h"
#include "game/objects/crystal.h"
#include "game/objects/magic_sign.h"
#include "runtime/handle_table.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class Level8ChapterEndPixels : public game_test::SampleGlPlayedLevel {
 protected:
  template <class T>
  T* First() const {
    for (const Handle<Game::GameObject>& object : level->objects) {
      if (auto* found = dynamic_cast<T*>(object.Get())) return found;
    }
    return nullptr;
  }
  // A point along a beam, `along` pixels from its start and `aside` across it.
  static Point Along(const Game::Ray& beam, float tilt, float along, float aside = 0.0f) {
    return {beam.x + std::cos(tilt) * along - std::sin(tilt) * aside, beam.y + std::sin(tilt) * along + std::cos(tilt) * aside};
  }
};

TEST_F(Level8ChapterEndPixels, ASetCrystalGlowsOnItsColumnTheDruidSignFlashesAndTheBeamsMeetAcrossTheGorge) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(8, false));
  HandleTable::randomState = 8;  // the fires flicker alike on every run
  StepLevel(30);
  Game::Column* column = First<Game::Column>();
  Game::Crystal* crystal = First<Game::Crystal>();
  Game::MagicSign* sign = First<Game::MagicSign>();
  Game::DruidRay* druidBeam = First<Game::DruidRay>();
  Game::LokiRay* lokiBeam = First<Game::LokiRay>();
  ASSERT_TRUE(column && crystal && sign && druidBeam && lokiBeam);
  ASSERT_EQ(sign->Kind(), Game::MagicSign::kDruidSign) << "the druid sign comes first";
  const Point top{static_cast<float>(column->placement->X), static_cast<float>(column->placement->Y) - 86.0f};
  const Point rune{static_cast<float>(sign->placement->X), static_cast<float>(sign->placement->Y)};
  const std::vector<uint32_t> before = LevelFrame("chapter_end_level_8");
  EXPECT_GT(PlayAreaBrightness(before), 0.0);

  column->TakeCrystal(*crystal);
  column->insertion = 1.0f;
  sign->Flash();
  // The beams at their meeting: the druid's at a sixth, Loki's at five sixths of their length.
  for (Game::Ray* beam : {static_cast<Game::Ray*>(druidBeam), static_cast<Game::Ray*>(lokiBeam)}) beam->Start();
  StepLevel(90);  // the sign's pulse at its height; the beams on their way
  const float w = druidBeam->BoxWidth();
  const Point druidSide = Along(*druidBeam, Game::DruidRay::kTilt, w / 12.0f);
  const Point lokiSide = Along(*lokiBeam, Game::LokiRay::kTilt, w / 3.0f, 30.0f);  // in its light
  const std::vector<uint32_t> after = LevelFrame("chapter_end_level_8_beams");
  EXPECT_GT(PixelAt(after, top.x, top.y).r, PixelAt(before, top.x, top.y).r + 40) << "the red crystal and its light";
  // Green over red: the fires' flicker moves both, the rune only the green.
  const auto greener = [&](const std::vector<uint32_t>& px) {
    const auto p = PixelAt(px, rune.x, rune.y - 4.0f);
    return static_cast<int>(p.g) - static_cast<int>(p.r);
  };
  EXPECT_GT(greener(after), greener(before) + 10) << "the rune's green added onto the ground";
  EXPECT_GT(PixelAt(after, druidSide.x, druidSide.y).b, PixelAt(before, druidSide.x, druidSide.y).b + 40)
      << "the druid's blue beam";
  EXPECT_GT(PixelAt(after, lokiSide.x, lokiSide.y).r, PixelAt(before, lokiSide.x, lokiSide.y).r + 40)
      << "Loki's red light";
}

}  // namespace
