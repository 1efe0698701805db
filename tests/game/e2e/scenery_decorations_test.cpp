// The scenery of the sample's hillside, level 16, end to end: the game run headless from its
// start-up into the level, its bushes, stones, grass, sheep, brook, hamlet, track, stoats, eagle's
// nest and druid gardener made by the loader; the brook drawn under the shadows and the shadows under what casts
// them; nothing of the scenery ever found under the pointer; and the animals' walks the same in
// two runs of a minute.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/characters/decoration_animal.h"
#include "game/characters/decoration_npc.h"
#include "game/characters/decoration_object.h"
#include "game/level/level.h"
#include "tests/game/harness/sample_level.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::DrawLog;

class SceneryDecorationsTest : public game_test::SampleLevelHarness {
 protected:
  // The index in the last frame's quads of the first one drawn over the object's corner; -1 if none.
  int32_t DrawnAt(const Game::GameObject& object) const {
    const std::vector<DrawLog::Quad>& quads = Draws().Quads();
    for (size_t i = 0; i < quads.size(); ++i) {
      if (std::fabs(quads[i].rect.x - object.x) < 1.5f && std::fabs(quads[i].rect.y - object.y) < 1.5f) {
        return static_cast<int32_t>(i);
      }
    }
    return -1;
  }
  // Where every walker stands now, in the order they joined the level.
  std::vector<float> WalkerPositions() const {
    std::vector<float> at;
    for (const Game::DecorationWalker* walker : On<Game::DecorationWalker>()) {
      at.push_back(walker->offset.x);
      at.push_back(walker->offset.y);
      at.push_back(static_cast<float>(walker->currentAnimation->flipX));
    }
    return at;
  }
};

TEST_F(SceneryDecorationsTest, TheHillsideLoadsItsSceneryDrawsItInLayerOrderAndNoneOfItIsEverUnderThePointer) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(16));
  const std::vector<Game::DecorationObject*> decorations = On<Game::DecorationObject>();
  EXPECT_EQ(decorations.size(), 17u)
      << "two bushes, two stones, two tufts, two sheep, a brook, and a hamlet's three cottages and its track of five";
  EXPECT_EQ(On<Game::DecorationWalker>().size(), 1u);
  EXPECT_EQ(On<Game::DecorationJumpingStoat>().size(), 1u);
  EXPECT_EQ(On<Game::DecorationEagleNest>().size(), 1u);
  EXPECT_EQ(On<Game::DecorationNPC>().size(), 1u);
  Step(60);

  const Game::DecorationObject* brook = nullptr;
  const Game::DecorationObject* bush = nullptr;
  for (const Game::DecorationObject* d : decorations) {
    if (d->layer == -9) brook = d;
    if (d->shadow && !bush) bush = d;
  }
  ASSERT_NE(brook, nullptr);
  ASSERT_NE(bush, nullptr);
  const int32_t brookAt = DrawnAt(*brook), shadowAt = DrawnAt(*bush->shadow), bushAt = DrawnAt(*bush);
  ASSERT_GE(brookAt, 0);
  ASSERT_GE(shadowAt, 0);
  ASSERT_GE(bushAt, 0);
  EXPECT_LT(brookAt, shadowAt) << "the brook lies under the shadows";
  EXPECT_LT(shadowAt, bushAt) << "a shadow under what casts it";

  // Every piece of scenery, and every point of its rectangle's middle, finds what lies under it.
  std::vector<const Game::GameObject*> scenery(decorations.begin(), decorations.end());
  for (const auto* a : On<Game::DecorationAnimal>()) scenery.push_back(a);
  for (const auto* f : On<Game::DecorationNPC>()) scenery.push_back(f);
  for (const Game::GameObject* s : scenery) {
    const Handle<Game::GameObject> found = level->FindObjectAt({s->x + s->width / 2, s->y + s->height / 2});
    EXPECT_NE(found.Get(), s);
    EXPECT_FALSE(found && (dynamic_cast<const Game::DecorationObject*>(found.Get()) ||
                           dynamic_cast<const Game::DecorationAnimal*>(found.Get()) ||
                           dynamic_cast<const Game::DecorationNPC*>(found.Get())));
  }
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(SceneryDecorationsTest, AMinuteOnTheHillsideWalksTheAnimalsTheSameWayTwice) {
  constexpr int kMinute = 60 * 1000 / static_cast<int>(kStepMs);
  ASSERT_NO_FATAL_FAILURE(BootLevel(16));
  const std::vector<float> start = WalkerPositions();
  Step(kMinute);
  const std::vector<float> first = WalkerPositions();
  EXPECT_NE(first, start) << "the stoat went somewhere";
  End();
  ASSERT_NO_FATAL_FAILURE(BootLevel(16));
  Step(kMinute);
  EXPECT_EQ(WalkerPositions(), first);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

}  // namespace
