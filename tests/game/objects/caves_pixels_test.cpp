// The caves of sample level 17 as drawn: the roof over the closed room hides its sandy floor until
// the door opens, and then fades away; the sword key's snow melts once it is revealed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/objects/cave_door.h"
#include "game/objects/hidden_object.h"
#include "game/objects/hidden_sword_key.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class CavesPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(CavesPixels, TheOpenedDoorSinksAndTheRoofFadesFromTheRoom) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(17, false));
  StepLevel(2);
  const std::vector<uint32_t> closed = LevelFrame("caves_level_17_closed");

  const std::vector<Game::CaveDoor*> doors = game_test::ObjectsOn<Game::CaveDoor>(*level);
  const std::vector<Game::RoomTop*> roofs = game_test::ObjectsOn<Game::RoomTop>(*level);
  const std::vector<Game::HiddenPath*> paths = game_test::ObjectsOn<Game::HiddenPath>(*level);
  const std::vector<Game::HiddenSwordKey*> keys = game_test::ObjectsOn<Game::HiddenSwordKey>(*level);
  ASSERT_EQ(doors.size(), 1u);
  ASSERT_EQ(roofs.size(), 1u);
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_EQ(keys.size(), 1u);
  doors[0]->Open();
  paths[0]->Appear(1.0f);
  keys[0]->Reveal();
  StepLevel(130);  // 2.2 s
  const std::vector<uint32_t> open = LevelFrame("caves_level_17_open");

  const Game::RoomTop& roof = *roofs[0];
  const int x = static_cast<int>(roof.x + roof.width * 0.5f), y = static_cast<int>(roof.y + roof.height * 0.5f);
  const uint32_t covered = ArgbAt(closed, x, y);
  const uint32_t floor = ArgbAt(open, x, y);
  EXPECT_LT(Red(covered) + Green(covered), Red(floor) + Green(floor)) << "the dark roof, then the sandy floor";
}

}  // namespace
