// The production buildings and the level's goals: which building a pressed goal points out, and what
// the sawmills and stone pits count, earn and play when they are completed and demolished.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/app/expirience_manager.h"
#include "game/app/goal_kind.h"
#include "game/buildings/food_factory.h"
#include "game/buildings/stone_factory.h"
#include "game/buildings/wood_factory.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "tests/game/buildings/mills_level.h"

namespace {

using Game::GoalKind;

// Checks how production buildings and the level's goals find each other. A pressed goal has to
// make just the buildings of its class and state pulse, and a building that is completed or
// demolished has to count its goal, award experience under its key and, on completion, play its
// sound. The buildings come ready made from the shared mills level, and the tests call their
// completion and demolition callbacks directly, so no workers or jobs take part.
class ProductionGoalsTest : public mills_test::MillsLevel {
 protected:
  // Makes `kind` a goal of the level being played, with a target of 5.
  void Target(GoalKind kind) {
    // This Target hides the base's Target(x, y), which makes an object to walk to. With 5 to
    // reach, a single count never completes the goal.
    Game::gGame->levelsInfo.levels.At(level->levelIndex).goals.At(static_cast<int32_t>(kind)).target = 5;
  }
  // The item is dereferenced at once, so the panel must have one for that kind.
  static Game::GoalItem& Goal(GoalKind kind) { return *Game::GoalsPanel::OfLevel()->GoalOfKind(kind); }
  // The six production buildings, standing or broken, in the order of their goals.
  std::vector<Handle<Game::Factory>> Six(bool broken) {
    // The order matters: the index of a building here is also the offset of its goal from the
    // first goal of its group.
    std::vector<Handle<Game::Factory>> six = {
        Standing<Game::FoodFactory>(100, 100),  Standing<Game::WoodFactory>(300, 100),
        Standing<Game::StoneFactory>(500, 100), Standing<Game::FoodFactory2>(100, 300),
        Standing<Game::WoodFactory2>(300, 300), Standing<Game::StoneFactory2>(500, 300)};
    for (const Handle<Game::Factory>& building : six) building->broken = broken ? 1 : 0;
    return six;
  }
};

TEST_F(ProductionGoalsTest, APressedGoalPointsOutTheBrokenOrStandingBuildingOfItsClass) {
  // Both sets stand on the same six places, so a goal can tell the buildings apart only by class
  // and state, not by position.
  const std::vector<Handle<Game::Factory>> broken = Six(true), standing = Six(false);
  struct Case {
    int32_t first;
    const std::vector<Handle<Game::Factory>>* buildings;
    const std::vector<Handle<Game::Factory>>* others;
  };
  // Goals 19 to 24 are for the broken buildings and 31 to 36 for the standing ones. For example 31
  // + 2 = 33 must point out standing[2], the stone pit.
  for (const Case& c : {Case{19, &broken, &standing}, Case{31, &standing, &broken}}) {
    for (int32_t i = 0; i < 6; ++i) {
      SCOPED_TRACE(c.first + i);
      for (const auto* all : {c.buildings, c.others}) {
        // All twelve are cleared before each goal, or the pulse started by the previous one would
        // be taken for this one's.
        for (const Handle<Game::Factory>& b : *all) b->pulse1Rising = 0;
      }
      Goal(static_cast<GoalKind>(c.first + i)).PointOutTargets();
      for (int32_t j = 0; j < 6; ++j) {
        EXPECT_EQ((*c.buildings)[j]->pulse1Rising, i == j ? 1 : 0) << "building " << j;
        EXPECT_EQ((*c.others)[j]->pulse1Rising, 0) << "the other state's building " << j;
      }
    }
  }
}

TEST_F(ProductionGoalsTest, CompletedAndDemolishedTheyCountTheirGoalsEarnTheirKeysAndPlayTheirSounds) {
  struct Case {
    std::function<Handle<Game::Factory>()> make;
    GoalKind built, destroyed;
    const char* buildKey;
    const char* demolishKey;
    const char* sound;
  };
  // Each case holds a function and not a building, so that its building is made only after its
  // goals have their targets.
  const Case cases[] = {
      {[&] { return Handle<Game::Factory>(Standing<Game::WoodFactory>(300, 100)); }, GoalKind::BuildWoodFactory1,
       GoalKind::DestroyWoodFactory1, "action_build_lumbermill", "action_demolish_lumbermill", "woodfactory_finish"},
      {[&] { return Handle<Game::Factory>(Standing<Game::WoodFactory2>(300, 100)); }, GoalKind::BuildWoodFactory2,
       GoalKind::DestroyWoodFactory2, "action_build_improved_lumbermill", "action_demolish_improved_lumbermill",
       "woodfactory_finish"},
      {[&] { return Handle<Game::Factory>(Standing<Game::StoneFactory>(300, 100)); }, GoalKind::BuildStoneFactory1,
       GoalKind::DestroyStoneFactory1, "action_build_stonepit", "action_demolish_stonepit", "work_finish"},
      {[&] { return Handle<Game::Factory>(Standing<Game::StoneFactory2>(300, 100)); }, GoalKind::BuildStoneFactory2,
       GoalKind::DestroyStoneFactory2, "action_build_improved_stonepit", "action_demolish_improved_stonepit",
       "mine_finish"},
  };
  Game::ExpirienceManager& experience = *Game::gGame->experience;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buildKey);
    Target(c.built);
    Target(c.destroyed);
    const Handle<Game::Factory> building = c.make();
    // Both counters run on through the cases, and the two sawmills share one sound, so each case
    // measures from its own starting values.
    const int32_t total = experience.total, sounds = Plays(c.sound);
    building->OnBuilt();
    EXPECT_EQ(Goal(c.built).Progress(), 1);
    EXPECT_EQ(experience.total - total, experience.PointsOf(c.buildKey));
    // Without this, a key that is worth nothing would let the comparison above pass as 0 == 0.
    EXPECT_GT(experience.PointsOf(c.buildKey), 0);
    EXPECT_EQ(Plays(c.sound), sounds + 1);
    building->OnDemolished();
    EXPECT_EQ(Goal(c.destroyed).Progress(), 1);
    // The starting total is not read again after completion, so the difference holds both awards.
    EXPECT_EQ(experience.total - total, experience.PointsOf(c.buildKey) + experience.PointsOf(c.demolishKey));
  }
}

TEST_F(ProductionGoalsTest, ASheetWithoutTheSawmillsBuildKeysAwardsTheFarmsAsBefore) {
  Game::ExpirienceManager& experience = *Game::gGame->experience;
  for (const char* key : {"action_build_lumbermill", "action_build_improved_lumbermill"}) {
    // The keys are taken out of the loaded table, which leaves the game as it would be with a
    // sheet that lacks them.
    experience.points.RemoveAt(experience.points.IndexOf(key));
  }
  for (const Handle<Game::Factory>& mill :
       {Handle<Game::Factory>(Standing<Game::WoodFactory>(300, 100)),
        Handle<Game::Factory>(Standing<Game::WoodFactory2>(300, 300))}) {
    const int32_t total = experience.total;
    mill->OnBuilt();
    // Both sawmills, the improved one too, fall back on the plain farm's key when their own is
    // absent.
    EXPECT_EQ(experience.total - total, experience.PointsOf("action_build_farm"));
  }
}

}  // namespace
