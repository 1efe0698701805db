// Game::SnowMan on the sample's first level with its real job queue and workers, placed through
// the factory: its three works from the heap to the finished figure, each paying its own row, the
// goal counted once, a withdrawn stage, the next stage fading in with the work, and its two random
// looks drawn from the game's generator.
#include "game/objects/snow_man.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/goal_kind.h"
#include "game/level/goal_item.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/handle_table.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ObjectKind;
using Game::ResourceKind;

// Takes a snowman through its stages by clicking, waiting and clicking again, and compares stock,
// info text and goal after each. Snowman places one and runs a first step, while Drawn collects
// just the quads of a single draw call. The drawing test sets stageFraction by hand and draws
// without stepping the level. The last test seeds the shared generator right before placing,
// because the looks are drawn while the snowman is made.
class SnowManTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // The costs 1, 2 and 4 all differ, so the wood taken tells which row was paid.
    SetRow(ObjectKind::Snowman0, {.time = 0.3f, .wood = 1});
    SetRow(ObjectKind::Snowman1, {.time = 0.3f, .wood = 2});
    SetRow(ObjectKind::Snowman2, {.time = 0.3f, .wood = 4});
    built = Goal(Game::GoalKind::BuildSnowman, 1);
    // The template is made once and used for each snowman of a test, so only the placed objects
    // differ.
    kind = &MakeTemplate<Game::SnowManEditor>({.enterPoints = {{-10, 40, 2}}, .name = "Objects\\snowman"});
  }
  void TearDown() override {
    // The goal handle is let go before the base class takes down the level.
    built = nullptr;
    ObjectsLevel::TearDown();
  }
  Handle<Game::SnowMan> Snowman() {
    Handle<Game::SnowMan> made = Place<Game::SnowMan>(*kind, 500, 420);
    EXPECT_TRUE(made);
    Tick();
    return made;
  }
  // The quads the snowman draws now.
  std::vector<game_test::DrawLog::Quad> Drawn(Game::SnowMan& snowman) {
    // The position is kept as a count, not as an iterator, because drawing adds to the log and may
    // move its storage. The quads after it are returned as a copy.
    const size_t before = Draws().Quads().size();
    snowman.Draw(*g_quadBatcher);
    const std::vector<game_test::DrawLog::Quad>& quads = Draws().Quads();
    return {quads.begin() + static_cast<std::ptrdiff_t>(before), quads.end()};
  }

  Game::ObjectEditor* kind = nullptr;
  Handle<Game::GoalItem> built;
};

TEST_F(SnowManTest, ThreeWorksEachPayingTheirOwnRowBuildItAndCountTheGoalOnce) {
  const Handle<Game::SnowMan> snowman = Snowman();
  // Indexed by stage. The last key repeats the one before it, because the finished snowman keeps
  // the text of its last work.
  const char* const keys[] = {"snowman0 info", "snowman1 info", "snowman2 info", "snowman2 info"};
  int32_t wood = Stock(ResourceKind::Wood);
  for (int32_t stage = 0; stage < Game::SnowMan::kFinished; ++stage) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(snowman->infoKey, keys[stage]);
    ASSERT_EQ(snowman->acceptsInput, 1);
    // Read before the click, since objectInfo changes to the next row as the stage goes up.
    const int32_t cost = snowman->objectInfo->woodCost;
    EXPECT_EQ(cost, 1 << stage);
    snowman->OnPress({}, 0);
    ASSERT_EQ(snowman->workProgress, 0.0f);
    EXPECT_EQ(Stock(ResourceKind::Wood), wood - cost);
    // The expected stock is carried along from stage to stage: starting at W it is W - 1, then W -
    // 3, then W - 7.
    wood -= cost;
    ASSERT_GT(TickUntil([&] { return snowman->stage == stage + 1; }), 0);
    EXPECT_EQ(built->Progress(), stage + 1 == Game::SnowMan::kFinished ? 1 : 0);
    Tick();
  }
  EXPECT_EQ(snowman->infoKey, keys[3]);
  EXPECT_EQ(snowman->acceptsInput, 0);
  EXPECT_FALSE(snowman->goalItem);
  // Called directly, past the click that acceptsInput already refuses, so OrderWork itself must
  // turn down a finished snowman.
  snowman->OrderWork();
  Tick(60);
  EXPECT_EQ(snowman->stage, Game::SnowMan::kFinished);
  EXPECT_EQ(Stock(ResourceKind::Wood), wood) << "a finished snowman orders nothing";
  EXPECT_EQ(built->Progress(), 1);
}

TEST_F(SnowManTest, AWithdrawnStageKeepsTheStageAndRefunds) {
  const Handle<Game::SnowMan> snowman = Snowman();
  snowman->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return snowman->stage == 1; }), 0);
  Tick();
  const int32_t wood = Stock(ResourceKind::Wood);
  snowman->OnPress({}, 0);
  ASSERT_EQ(Stock(ResourceKind::Wood), wood - 2);
  // The second argument of -1 withdraws the order that 0 placed, and the 2 wood of the second row
  // come back.
  snowman->OnPress({}, -1);
  Tick(60);
  EXPECT_EQ(snowman->stage, 1);
  EXPECT_EQ(snowman->infoKey, "snowman1 info");
  EXPECT_EQ(Stock(ResourceKind::Wood), wood);
  EXPECT_EQ(snowman->acceptsInput, 1);
}

TEST_F(SnowManTest, TheNextStageFadesInWithTheWorksFractionClampedToAByte) {
  const Handle<Game::SnowMan> snowman = Snowman();
  struct Case {
    float fraction;
    uint8_t alpha;
  };
  // The alpha is the fraction times 255, held within 0 and 255: 0.4 gives 102, -1 would give -255
  // and becomes 0, and 1.5 would give 382.5 and becomes 255.
  for (const Case c : {Case{0.4f, 102}, Case{0.0f, 0}, Case{-1.0f, 0}, Case{1.5f, 255}}) {
    SCOPED_TRACE(c.fraction);
    snowman->stageFraction = c.fraction;
    const std::vector<game_test::DrawLog::Quad> quads = Drawn(*snowman);
    ASSERT_EQ(quads.size(), c.alpha == 0 ? 1u : 2u) << "a clear quad is not drawn at all";
    // The first quad is the present stage, which stays fully opaque while the next one fades in
    // over it.
    EXPECT_EQ(quads[0].colour.a, 255);
    if (c.alpha != 0) {
      EXPECT_EQ(quads[1].colour.a, c.alpha);
    }
  }
  // stageFraction is still 1.5 from the last case, so the single quad shows that nothing is drawn
  // over the finished stage whatever the fraction.
  snowman->stage = Game::SnowMan::kFinished;
  EXPECT_EQ(Drawn(*snowman).size(), 1u) << "the finished snowman alone";
}

TEST_F(SnowManTest, ItsTwoLooksAreDrawnFromTheGeneratorFirstThenLast) {
  // What RandomInt(0, 2) gives from a state: x = x * 214013 + 2531011, (x ^ (x >> 15)) mod 3.
  const auto digits = [](uint32_t x) {
    std::vector<int32_t> out;
    for (int i = 0; i < 2; ++i) {
      // Unsigned arithmetic wraps at 32 bits, as the generator needs. From state 1, x becomes
      // 2745024, and 2745024 ^ 83 is 2744979, which leaves 0; the next state leaves 1, so seed 1
      // gives the looks 0 and 1.
      x = x * 214013u + 2531011u;
      out.push_back(static_cast<int32_t>((x ^ (x >> 15)) % 3u));
    }
    return out;
  };
  std::vector<std::vector<int32_t>> looks;
  for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    // Set directly before Place, because any other draw in between would shift both looks.
    HandleTable::randomState = seed;
    const Handle<Game::SnowMan> snowman = Place<Game::SnowMan>(*kind, 500, 420);
    ASSERT_TRUE(snowman);
    const std::vector<int32_t> expected = digits(seed);
    EXPECT_EQ(snowman->firstLook, expected[0]);
    EXPECT_EQ(snowman->lastLook, expected[1]);
    const String folder(Game::SnowMan::kPictures);
    EXPECT_EQ(snowman->stagePictures[0]->spriteAnimation.Get(),
              FindSpriteAnimation(folder + "snowman_0_" + String::FromInt(expected[0])).Get());
    EXPECT_EQ(snowman->stagePictures[3]->spriteAnimation.Get(),
              FindSpriteAnimation(folder + "snowman_3_" + String::FromInt(expected[1])).Get());
    looks.push_back({snowman->firstLook, snowman->lastLook});
    // Frees the spot for the next seed's snowman, which is placed at the same point.
    level->RemoveObject(snowman);
  }
  // Seeds 1 and 6 share the first look 0 and differ in the last, 1 against 2.
  EXPECT_NE(looks.front(), looks.back()) << "seeded differently, they may look different";
}

}  // namespace
