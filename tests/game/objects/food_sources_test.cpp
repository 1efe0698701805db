// Game::Bush, Game::Mushrooms and Game::Nest on the sample's first level, placed from the sample's
// templates: what each adds to the food source's cycle (tests/game/buildings/food_source_test.cpp):
// the bush's pictures and snow, the ground shadow of the bush and the nest and where it lives, the
// mushrooms on the bush's row, the nest's first eggs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/animation_object.h"
#include "game/app/game.h"
#include "game/objects/bush.h"
#include "game/objects/mushrooms.h"
#include "game/objects/nest.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/random.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ObjectKind;
using Game::ResourceKind;
using people_test::kStep;

class FoodSourcesTest : public objects_test::ObjectsLevel {};

TEST_F(FoodSourcesTest, ABushDrawsItsBerriesByItsFillAndItsSnowOverBothStates) {
  const struct Case {
    bool snow;
    float fullness;
    std::vector<int32_t> alphas;  // bare bush, berries, snow
  } cases[] = {
      {false, 1.0f, {255, 255}},
      {false, 0.25f, {255, 127}},
      {false, 0.0f, {255}},
      {true, 1.0f, {255, 255, 255}},
      {true, 0.0f, {255, 255}},
  };
  int32_t x = 300;
  for (const Case& c : cases) {
    Handle<Game::Bush> bush = PutSample<Game::Bush>("Objects\\bush", x, 500, c.snow);
    ASSERT_TRUE(bush);
    x += 80;
    bush->regrowTimer = 100.0f;
    bush->fullness = c.fullness;
    EXPECT_EQ(DrawnAlphas(*bush), c.alphas) << "snow " << c.snow << ", fill " << c.fullness;
  }
  EXPECT_TRUE(LogErrors().empty());
}

TEST_F(FoodSourcesTest, TheShadowStaysOnItsScreenTakesNoPointerAndIsNotBroughtBack) {
  for (const char* name : {"Objects\\bush", "Objects\\nest"}) {
    SCOPED_TRACE(name);
    Handle<Game::FoodSource> source = PutSample<Game::FoodSource>(name, 400, 400);
    ASSERT_TRUE(source);
    auto& shaded = dynamic_cast<Game::ShadedFoodSource&>(*source);
    const Handle<Game::GameObject> shadow(shaded.shadow);
    ASSERT_TRUE(shadow);
    EXPECT_GE(level->objects.IndexOf(shadow), 0) << "on the screen it was made for";
    EXPECT_EQ(shadow->layer, -2);
    EXPECT_EQ(shadow->acceptsInput, 0);
    EXPECT_EQ(shaded.shadowPlacement.X, 400);

    // Moved in the editor, the shadow follows.
    source->placement->X = 420;
    source->ApplyPlacement();
    EXPECT_EQ(shaded.shadowPlacement.X, 420);

    // A point of the shadow below the source's touch rectangle reaches the ground, never the shadow.
    const Point below{shadow->x + shadow->width * 0.5f, shadow->y + shadow->height - 1.0f};
    const Handle<Game::GameObject> hit = level->FindObjectAt(below);
    EXPECT_NE(hit.Get(), shadow.Get());

    level->RemoveObject(Handle<Game::GameObject>(source));
    Tick();
    EXPECT_LT(level->objects.IndexOf(shadow), 0) << "taken off with it";
    level->AddObject(Handle<Game::GameObject>(source));
    Tick();
    EXPECT_LT(level->objects.IndexOf(shadow), 0) << "joining again brings none";
  }
}

TEST_F(FoodSourcesTest, MushroomsAreGatheredAtOnceOnTheBushRowAndGrowBackInItsTime) {
  Game::ObjectInfo& bushRow = SetRow(ObjectKind::Bush, {.time = 0.5f, .foodProfit = 6});
  bushRow.timeUpdate = 4.0f;
  Handle<Game::Mushrooms> field = PutSample<Game::Mushrooms>("Objects\\mushrooms", 500, 420);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->objectInfo, &bushRow);
  EXPECT_EQ(field->infoKey, String("mushrooms info"));
  EXPECT_EQ(field->fullness, 1.0f);
  EXPECT_EQ(field->acceptsInput, 1) << "ready at the start";

  const int32_t food = Stock(ResourceKind::Food);
  field->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return field->fullness == 0.0f; }), 0);
  EXPECT_NEAR(field->regrowTimer, 4.0f, 2 * kStep) << "the bush's regrowth";
  ASSERT_GT(TickUntil([&] { return Stock(ResourceKind::Food) == food + 6; }), 0) << "carried home";
  const int32_t regrowth = TickUntil([&] { return field->fullness == 1.0f; });
  EXPECT_NEAR(regrowth * kStep, 4.0f, 0.5f);
}

TEST_F(FoodSourcesTest, ANestsFirstEggsComeHalfToOneAndAHalfRegrowthsInThenItIsPointedOut) {
  Game::ObjectInfo& nestRow = SetRow(ObjectKind::Nest, {.time = 0.5f, .foodProfit = 5});
  nestRow.timeUpdate = 4.0f;
  HandleTable::randomState = 4242;
  Handle<Game::Nest> nest = PutSample<Game::Nest>("Objects\\nest", 500, 420);
  ASSERT_TRUE(nest);
  EXPECT_EQ(nest->infoKey, String("nest info"));
  EXPECT_GE(nest->regrowTimer, 2.0f);
  EXPECT_LE(nest->regrowTimer, 6.0f);
  const float first = nest->regrowTimer;
  // The same seed gives the same first eggs.
  HandleTable::randomState = 4242;
  Handle<Game::Nest> again = PutSample<Game::Nest>("Objects\\nest", 600, 420);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->regrowTimer, first);

  Tick();
  EXPECT_EQ(nest->acceptsInput, 0) << "empty at first";
  const int32_t steps = TickUntil([&] { return nest->fullness == 1.0f; });
  EXPECT_NEAR(steps * kStep, first - 2 * kStep, 2 * kStep);
  EXPECT_GE(nest->pulse1, 0.0f) << "pointed out when the eggs are complete";
  Tick();
  EXPECT_EQ(nest->acceptsInput, 1);

  // A row without regrowth time: eggs at once, no endless wait.
  nestRow.timeUpdate = 0.0f;
  Handle<Game::Nest> quick = PutSample<Game::Nest>("Objects\\nest", 700, 420);
  EXPECT_EQ(quick->fullness, 1.0f);
  Tick();
  EXPECT_EQ(quick->acceptsInput, 1);
}

// A level whose data lacks the bush's berries: the loader leaves the bush out, with its line, and
// no shadow of it stays behind.
class BushWithoutItsBerries : public objects_test::ObjectsLevel {
 protected:
  game_test::SampleTree Tree() const override {
    return objects_test::SampleWithPlacements(objects_test::Placement("Objects\\bush", 520, 380))
        .File("data/images/foodsources.xml",
              game_test::WithoutAnimations("data/images/foodsources.xml", {"objects\\trees\\bush\\bush_berry"}));
  }
};

TEST_F(BushWithoutItsBerries, IsLeftOutWithItsLineAndLeavesNoShadow) {
  EXPECT_TRUE(OnLevel<Game::Bush>().empty());
  ASSERT_FALSE(LogErrors().empty());
  EXPECT_NE(LogErrors()[0].find("bush_berry"), std::string::npos) << LogErrors()[0];
  const SpriteAnimation* shadow = FindSpriteAnimation(String("data\\images\\objects\\trees\\bush\\shadow")).Get();
  ASSERT_NE(shadow, nullptr);
  for (Game::AnimationObject* object : OnLevel<Game::AnimationObject>()) {
    EXPECT_NE(object->animation ? object->animation->spriteAnimation.Get() : nullptr, shadow) << "a stray shadow";
  }
}

}  // namespace
