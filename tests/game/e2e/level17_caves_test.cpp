// Level 17, the caves, end to end: the sample runs headless from the game's own start-up through
// the screen change to level 17 on the fake clock at 17 ms steps, from a profile that has it open.
// It loads without an error line and holds its door and roof, six entrances, a hidden road, the
// sword key and the air totem; a click inside an entrance's touch rectangle sends a worker who goes
// into the cave and comes out again; the druid lights the totem, which reveals the road and the
// key and opens the door, and the pointer then passes through the room's roof to what lies in it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/worker.h"
#include "game/app/game.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/level/level.h"
#include "game/objects/cave_door.h"
#include "game/objects/cave_entrance.h"
#include "game/objects/hidden_object.h"
#include "game/objects/hidden_sword_key.h"
#include "game/objects/totem.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

// One normal-mode profile, current, with level 17 open.
const std::string kFixturePlayers =
    "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\">"
    "<normalstats expirience=\"0\" level_rating_0=\"3\" level_rating_" +
    std::to_string(Game::LevelSlotForLevel(17)) + "=\"0\"/></player></players>";

// Something in the room that takes the pointer.
class RoomThing final : public Game::GameObject {
 public:
  RoomThing() { acceptsInput = 1; }
};

class Level17CavesTest : public game_test::GameHarness {};

TEST_F(Level17CavesTest, AnEntranceSendsAWorkerIntoTheCaveAndTheOpenedDoorLetsThePointerIntoTheRoom) {
  PutUserFile(Game::kPlayersFileName, kFixturePlayers);
  Boot(SampleKit::FullSample(), game_test::BootTo::Level(17));
  ASSERT_FALSE(HasFatalFailure());
  auto* level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->levelNumber, 17);
  const std::vector<Game::CaveEntrance*> entrances = game_test::ObjectsOn<Game::CaveEntrance>(*level);
  const std::vector<Game::CaveDoor*> doors = game_test::ObjectsOn<Game::CaveDoor>(*level);
  const std::vector<Game::RoomTop*> roofs = game_test::ObjectsOn<Game::RoomTop>(*level);
  ASSERT_EQ(entrances.size(), 6u);
  ASSERT_EQ(doors.size(), 1u);
  ASSERT_EQ(roofs.size(), 1u);
  const std::vector<Game::HiddenPath*> roads = game_test::ObjectsOn<Game::HiddenPath>(*level);
  const std::vector<Game::HiddenSwordKey*> keys = game_test::ObjectsOn<Game::HiddenSwordKey>(*level);
  const std::vector<Game::Totem*> totems = game_test::ObjectsOn<Game::Totem>(*level);
  ASSERT_EQ(roads.size(), 1u);
  ASSERT_EQ(keys.size(), 1u);
  ASSERT_EQ(totems.size(), 1u);
  Step(2);
  int32_t rings = 0;
  for (const Game::CaveEntrance* entrance : entrances) rings += entrance->holdsRing;
  EXPECT_EQ(rings, 1);

  // A click inside the first entrance's touch rectangle.
  Game::CaveEntrance& entrance = *entrances[0];
  ASSERT_EQ(entrance.acceptsInput, 1) << "the ring's goal is open from the start";
  const int x = static_cast<int>(entrance.x + 10.0f), y = static_cast<int>(entrance.y + 10.0f);
  Move(x, y);
  Click(x, y);
  ASSERT_EQ(level->workerTasks->queue.Count() + level->workerTasks->inProgress.Count(), 1);
  Game::Worker* searcher = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (Game::Worker* worker : game_test::ObjectsOn<Game::Worker>(*level)) {
          if (worker->outside == 0 && entrance.workProgress > 0.0f) searcher = worker;
        }
        return searcher != nullptr;
      },
      2000, "a worker went into the cave"));
  ASSERT_TRUE(RunUntil([&] { return entrance.searched != 0; }, 600, "the search ended"));
  EXPECT_EQ(searcher->outside, 1) << "out of the cave again";

  // The druid lights the totem: the road shows, the key is revealed and the door opens; the
  // pointer reaches the room 1.75 s later.
  Game::Totem& totem = *totems[0];
  const int tx = static_cast<int>(totem.x + totem.width * 0.5f), ty = static_cast<int>(totem.y + totem.height * 0.6f);
  Move(tx, ty);
  Click(tx, ty);
  ASSERT_GE(totem.workProgress, 0.0f) << "a druid is sent";
  auto thing = ::Create<RoomThing>();
  Game::RoomTop& roof = *roofs[0];
  thing->x = roof.x + roof.width * 0.5f;
  thing->y = roof.y + roof.height * 0.5f;
  thing->width = thing->height = 30.0f;
  level->AddObject(thing);
  const Point inside{thing->x + 5.0f, thing->y + 5.0f};
  Step();  // sorted into the draw order
  EXPECT_EQ(level->FindObjectAt(inside).Get(), static_cast<Game::GameObject*>(&roof));
  ASSERT_TRUE(RunUntil([&] { return totem.activation == 1.0f; }, 3000, "the totem lit"));
  EXPECT_EQ(doors[0]->opened, 1);
  EXPECT_EQ(roads[0]->showing, 1);
  EXPECT_EQ(keys[0]->revealed, 1);
  Step(100);  // 1.7 s
  EXPECT_EQ(level->FindObjectAt(inside).Get(), static_cast<Game::GameObject*>(&roof));
  Step(18);  // 2.006 s
  EXPECT_EQ(level->FindObjectAt(inside).Get(), static_cast<Game::GameObject*>(thing.Get()));
  EXPECT_EQ(roof.alpha, 0.0f);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  thing = nullptr;
  End();
}

}  // namespace
