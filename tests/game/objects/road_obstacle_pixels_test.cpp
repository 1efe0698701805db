// What a road obstacle draws, read back from the OpenGL device on the sample's data: four of them
// (the oak's trunk as their picture) on level -3's ground, standing, three quarters removed,
// covered (a pit under another obstacle) and removed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/level/level.h"
#include "game/objects/road_obstacle.h"
#include "game/templates/game_object_editor.h"
#include "presentation/animation_player.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class RoadObstaclePixels : public game_test::SampleGlLevel {};

TEST_F(RoadObstaclePixels, AStandingObstacleIsOpaqueAFadingOrCoveredOneHalfSeenARemovedOneGone) {
  if (IsSkipped()) return;
  LoadTemplates();
  {
    Handle<Game::Level> level = StartLevel(-3);
    Game::GameObjectEditor placements[4];
    std::vector<Handle<Game::RoadObstacle>> obstacles;
    for (int i = 0; i < 4; ++i) {
      placements[i].X = 300 + 150 * i;
      placements[i].Y = 450;
      Handle<Game::RoadObstacle> obstacle = Create<Game::RoadObstacle>();
      obstacle->picture = Game::Animation::MakeFromCString("data\\images\\objects\\trees\\tree_1\\trunk");
      obstacle->placement = &placements[i];
      obstacle->ApplyPlacement();
      level->AddObject(obstacle);
      obstacles.push_back(obstacle);
    }
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;
    for (const Handle<Game::RoadObstacle>& obstacle : obstacles) obstacle->hasBeenUpdated = 0;
    const std::vector<uint32_t> ground = Frame(level, "road_obstacle_ground");
    for (const Handle<Game::RoadObstacle>& obstacle : obstacles) obstacle->hasBeenUpdated = 1;
    obstacles[1]->fade = 0.75f;
    obstacles[2]->SetUncovered(false);
    obstacles[3]->fade = 1.0f;
    const std::vector<uint32_t> drawn = Frame(level, "road_obstacle_states");

    // The trunk's middle, 30 pixels above its foot: the second and third blend the first with the
    // ground at alpha 127.
    const auto at = [](const std::vector<uint32_t>& px, int i) { return ArgbAt(px, 300 + 150 * i, 420); };
    const uint32_t standing = at(drawn, 0);
    EXPECT_NE(standing, at(ground, 0)) << "the trunk covers the ground";
    for (int i : {1, 2}) {
      SCOPED_TRACE(i);
      const uint32_t g = at(ground, i), d = at(drawn, i);
      const auto blend = [](int trunk, int under) { return (trunk * 127 + under * 128) / 255; };
      EXPECT_NEAR(Red(d), blend(Red(standing), Red(g)), 3);
      EXPECT_NEAR(Green(d), blend(Green(standing), Green(g)), 3);
      EXPECT_NEAR(Blue(d), blend(Blue(standing), Blue(g)), 3);
    }
    EXPECT_EQ(at(drawn, 3), at(ground, 3)) << "a removed obstacle is invisible";
    game->currentScreen = nullptr;
    game->levelScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
}

}  // namespace
