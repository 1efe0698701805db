// The sample's scenery end to end, the game run headless from its start-up to the level: level -3's
// wreck bobbing in its pool, drawn with two pieces of its cargo under the boat and two over it; on
// winter level 4 the owls and bats that cross the snowfield every 20 s and leave it, and the two
// geysers drawn over their shadows, through which a press reaches the lot beside them. Nothing is
// logged as an error on the way. With the eruption's effect file cut short, the geysers erupt
// without it: one log line names the file, and the level is drawn as before. On the snowy levels
// 4, 6 and 13 a worker walking across the level leaves footprints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/actors/level_map.h"
#include "game/actors/task.h"
#include "game/actors/worker.h"
#include "game/app/game.h"
#include "game/buildings/house.h"
#include "game/effects/foot_print.h"
#include "game/level/level.h"
#include "game/objects/bird.h"
#include "game/objects/broken_boat.h"
#include "game/objects/geyser.h"
#include "presentation/map_grid.h"
#include "presentation/sprite_animation.h"
#include "tests/support/test_support.h"
#include "tests/game/harness/sample_level.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::DrawLog;

class SceneryLevelsTest : public game_test::SampleLevelHarness {
 protected:
  // The index in the last frame's quads of the first one drawn at the object's corner; -1 if none.
  int32_t DrawnAt(const Game::GameObject& object) const {
    const std::vector<DrawLog::Quad>& quads = Draws().Quads();
    for (size_t i = 0; i < quads.size(); ++i) {
      if (quads[i].rect.x == object.x && quads[i].rect.y == object.y) return static_cast<int32_t>(i);
    }
    return -1;
  }
};

TEST_F(SceneryLevelsTest, LevelMinusThreesWreckLiesInItsPoolWithTwoPiecesOfCargoUnderTheBoatAndTwoOverIt) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(-3));
  const std::vector<Game::BrokenBoat*> wrecks = On<Game::BrokenBoat>();
  ASSERT_EQ(wrecks.size(), 1u);
  const Game::BrokenBoat& wreck = *wrecks[0];
  const GridCellPos cell = MapGrid::PointToCell(
      {static_cast<int32_t>(wreck.placement->X), static_cast<int32_t>(wreck.placement->Y)});
  EXPECT_EQ(level->levelMap->grid->CellAt(cell.column, cell.row).kind, 0) << "in the water of the map";
  Step(60);
  // The five pieces one after another, told apart by their sizes.
  const Game::Animation* order[] = {wreck.cargo[0].Get(), wreck.cargo[1].Get(), wreck.boat.Get(),
                                    wreck.cargo[2].Get(), wreck.cargo[3].Get()};
  const std::vector<DrawLog::Quad>& quads = Draws().Quads();
  size_t first = quads.size();
  for (size_t i = 0; i < quads.size(); ++i) {
    if (quads[i].image.find("wreck") != std::string::npos) {
      first = i;
      break;
    }
  }
  ASSERT_LE(first + 5, quads.size()) << "the wreck is drawn";
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const SpritePiece& piece = order[i]->spriteAnimation->frames[0][0];
    EXPECT_EQ(quads[first + i].rect.width, piece.width);
    EXPECT_EQ(quads[first + i].rect.height, piece.height);
  }
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(SceneryLevelsTest, WinterLevelFoursBirdsCrossEveryTwentySecondsAndItsGeysersStandOverShadowsThatLetPressesThrough) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(4));
  // The geysers, each drawn after its shadow.
  const std::vector<Game::Geyser*> geysers = On<Game::Geyser>();
  ASSERT_EQ(geysers.size(), 2u);
  Step();
  for (const Game::Geyser* geyser : geysers) {
    ASSERT_TRUE(geyser->shadow);
    const int32_t shadowAt = DrawnAt(*geyser->shadow), geyserAt = DrawnAt(*geyser);
    EXPECT_GE(shadowAt, 0);
    EXPECT_GT(geyserAt, shadowAt) << "the shadow under the geyser";
  }
  // The small geyser, moved so that its shadow lies over the middle of the house: a press there
  // still reaches the house, as it did before, and as it does with the geyser gone.
  Game::Geyser& small = *(geysers[0]->period == 8.0f ? geysers[0] : geysers[1]);
  const Handle<Game::GameObject> geyser = Handle<Game::GameObject>::FromIndexCounted(small.selfIndex);
  const std::vector<Game::House*> houses = On<Game::House>();
  ASSERT_EQ(houses.size(), 1u);
  const Game::House& house = *houses[0];
  const Point press{house.x + house.width * 0.5f, house.y + house.height * 0.5f};
  ASSERT_EQ(level->FindObjectAt(press).Get(), static_cast<const Game::GameObject*>(&house));
  const Game::AnimationObject& shadow = *small.shadow;
  small.placement->X += static_cast<int32_t>(press.x - (shadow.x + shadow.width * 0.5f));
  small.placement->Y += static_cast<int32_t>(press.y - (shadow.y + shadow.height * 0.5f));
  small.ApplyPlacement();
  ASSERT_GT(press.x, shadow.x) << "the shadow follows the geyser";
  ASSERT_LT(press.x, shadow.x + shadow.width);
  ASSERT_GT(press.y, shadow.y);
  ASSERT_LT(press.y, shadow.y + shadow.height);
  EXPECT_EQ(level->FindObjectAt(press).Get(), static_cast<const Game::GameObject*>(&house));
  level->RemoveObject(geyser);
  ASSERT_EQ(On<Game::Geyser>().size(), 1u);
  EXPECT_EQ(level->FindObjectAt(press).Get(), static_cast<const Game::GameObject*>(&house));
  level->AddObject(geyser);

  // The first pair of birds at 20 s of play, gone before the next.
  ASSERT_TRUE(On<Game::Bird>().empty());
  ASSERT_TRUE(RunUntil([&] { return !On<Game::Bird>().empty(); }, 1250, "the first birds"));
  EXPECT_EQ(On<Game::Bird>().size(), 2u);
  Step();
  bool drawn = false;
  for (const DrawLog::Quad& q : Draws().Quads()) drawn = drawn || q.image.find("birds") != std::string::npos;
  EXPECT_TRUE(drawn) << "the birds on the screen";
  EXPECT_TRUE(RunUntil([&] { return On<Game::Bird>().empty(); }, 1150, "the birds across and gone"));
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(SceneryLevelsTest, AnEruptionFileCutShortIsToldOnceAndTheGeysersAndTheLevelAreDrawnAsBefore) {
  const char* kFile = "data\\particles\\geyser_eruption.pyro";
  const std::string whole = testing_support::ReadFile(testing_support::SampleDir() / "data/particles/geyser_eruption.pyro");
  ASSERT_FALSE(whole.empty());
  ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample().File(kFile, whole.substr(0, whole.size() / 2)),
                               game_test::BootTo::Level(4)));
  level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
  ASSERT_NE(level, nullptr);
  const std::vector<Game::Geyser*> geysers = On<Game::Geyser>();
  ASSERT_EQ(geysers.size(), 2u);
  for (int round = 0; round < 3; ++round) {  // each geyser erupts three times
    for (Game::Geyser* geyser : geysers) geyser->eruptionClock = geyser->period;
    Step(30);
  }
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> lines = LogLines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("geyser_eruption") != std::string::npos; }),
            1);
  for (const Game::Geyser* geyser : geysers) {
    EXPECT_GE(DrawnAt(*geyser), 0) << "the geyser's picture";
    EXPECT_TRUE(geyser->eruption->items.Count() <= 1) << "erupting without particles, dropped at once";
  }
  bool ground = false;
  for (const DrawLog::Quad& q : Draws().Quads()) ground = ground || q.image.find("level_04") != std::string::npos;
  EXPECT_TRUE(ground) << "the level's ground";
}

TEST_F(SceneryLevelsTest, OnTheSnowyLevelsAWorkerWalkingAcrossLeavesFootprints) {
  for (const int32_t number : {4, 6, 13}) {
    SCOPED_TRACE(number);
    ASSERT_NO_FATAL_FAILURE(BootLevel(number));
    // A free worker sent to the reachable object farthest from the main building.
    size_t most = 0;
    {
      Game::MapObject* far = nullptr;
      float farthest = 0.0f;
      for (Game::MapObject* object : On<Game::MapObject>()) {
        const float d = std::abs(object->x - 200.0f) + std::abs(object->y - 300.0f);
        if (object->reachable && !object->objectTemplate->enterPoints.IsEmpty() && d > farthest) {
          far = object;
          farthest = d;
        }
      }
      ASSERT_NE(far, nullptr);
      const Handle<Game::MapObject> target = Handle<Game::MapObject>::FromIndexCounted(far->selfIndex);
      Array<Handle<Game::Human>> picked;
      level->PickFreeWorkers(1, picked, target);
      ASSERT_EQ(picked.Count(), 1);
      const Handle<Game::ActiveObject> owner = Handle<Game::ActiveObject>::FromIndexCounted(picked[0]->selfIndex);
      Handle<Game::Task> walk = Game::MakeStepTask(owner);
      walk->steps.Append(Game::MakeTargetTask(owner, target));
      picked[0]->StartTask(walk, 0.0f);
    }  // the handles go before the game does
    for (int32_t frame = 0; frame < 600 && most < 4; ++frame) {
      Step();
      most = std::max(most, On<Game::FootPrint>().size());
    }
    EXPECT_GE(most, 4u) << "prints on the snow";
    EXPECT_THAT(LogErrors(), testing::IsEmpty());
    End();
  }
}

}  // namespace
