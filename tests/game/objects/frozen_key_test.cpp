// Game::FrozenKey on the sample's first level with its real job queue and workers, placed through
// the factory: three chops each paying its own row, the ice pictures cross-fading with the work,
// the work-speed bonus on the axe, and the one gate key that the third chop frees.
#include "game/objects/frozen_key.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/app/level_services.h"
#include "game/objects/treasure.h"
#include "presentation/quad_batcher.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ObjectKind;
using Game::ResourceKind;

class FrozenKeyTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    UseClass<Game::FrozenKey, Game::FrozenKeyEditor>();
    SetRow(ObjectKind::FrozenKey0, {.time = 1.0f, .stone = 1});
    SetRow(ObjectKind::FrozenKey1, {.time = 1.0f, .stone = 2});
    SetRow(ObjectKind::FrozenKey2, {.time = 1.0f, .stone = 4});
  }
  void TearDown() override {
    Game::LevelWorkSpeed = 1.0f;
    ObjectsLevel::TearDown();
  }
  Handle<Game::FrozenKey> Key() {
    auto& kind = MakeTemplate<Game::FrozenKeyEditor>({.enterPoints = {{32, 74, 0}}, .name = "Objects\\FrozenKey"});
    Handle<Game::FrozenKey> key = Place<Game::FrozenKey>(kind, 500, 400);
    EXPECT_TRUE(key);
    Tick();
    return key;
  }
  int32_t Keys() const { return static_cast<int32_t>(OnLevel<Game::TreasureKey>().size()); }
  // The alphas of the quads the key draws now, in order.
  std::vector<int> Alphas(Game::FrozenKey& key) {
    const size_t before = Draws().Quads().size();
    key.Draw(*g_quadBatcher);
    std::vector<int> alphas;
    for (size_t i = before; i < Draws().Quads().size(); ++i) alphas.push_back(Draws().Quads()[i].colour.a);
    return alphas;
  }
  // Orders a chop and runs it to its end; the seconds the axe worked, or -1 when it never ended.
  float Chop(Game::FrozenKey& key) {
    const int32_t chops = key.chops;
    key.OnPress({}, 0);
    EXPECT_EQ(key.workProgress, 0.0f) << "ordered";
    int32_t working = 0;
    const int32_t steps = TickUntil([&] {
      working += key.workProgress > 0.0f ? 1 : 0;
      return key.chops == chops + 1;
    });
    return steps < 0 ? -1.0f : static_cast<float>(working) * people_test::kStep;
  }
};

TEST_F(FrozenKeyTest, ThreeChopsEachPayingItsOwnRowFreeExactlyOneGateKey) {
  const Handle<Game::FrozenKey> key = Key();
  EXPECT_EQ(key->infoKey, "frozen key info");
  EXPECT_EQ(key->selectionMarker->big, 1);
  int32_t stone = Stock(ResourceKind::Stone);
  for (const int32_t cost : {1, 2, 4}) {
    SCOPED_TRACE(cost);
    EXPECT_EQ(Keys(), 0) << "no key before the third chop";
    ASSERT_EQ(key->acceptsInput, 1);
    key->OnPress({}, 0);
    EXPECT_EQ(Stock(ResourceKind::Stone), stone - cost);
    stone -= cost;
    key->OnPress({}, 0);
    EXPECT_EQ(Stock(ResourceKind::Stone), stone) << "a second press while it runs pays nothing";
    ASSERT_GT(TickUntil([&] { return key->workProgress < 0.0f; }), 0);
    EXPECT_EQ(key->infoKey, "frozen key info");
    Tick();
  }
  EXPECT_EQ(key->chops, 3);
  EXPECT_EQ(Keys(), 1);
  EXPECT_EQ(key->acceptsInput, 0);
  EXPECT_EQ(key->interactive, 0);
  EXPECT_TRUE(OnTheLevel(*key)) << "it stays on the screen";
  EXPECT_TRUE(Alphas(*key).empty()) << "invisible";
  key->OrderWork();
  Tick(120);
  EXPECT_EQ(Stock(ResourceKind::Stone), stone) << "a freed key orders nothing";
  EXPECT_EQ(Keys(), 1);
}

// After the first chop the ice still holds the key: the player is told, over the key as each chop
// ends and in its tooltip after, how many more chops it takes; once free there is nothing to tell.
TEST_F(FrozenKeyTest, AChopThatLeavesTheKeyInTheIceSaysHowManyMoreItTakes) {
  const Handle<Game::FrozenKey> key = Key();
  EXPECT_TRUE(key->HintNote().IsEmpty()) << "nothing to tell before the first chop";
  struct Case {
    const char* note;  // its text key; "" for none
  };
  for (const Case c : {Case{"frozen key chops left 2"}, Case{"frozen key chops left 1"}, Case{""}}) {
    SCOPED_TRACE(c.note);
    ASSERT_GT(Chop(*key), 0.0f);
    if (*c.note) {
      const WString told = Game::gGame->stringsInfo.GetText(c.note);
      EXPECT_EQ(key->HintNote(), told);
      ASSERT_TRUE(key->noteHint) << "told over the key as the chop ends";
      EXPECT_EQ(key->noteHint->Open, 1);
      EXPECT_EQ(key->noteHint->Rows[0][0]->Layout->Items.Count(), told.Length());
    } else {
      EXPECT_TRUE(key->HintNote().IsEmpty());
    }
    Tick(240);  // the hint's 3 s and its fade
    EXPECT_FALSE(key->noteHint) << "gone after its 3 s";
  }
  EXPECT_EQ(Keys(), 1);
}

TEST_F(FrozenKeyTest, TheNextIcePictureFadesInExactlyAsTheCurrentOneFadesOut) {
  const Handle<Game::FrozenKey> key = Key();
  struct Case {
    int32_t chops;
    float progress;
    std::vector<int> alphas;
  };
  const Case cases[] = {
      {0, 0.0f, {255}},      {0, 0.5f, {127, 127}}, {1, 0.5f, {127, 127}},
      {1, 0.25f, {191, 63}}, {2, 0.5f, {127}},      {2, 1.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chops << " at " << c.progress);
    key->chops = c.chops;
    key->stageProgress = c.progress;
    EXPECT_EQ(Alphas(*key), c.alphas);
  }
}

TEST_F(FrozenKeyTest, HalfwayThroughTheSecondChopBothPicturesDrawAtHalfAlpha) {
  const Handle<Game::FrozenKey> key = Key();
  ASSERT_GT(Chop(*key), 0.0f);
  Tick();
  key->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return key->stageProgress >= 0.5f; }), 0);
  EXPECT_LT(key->stageProgress, 0.52f);
  const std::vector<int> alphas = Alphas(*key);
  ASSERT_EQ(alphas.size(), 2u);
  EXPECT_EQ(alphas[0] + alphas[1], 254) << "trunc(f x 255) + trunc((1 - f) x 255)";
}

TEST_F(FrozenKeyTest, TheWorkSpeedBonusShortensEveryChop) {
  const Handle<Game::FrozenKey> key = Key();
  EXPECT_NEAR(Chop(*key), 1.0f, 0.05f);
  Tick();
  Game::LevelWorkSpeed = 2.0f;
  EXPECT_NEAR(Chop(*key), 0.5f, 0.05f) << "the row's second at twice the speed";
}

}  // namespace
