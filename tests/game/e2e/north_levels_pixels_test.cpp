// The levels that end chapter 2 and open chapter 3 drawn, each where one of its crossings or
// objects draws what no other level's does.
//
// Level 20, at night: a mended wooden bridge lights its lanterns, which a broken one does not.
// Level 21: a stone bridge that has been mended shows the snow lying on its parapets, which the
// broken one does not. Level 22: the big pit raises dust while it is filled, which the small one
// does not. Level 23: its falls, the level's own decorations, pour over their rocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/characters/decoration_object.h"
#include "game/effects/weather.h"
#include "game/level/level.h"
#include "game/objects/bear_feeder.h"
#include "game/objects/bridge.h"
#include "game/objects/pontoon.h"
#include "game/objects/road_pit.h"
#include "game/objects/shuttle_station.h"
#include "game/templates/object_editor.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class NorthLevelsPixels : public game_test::SampleGlPlayedLevel {
 protected:
  // How many pixels of the object's box are snow white.
  static int Snowy(const std::vector<uint32_t>& px, const Game::GameObject& o) {
    int count = 0;
    for (float y = o.y; y < o.y + o.height; y += 1.0f) {
      for (float x = o.x; x < o.x + o.width; x += 1.0f) {
        const Pixel p = PixelAt(px, x, y);
        count += p.r > 235 && p.g > 235 && p.b > 235 ? 1 : 0;
      }
    }
    return count;
  }
  template <class T>
  T* WithVariant(int32_t variant) {
    for (T* object : game_test::ObjectsOn<T>(*level)) {
      if (object->objectTemplate && object->objectTemplate->variant == variant) return object;
    }
    return nullptr;
  }
};

TEST_F(NorthLevelsPixels, AMendedBridgeLightsItsLanternsInTheNightOfTheLastStand) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(20, false));
  StepLevel(30);
  Game::Bridge* bridge = WithVariant<Game::Bridge>(3);  // 45 degrees, in the south-east
  ASSERT_NE(bridge, nullptr);
  const std::vector<uint32_t> broken = LevelFrame("north_level_20");
  bridge->repairProgress = 1.0f;
  bridge->FinishRepair({});
  StepLevel(150);  // the dust dies out, the lanterns come on over a second
  ASSERT_EQ(bridge->lightFade, 1.0f);
  const std::vector<uint32_t> lit = LevelFrame("north_level_20_lanterns");
  const auto brightness = [&](const std::vector<uint32_t>& px) {
    int32_t sum = 0;
    for (float y = bridge->y; y < bridge->y + bridge->height; y += 2.0f) {
      for (float x = bridge->x; x < bridge->x + bridge->width; x += 2.0f) {
        const Pixel p = PixelAt(px, x, y);
        sum += p.r + p.g + p.b;
      }
    }
    return sum;
  };
  EXPECT_GT(brightness(lit), brightness(broken) * 1.2) << "the lanterns' glow in the dark";
}

TEST_F(NorthLevelsPixels, AMendedStoneBridgeOfTheFrozenSpringShowsItsSnow) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(21, false));
  StepLevel(30);
  Game::Bridge* bridge = WithVariant<Game::Bridge>(203);  // 45 degrees, north-west of the spring
  ASSERT_NE(bridge, nullptr);
  const std::vector<uint32_t> broken = LevelFrame("north_level_21");
  bridge->repairProgress = 1.0f;
  bridge->FinishRepair({});
  StepLevel(2);
  const std::vector<uint32_t> mended = LevelFrame("north_level_21_mended");
  EXPECT_GT(Snowy(mended, *bridge), Snowy(broken, *bridge) + 150) << "the snow on the mended bridge";
}

TEST_F(NorthLevelsPixels, TheThawsBigPitRaisesDustWhileItIsFilled) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(22, false));
  StepLevel(30);
  Game::RoadPit* pit = WithVariant<Game::RoadPit>(0);
  ASSERT_NE(pit, nullptr);
  const std::vector<uint32_t> before = LevelFrame("north_level_22");
  pit->OnWorkStarted({});
  StepLevel(20);
  const std::vector<uint32_t> dusty = LevelFrame("north_level_22_pit_dust");
  int32_t changed = 0;
  for (float y = pit->y - 20.0f; y < pit->y + pit->height + 20.0f; y += 2.0f) {
    for (float x = pit->x - 20.0f; x < pit->x + pit->width + 20.0f; x += 2.0f) {
      changed += SamePixel(PixelAt(before, x, y), PixelAt(dusty, x, y)) ? 0 : 1;
    }
  }
  EXPECT_GT(changed, 40) << "the dust over the big pit";
}

TEST_F(NorthLevelsPixels, TheMarshsFallsPourOverTheirRocks) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(23, false));
  StepLevel(30);
  const std::vector<Game::DecorationObject*> falls = game_test::ObjectsOn<Game::DecorationObject>(*level);
  ASSERT_EQ(falls.size(), 2u);
  const std::vector<uint32_t> first = LevelFrame("north_level_23");
  StepLevel(7);
  const std::vector<uint32_t> later = LevelFrame("north_level_23_later");
  for (const Game::DecorationObject* fall : falls) {
    int32_t white = 0, moved = 0;
    for (float y = fall->y; y < fall->y + fall->height; y += 2.0f) {
      for (float x = std::max(fall->x, 0.0f); x < fall->x + fall->width; x += 2.0f) {
        const Pixel p = PixelAt(first, x, y);
        white += p.r > 200 && p.g > 220 && p.b > 220 ? 1 : 0;
        moved += SamePixel(p, PixelAt(later, x, y)) ? 0 : 1;
      }
    }
    EXPECT_GT(white, 30) << "the foam and the streaks";
    EXPECT_GT(moved, 10) << "the water runs";
  }
}

// Level 24: the storm's rain darkens the whole view, which lighter rain does not.
TEST_F(NorthLevelsPixels, TheFjordsStormDarkensTheView) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(24, false));
  StepLevel(120);
  Game::Rain* rain = First<Game::Rain>();
  ASSERT_NE(rain, nullptr);
  ASSERT_EQ(rain->storm, 1.0f);
  const std::vector<uint32_t> storm = LevelFrame("north_level_24");
  rain->intensity = 40.0f;  // lighter rain: the darkening clears within a second
  StepLevel(120);
  ASSERT_EQ(rain->storm, 0.0f);
  const std::vector<uint32_t> lighter = LevelFrame("north_level_24_lighter_rain");
  EXPECT_LT(PlayAreaBrightness(storm), PlayAreaBrightness(lighter) * 0.85);

  // The mirrored ferry of 150 degrees, mended: its stage and its boat are drawn mirrored where its
  // touch rectangle lies, the boat on the water by the stage's west end.
  Game::ShuttleStation* mirrored = WithVariant<Game::ShuttleStation>(2);
  ASSERT_NE(mirrored, nullptr);
  for (Game::ShuttleStation* ferry : game_test::ObjectsOn<Game::ShuttleStation>(*level)) ferry->OnRepaired({});
  StepLevel(60);
  const std::vector<uint32_t> mended = LevelFrame("north_level_24_ferries_mended");
  const Game::ObjectEditor& t = *mirrored->objectTemplate;
  int32_t changed = 0;
  for (float y = mirrored->y + t.TouchY; y < mirrored->y + t.TouchY + t.TouchHeight; y += 2.0f) {
    for (float x = mirrored->x + t.TouchX; x < mirrored->x + t.TouchX + t.TouchWidth; x += 2.0f) {
      changed += SamePixel(PixelAt(lighter, x, y), PixelAt(mended, x, y)) ? 0 : 1;
    }
  }
  EXPECT_GT(changed, 400) << "the mended stage where it takes the pointer";
}

// Level 23: the marsh's pontoons, laid to the end, lie over the water from shore to shore: the
// middle of every cell shows its raft, not the marsh's water.
TEST_F(NorthLevelsPixels, TheMarshsLaidPontoonsLieOverTheWaterFromShoreToShore) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(23, false));
  const std::vector<Game::Pontoon*> pontoons = game_test::ObjectsOn<Game::Pontoon>(*level);
  ASSERT_EQ(pontoons.size(), 5u);
  const std::vector<uint32_t> before = LevelFrame("north_level_23");
  for (Game::Pontoon* pontoon : pontoons) {
    for (int32_t stage = 0; stage < 3; ++stage) pontoon->OnWorkFinished(Handle<Game::Task>());
  }
  StepLevel(2);
  const std::vector<uint32_t> laid = LevelFrame("north_level_23_pontoons_laid");
  for (const Game::Pontoon* pontoon : pontoons) {
    for (int32_t i = 1; i <= 3; ++i) {
      const Point middle = game_test::DrawnMiddle(*pontoon->cellPicture, pontoon->CellPosition(i));
      const Pixel water = PixelAt(before, middle.x, middle.y), raft = PixelAt(laid, middle.x, middle.y);
      EXPECT_FALSE(SamePixel(water, raft)) << "pontoon " << pontoon->objectTemplate->variant << ", cell " << i;
      EXPECT_GT(raft.r, raft.b) << "wood, not water: pontoon " << pontoon->objectTemplate->variant << ", cell " << i;
    }
  }
}

// Level 25: the bear of the 120-degree cave comes out up the slope behind its trough, that of the
// 150-degree cave to the left of its own.
TEST_F(NorthLevelsPixels, TheBearsOfTheValleyComeOutOfTheirOwnCaves) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(25, false));
  StepLevel(30);
  Game::BearFeeder* up = WithVariant<Game::BearFeeder>(2);
  Game::BearFeeder* left = WithVariant<Game::BearFeeder>(3);
  ASSERT_TRUE(up && left);
  const std::vector<uint32_t> before = LevelFrame("north_level_25");
  up->WakeBear();
  left->WakeBear();
  StepLevel(120);  // the delay and the fade in
  const std::vector<uint32_t> out = LevelFrame("north_level_25_bears_out");
  const auto changed = [&](float x, float y, float w, float h) {
    int32_t n = 0;
    for (float j = y; j < y + h; j += 2.0f) {
      for (float i = x; i < x + w; i += 2.0f) n += SamePixel(PixelAt(before, i, j), PixelAt(out, i, j)) ? 0 : 1;
    }
    return n;
  };
  EXPECT_GT(changed(up->x, up->y - 90.0f, up->width, 60.0f), 100) << "the bear over its trough";
  EXPECT_GT(changed(left->x - 80.0f, left->y - 40.0f, 70.0f, 60.0f), 100) << "the bear left of its trough";
}

}  // namespace
