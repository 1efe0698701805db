// People on the sample's first level through the OpenGL device, read back: a worker carrying, one
// aboard with the ferry's bag, a gain mark over them, one inside (not drawn), and the stock's
// numbers in the HUD. The frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/actors/human.h"
#include "game/actors/oriented_animation.h"
#include "game/effects/float_text.h"
#include "game/level/level.h"
#include "presentation/animation_player.h"
#include "presentation/resource_caches.h"
#include "tests/game/actors/first_level_screen.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using PeoplePixels = game_test::SampleGlGame;

TEST_F(PeoplePixels, AWorkerAboardShowsTheBagInsideNoneIsDrawnAndTheMarkIsGreen) {
  if (IsSkipped()) return;
  {
    game_test::FirstLevelScreen first(*game);
    const Handle<Game::Level>& level = first.level;
    first.MarkUpdated();
    const auto person = [&](float x, float y, bool outside, bool bag) {
      Handle<Game::Human> human = Create<Game::Human>();
      human->animations.Insert(String("carry"), Game::OrientedAnimation::CreateFromFolder("Data\\Images\\skarnd\\carry"));
      human->currentAnimation = *human->animations.Find(String("carry"));
      human->direction = 2;
      human->currentAnimation->Advance(2, 0.0f);
      human->x = x;
      human->y = y;
      human->outside = outside ? 1 : 0;
      human->bagShown = bag ? 1 : 0;
      human->hasBeenUpdated = 1;
      level->AddObject(human);
      return human;
    };
    person(400, 400, true, false);
    person(500, 400, true, true);
    person(600, 400, false, true);
    Handle<Game::FloatText> mark = Game::FloatText::CreateWithIcon(u"+3", Game::kFoodIconBig, Game::kFloatTextGreen);
    mark->ShowAt({420.0f, 330.0f});
    for (int i = 0; i < 25; ++i) mark->Update(0.017f);
    mark->hasBeenUpdated = 1;

    const std::vector<uint32_t> px = Frame(level, "people_on_the_first_level");
    // Frames stand on the worker's foot at (64, 96) from its position: the first worker's blue
    // tunic, the bag at the second one's right foot, nobody at the third.
    const uint32_t tunic = ArgbAt(px, 464, 474);
    EXPECT_GT(Blue(tunic), Red(tunic) + 60) << "the first worker's tunic";
    const uint32_t bag = ArgbAt(px, 573, 488);
    EXPECT_GT(Red(bag), 150) << "the sack's cloth";
    EXPECT_GT(Red(bag), Blue(bag) + 40);
    EXPECT_TRUE(Meadow(ArgbAt(px, 473, 488))) << "no bag beside the first";
    for (int y = 454; y < 500; y += 3) EXPECT_TRUE(Meadow(ArgbAt(px, 664, y))) << "inside is not drawn, y " << y;
    // The mark: green digits left of its centre.
    int green = 0;
    for (int y = static_cast<int>(mark->y); y < static_cast<int>(mark->y + mark->height); ++y) {
      for (int x = static_cast<int>(mark->x) - 20; x < static_cast<int>(mark->x + mark->width); ++x) {
        const uint32_t c = ArgbAt(px, x, y);
        if (Green(c) > 200 && Red(c) < 80 && Blue(c) < 80) ++green;
      }
    }
    EXPECT_GT(green, 20) << "the digits in full green";
    // The HUD's food count, "0" in black where its template puts it.
    int black = 0;
    for (int y = 15; y < 35; ++y) {
      for (int x = 138; x < 150; ++x) black += Red(ArgbAt(px, x, y)) < 40 && Green(ArgbAt(px, x, y)) < 40 ? 1 : 0;
    }
    EXPECT_GT(black, 10) << "the food count";
  }
}

}  // namespace
