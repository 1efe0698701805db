// The closed cave rooms and the cave entrances on the sample's first level with its real job
// queue and workers: the door's cells and the way through it, the roof's pointer and fade, the
// ring's draw among the entrances, the search's length, the ring carried to the vendor and the
// goal it counts, and the templates the classes refuse.
#include "game/objects/cave_door.h"
#include "game/objects/cave_entrance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/sound/sound_lib.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/effects/particles_object.h"
#include "presentation/game_sound.h"
#include "presentation/map_grid.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::GoalKind;
using Game::ObjectKind;

int CountWith(const std::vector<std::string>& lines, const char* text) {
  const auto has = [text](const std::string& line) { return line.find(text) != std::string::npos; };
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), has));
}

// A vendor of the level, as the entrances find it: a map object on the vendor's template type.
class TestVendor final : public Game::MapObject {};

class CavesTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // The vendor's template type has to be bound to the test class before Vendor() places one. The
    // entrances look for a vendor by that template, so a bare map object is enough.
    UseClass<TestVendor, Game::VendorEditor>();
    SetRow(ObjectKind::CaveEntrance, {.time = 0.8f});
  }

  bool Blocked(int32_t column, int32_t row) const {
    return (level->levelMap->cellFlags[row * kGridColumns + column] & kCellBlocked) != 0;
  }
  bool Reachable(int32_t column, int32_t row) const {
    return (level->levelMap->cellFlags[row * kGridColumns + column] & kCellReachable) != 0;
  }

  Handle<Game::CaveDoor> Door(int32_t x, int32_t y, int32_t variant = 32) {
    // List 0 blocks three points one below the other, and list 1 is empty for the open door. The
    // template's variant 32 pairs a door with its roof, while the placed door's own variant is the
    // index of the list in force.
    auto& kind = MakeTemplate<Game::CaveDoorEditor>(
        {.blocked = {{{0, 100}, {0, 110}, {0, 120}}, {}}, .name = "Objects\\CaveDoor\\test", .variant = variant});
    return Place<Game::CaveDoor>(kind, x, y);
  }
  Handle<Game::RoomTop> Roof(int32_t x, int32_t y, int32_t variant = 32) {
    auto& kind = MakeTemplate<Game::RoomTopEditor>({.name = "Objects\\CaveDoor\\roof", .variant = variant});
    return Place<Game::RoomTop>(kind, x, y);
  }
  // An entrance of variant v, its 80 x 60 touch rectangle from its place, its door under it.
  Handle<Game::CaveEntrance> Entrance(int32_t x, int32_t y, int32_t v, bool touch = true) {
    auto& kind = MakeTemplate<Game::CaveEntranceEditor>({.enterPoints = {{40, 70, 0}}, .variant = v});
    // Without these sizes the entrance has no area to click, the case the last test is about.
    if (touch) {
      kind.TouchWidth = 80.0f;
      kind.TouchHeight = 60.0f;
    }
    return Place<Game::CaveEntrance>(kind, x, y);
  }
  std::vector<Handle<Game::CaveEntrance>> Entrances(int32_t count) {
    std::vector<Handle<Game::CaveEntrance>> made;
    // Three to a row, 100 apart across and 200 down: number 4 stands at 400 + 100 * 1 = 500 and
    // 150 + 200 * 1 = 350. The index is also the variant, so at most six can be made this way.
    for (int32_t i = 0; i < count; ++i) made.push_back(Entrance(400 + 100 * (i % 3), 150 + 200 * (i / 3), i));
    return made;
  }
  Handle<TestVendor> Vendor(int32_t x, int32_t y) {
    auto& kind = MakeTemplate<Game::VendorEditor>({.enterPoints = {{0, 10, 0}}, .name = "Objects\\NPC\\Vendor"});
    return Place<TestVendor>(kind, x, y);
  }
  // holdsRing is 0 or 1, so the sum is the number of entrances with the ring.
  static int32_t Holding(const std::vector<Handle<Game::CaveEntrance>>& entrances) {
    int32_t n = 0;
    for (const Handle<Game::CaveEntrance>& entrance : entrances) n += entrance->holdsRing;
    return n;
  }
  // Only `ring` holds the ring.
  static void RingIn(const std::vector<Handle<Game::CaveEntrance>>& entrances, size_t ring) {
    // Overrides the random draw, so a test knows which cave to search. The other entrances are
    // cleared too, as two rings would break the rule of one.
    for (size_t i = 0; i < entrances.size(); ++i) entrances[i]->holdsRing = i == ring ? 1 : 0;
  }
};

// ---- The door and the roof.

TEST_F(CavesTest, TheDoorSealsItsGapUntilOneSecondAfterOpenThenTheWayLeadsThrough) {
  Handle<Game::CaveDoor> door = Door(600, 200);
  ASSERT_TRUE(door);
  GridCellPos cell;
  // The door's own first point tells which cell it blocks, so the wall below lines up with the
  // door whatever its position rounds to.
  ASSERT_TRUE(Game::LevelMap::BlockedCellOf(*door, {0, 100}, cell));
  // A wall down the whole map at the door's column, open only where the door stands.
  std::vector<std::string> rows(kGridRows, std::string(cell.column, '.') + "#");
  // The wall is one column wide and its last character is opened in three rows, matching the
  // door's three blocked points. Only the door closes that gap.
  for (int32_t r = cell.row; r < cell.row + 3; ++r) rows[r].back() = '.';
  MakeMap(rows);
  // The door was placed before the new map was made, so it is registered again and the map
  // refreshed. Without that, its cells would not be part of the new wall.
  level->RegisterObject(door);
  level->RefreshMap();
  EXPECT_TRUE(Blocked(cell.column, cell.row + 1)) << "closed from construction";
  EXPECT_FALSE(Reachable(cell.column + 5, cell.row + 1)) << "nothing beyond the wall is reached";

  const int32_t sounds = Plays(Game::CaveDoor::kSound);
  door->Open();
  EXPECT_EQ(Plays(Game::CaveDoor::kSound), sounds + 1);
  // A step is 0.017 s: 58 steps make 0.986 s and the next one 1.003 s. The door is nearly sunk by
  // then but must block until the full second has passed.
  Tick(58);  // 0.986 s
  EXPECT_TRUE(Blocked(cell.column, cell.row + 1));
  EXPECT_GT(door->Sunk(), 0.9f);
  EXPECT_LT(door->Sunk(), 1.0f);
  Tick();  // 1.003 s
  EXPECT_EQ(door->openness, 1.0f);
  // The test does not refresh the map here, so the step that completes the opening must free the
  // cells and update the routes itself.
  EXPECT_FALSE(Blocked(cell.column, cell.row + 1));
  EXPECT_TRUE(Reachable(cell.column + 5, cell.row + 1)) << "a route through the open door";

  // Opening an open door must not restart its sinking, so after another step it is still at 1 with
  // the open cells.
  door->Open();
  EXPECT_EQ(Plays(Game::CaveDoor::kSound), sounds + 2) << "opened again: only the sound";
  Tick();
  EXPECT_EQ(door->variant, Game::CaveDoor::kOpenCells);
  EXPECT_EQ(door->openness, 1.0f);
}

TEST_F(CavesTest, TheFirstRoofOfTheDoorsVariantFadesAndLetsThePointerThroughAfterOneAndThreeQuarterSeconds) {
  Handle<buildings_test::TestBuilding> inside = Building(700, 300);
  // Two roofs of the same variant are placed, and the door has to pick the first. The second
  // serves to show that it stays untouched.
  Handle<Game::RoomTop> roof = Roof(600, 200);
  Handle<Game::RoomTop> second = Roof(900, 200);
  Handle<Game::CaveDoor> door = Door(560, 300);
  ASSERT_TRUE(roof && second && door);
  const Point under{inside->x + 5.0f, inside->y + 5.0f};
  // A distance of 0 or more is a hit. This makes sure that the roof really covers the building,
  // without which the pointer checks would mean nothing.
  ASSERT_GE(roof->HitDistance(under), 0.0f) << "the roof lies over the building";
  Tick();
  EXPECT_EQ(level->FindObjectAt(under).Get(), roof.Get()) << "the roof catches the pointer";

  door->Open();
  // 102 steps are 1.734 s, just short of 1.75 s, and two more make 1.768 s. The roof is still
  // above a quarter of its alpha here, so the fade is not an even one over two seconds, which
  // would leave 1 - 1.734 / 2 = 0.133.
  Tick(102);  // 1.734 s
  EXPECT_EQ(level->FindObjectAt(under).Get(), roof.Get());
  EXPECT_GT(roof->alpha, 0.25f);
  Tick(2);  // 1.768 s
  EXPECT_EQ(level->FindObjectAt(under).Get(), static_cast<Game::GameObject*>(inside.Get()))
      << "the pointer reaches what lies under the roof";
  Tick(14);  // 2.006 s
  EXPECT_EQ(roof->alpha, 0.0f);
  EXPECT_EQ(second->shown, 1) << "only the first roof of the variant";
  EXPECT_EQ(second->alpha, 1.0f);
}

TEST_F(CavesTest, DoorsRoofsAndEntrancesOfUnknownVariantsAreRefused) {
  EXPECT_THROW(Door(600, 200, 7), GameError);
  EXPECT_THROW(Roof(600, 200, 0), GameError);
  // The entrances' variants run from 0 to 5, so 6 and -1 are the nearest values outside on either
  // side.
  EXPECT_THROW(Entrance(600, 200, 6), GameError);
  EXPECT_THROW(Entrance(600, 200, -1), GameError);
}

// ---- The ring's draw.

TEST_F(CavesTest, ExactlyOneOfSixEntrancesHoldsTheRingWhateverTheSeed) {
  std::vector<int32_t> chosen(6, 0);
  for (const uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u, 144u, 233u}) {
    // The loop goes over a copy of the level's list, because removing an object changes the list
    // itself.
    for (const Handle<Game::GameObject>& object : std::vector<Handle<Game::GameObject>>(level->objects.begin(),
                                                                                        level->objects.end())) {
      if (Handle<Game::CaveEntrance>::DynamicCast(object)) level->RemoveObject(object);
    }
    // The seed is set before the entrances are built, since the ring is drawn while they are being
    // made. Each round starts with no entrance on the level.
    HandleTable::randomState = seed;
    const std::vector<Handle<Game::CaveEntrance>> six = Entrances(6);
    ASSERT_EQ(Holding(six), 1) << seed;
    for (size_t i = 0; i < six.size(); ++i) chosen[i] += six[i]->holdsRing;
    Handle<Game::CaveEntrance> seventh = Entrance(900, 600, 0);
    EXPECT_EQ(seventh->holdsRing, 0) << "made after the ring was placed";
  }
  // Counts the entrances that had the ring at least once over the twelve seeds. One ring per round
  // would also be true of a fixed place, which this rules out.
  int32_t places = 0;
  for (const int32_t n : chosen) places += n > 0 ? 1 : 0;
  EXPECT_GT(places, 1) << "the ring is not always in the same entrance";
}

TEST_F(CavesTest, WithFourEntrancesTheLastTakesTheRingWhenTheDrawLeftItInNone) {
  for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    for (const Handle<Game::GameObject>& object : std::vector<Handle<Game::GameObject>>(level->objects.begin(),
                                                                                        level->objects.end())) {
      if (Handle<Game::CaveEntrance>::DynamicCast(object)) level->RemoveObject(object);
    }
    HandleTable::randomState = seed;
    const std::vector<Handle<Game::CaveEntrance>> four = Entrances(4);
    // Read before any step runs, while the outcome is still that of the draw alone. With fewer
    // than six entrances the draw may end with no ring placed.
    const bool drawnNone = Holding(four) == 0;
    // The first step hands the ring to the last entrance if nobody has it. If one was drawn, the
    // step must not add another, so the count is 1 either way.
    Tick();
    EXPECT_EQ(Holding(four), 1) << seed;
    if (drawnNone) {
      EXPECT_EQ(four.back()->holdsRing, 1) << seed;
    }
  }
}

// ---- The search.

TEST_F(CavesTest, TheSearchLastsTheSoundWhenLongerThanASecondElseTheRowsTime) {
  struct Case {
    const char* sound;
    bool timedBySound;
  };
  // A sound longer than a second, a shorter one and one that does not exist. The missing sound
  // counts as length 0 and so falls back to the row's 0.8 s.
  for (const Case& c : {Case{"cave_search", true}, Case{"waypoint_click", false}, Case{"no_such_sound", false}}) {
    Handle<Game::CaveEntrance> entrance = Entrance(500, 200, 0);
    entrance->searchSound = String(c.sound);
    const SecondRef<SoundEffect> sound = GetSound(String(c.sound));
    const double length = sound && sound->sound ? sndGetDuration(sound->sound) : 0.0;
    if (c.timedBySound) {
      // Checks the sample's sound itself first: if its length no longer fitted the case, the test
      // would stop here and not blame the entrance.
      ASSERT_GT(length, 1.0) << c.sound;
      EXPECT_FLOAT_EQ(entrance->SearchSeconds(), static_cast<float>(length)) << c.sound;
    } else {
      ASSERT_LE(length, 1.0) << c.sound;
      EXPECT_FLOAT_EQ(entrance->SearchSeconds(), 0.8f) << c.sound;
    }
    level->RemoveObject(entrance);
  }
}

TEST_F(CavesTest, TheRingIsCarriedToTheVendorAndCountsOnceForAJobOfTwoThenNoEntranceTakesClicks) {
  // The job takes two people, so two may talk to the vendor, and the goal must still be counted
  // once.
  SetRow(ObjectKind::CaveEntrance, {.time = 0.8f, .people = 2});
  Resident();
  const Handle<Game::GoalItem> goal = Goal(GoalKind::CollectQuestRing, 1, {GoalKind::RoadWoods});
  Goal(GoalKind::RoadWoods, 1);
  const std::vector<Handle<Game::CaveEntrance>> six = Entrances(6);
  RingIn(six, 4);
  Handle<TestVendor> vendor = Vendor(300, 600);
  Tick();
  EXPECT_EQ(six[4]->interactive, 0) << "not before the goal's prerequisites";
  Game::GoalsPanel::OfLevel()->GoalOfKind(GoalKind::RoadWoods)->AddProgress(1, home);
  // Progress alone is not enough; the finished prerequisite must be confirmed first, which takes
  // some steps.
  ASSERT_GT(TickUntil([&] { return six[4]->interactive != 0; }), 0) << "once the prerequisite is confirmed";
  for (const Handle<Game::CaveEntrance>& entrance : six) EXPECT_EQ(entrance->interactive, 1);
  EXPECT_EQ(six[4]->selectionMarker ? six[4]->selectionMarker->showOnHover : 0, 0) << "no selection ring";

  const int32_t sounds = Plays(Game::CaveEntrance::kSound);
  six[4]->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  // The job is taken from the queue while it still waits there, so its workers can be read after
  // it has moved on to the jobs in progress.
  const Handle<Game::GlobalTask> job = Jobs().queue[0];
  ASSERT_GT(TickUntil([&] { return six[4]->workProgress > 0.0f; }), 0);
  ASSERT_GE(job->assignedWorkers.Count(), 1);
  const Handle<Game::Human> searcher = job->assignedWorkers[0];
  EXPECT_EQ(searcher->outside, 0) << "inside the cave";
  EXPECT_TRUE(six[4]->dust->running);
  EXPECT_EQ(Plays(Game::CaveEntrance::kSound), sounds + 1);
  ASSERT_GT(TickUntil([&] { return six[4]->searched != 0; }), 0);
  EXPECT_EQ(searcher->outside, 1) << "out again";
  EXPECT_FALSE(six[4]->dust->running);
  // Finding the ring ends the search everywhere. The pressed cave is marked first, and after one
  // more step the other five are marked too and closed to clicks.
  Tick();
  for (const Handle<Game::CaveEntrance>& entrance : six) {
    EXPECT_EQ(entrance->searched, 1);
    EXPECT_EQ(entrance->interactive, 0);
  }
  EXPECT_EQ(goal->Progress(), 0) << "not before the talk";
  // The goal waits for the talk, so the searcher must have walked from the cave to the vendor by
  // the time it counts.
  ASSERT_GT(TickUntil([&] { return goal->Progress() > 0; }), 0);
  EXPECT_LT(std::abs(HotSpot(*searcher).x - vendor->x), 40.0f) << "at the vendor";
  // The count is checked again only when the whole job is over, after every worker on it has had
  // the chance to talk.
  ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0);
  EXPECT_EQ(goal->Progress(), 1) << "once, however many talked";
  EXPECT_TRUE(six[4]->goalItem) << "the goal item is kept";
}

TEST_F(CavesTest, WithoutAVendorTheFinderWalksHomeAndAnEmptyCaveSendsItsWorkerHomeAfterAnIdle) {
  const Handle<Game::GoalItem> goal = Goal(GoalKind::CollectQuestRing, 1);
  const std::vector<Handle<Game::CaveEntrance>> six = Entrances(6);
  RingIn(six, 1);
  Tick();
  six[0]->OnPress({}, 0);
  ASSERT_EQ(Jobs().queue.Count(), 1);
  const Handle<Game::GlobalTask> empty = Jobs().queue[0];
  ASSERT_GT(TickUntil([&] { return six[0]->searched != 0; }), 0);
  EXPECT_EQ(six[1]->searched, 0) << "an empty cave marks only itself";
  // Both lists must be empty: a job could otherwise still be waiting in one while the other is
  // clear. It shows that the worker of the empty cave finishes and is released.
  ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty() && Jobs().queue.IsEmpty(); }), 0);
  Tick(3);
  EXPECT_EQ(six[1]->interactive, 1);
  six[1]->OnPress({}, 0);
  // With the ring found but no vendor on the level, the job must still come to an end instead of
  // waiting for a talk, and all entrances close without the goal moving.
  ASSERT_GT(TickUntil([&] { return six[1]->searched != 0; }), 0);
  ASSERT_GT(TickUntil([&] { return Jobs().inProgress.IsEmpty(); }), 0);
  EXPECT_EQ(goal->Progress(), 0) << "no vendor, no progress";
  for (const Handle<Game::CaveEntrance>& entrance : six) EXPECT_EQ(entrance->searched, 1);
}

TEST_F(CavesTest, AnEntranceWithoutATouchRectangleNeverTakesAClick) {
  Goal(GoalKind::CollectQuestRing, 1);
  Handle<Game::CaveEntrance> entrance = Entrance(500, 200, 0, false);
  // The missing rectangle is reported once when the entrance is placed, and it is not an error
  // that refuses the template.
  EXPECT_EQ(CountWith(LogErrors(), "has no touch rectangle"), 1);
  Tick(2);
  EXPECT_EQ(entrance->interactive, 0);
  // A negative distance is a miss, here even at the entrance's own position.
  EXPECT_LT(entrance->HitDistance({entrance->x, entrance->y}), 0.0f);
}

}  // namespace
