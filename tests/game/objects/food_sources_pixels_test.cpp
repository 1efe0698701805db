// What a berry bush draws, read back from the OpenGL device on the sample's data: its shadow on the
// ground, the bare bush, the berries on it when it is full and the snow over it on a snowy
// placement.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/level/level.h"
#include "game/objects/bush.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class FoodSourcesPixels : public game_test::SampleGlLevel {
 protected:
  // The pixels of the bush's 64 x 56 frame at (x, y) that pass the test.
  template <class Test>
  static int Count(const std::vector<uint32_t>& px, int x, int y, Test test) {
    int n = 0;
    for (int j = y; j < y + 56; ++j) {
      for (int i = x; i < x + 64; ++i) n += test(PixelAt(px, static_cast<float>(i), static_cast<float>(j))) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(FoodSourcesPixels, TheBushShowsItsBerriesOnlyWhenFullAndItsSnowOnASnowyPlacement) {
  if (IsSkipped()) return;
  LoadTemplates();
  {
    Handle<Game::Level> level = StartLevel(1);
    Game::GameObjectEditor placement;
    placement.X = 260;
    placement.Y = 610;
    Handle<Game::Bush> bush = Create<Game::Bush>(Handle<Game::GameScreen>(level));
    bush->objectTemplate = Game::GetOrCreateEditor<Game::BushEditor>("Objects\\bush");
    bush->placement = &placement;
    bush->ApplyPlacement();
    level->AddObject(bush);
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;

    const auto berry = [](Pixel p) { return p.r > 150 && p.g < 90 && p.b < 110; };
    const auto snow = [](Pixel p) { return p.r > 225 && p.g > 225 && p.b > 235; };
    const std::vector<uint32_t> full = Frame(level, "bush_full");
    EXPECT_GT(Count(full, 260, 610, berry), 120) << "red berries on the bush";
    EXPECT_LT(Count(full, 260, 610, snow), 20);

    bush->fullness = 0.0f;
    const std::vector<uint32_t> empty = Frame(level, "bush_empty");
    EXPECT_LT(Count(empty, 260, 610, berry), 10) << "picked bare";

    placement.snow = true;
    const std::vector<uint32_t> snowy = Frame(level, "bush_snowy");
    EXPECT_GT(Count(snowy, 260, 610, snow), 200) << "snow over the bare bush";
    EndLevel();
  }
  Game::gEditorRegistry = nullptr;
}

}  // namespace
