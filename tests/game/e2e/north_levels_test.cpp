// The levels that end chapter 2 and open chapter 3, the north, won end to end: each boots headless
// into the level from a profile that has it open, shows what it teaches on the way, and is won
// with three stars by its campaign script with nothing in the error log.
//
// Level 20, the last stand, which ends chapter 2: at night Loki's beam against the druid's over the
// river; its four wooden bridges light their lanterns once mended, the big fire is lit, and the
// fourth crystal set into its column ends both beams and Loki flees.
//
// Level 21, the frozen spring: the eight stone bridges, one at each angle, stand broken round the
// spring; from the main building's field only the two beside it can be reached, each mended
// bridge opens the next field, and once mended every bridge shows the snow that lies on it.
//
// Level 22, the thaw: seven bridges down round the meadow and, on its road, a boulder, two pits and
// a big fir fallen across the small pit.
//
// Level 23, the marsh: the boardwalk of eight decks, laid tussock by tussock to the old chest, and
// five pontoons across the open middle of the marsh.
//
// Level 24, the fjord in the storm: three ferries, two of them mirrored, over a fjord in the rain.
//
// Level 25, the bears' valley: two polar bears in the passes of a ridge, beyond it three bears'
// caves with their troughs, and five white bears' dens round the valley's edges.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/app/goal_kind.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/objects/bridge.h"
#include "game/objects/column.h"
#include "game/objects/fire.h"
#include "game/objects/pontoon.h"
#include "game/objects/loki_end.h"
#include "game/effects/weather.h"
#include "game/effects/spline.h"
#include "game/frontend/map.h"
#include "game/frontend/map_point.h"
#include "game/gui/commix.h"
#include "game/hud/bonus.h"
#include "game/objects/bear_feeder.h"
#include "game/objects/bear_obstacle.h"
#include "presentation/map_grid.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "game/objects/quest_item.h"
#include "game/objects/road_obstacle.h"
#include "game/objects/road_pit.h"
#include "game/objects/shuttle_station.h"
#include "game/templates/object_editor.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using testing::IsEmpty;

class NorthLevelsTest : public campaign::CampaignPlayer {
 protected:
  template <class Crossing>
  static std::vector<int32_t> Variants(const std::vector<Crossing*>& crossings) {
    std::vector<int32_t> variants;
    for (const Crossing* crossing : crossings) variants.push_back(crossing->objectTemplate->variant);
    std::sort(variants.begin(), variants.end());
    return variants;
  }
};

TEST_F(NorthLevelsTest, TheLastStandsBridgesLightTheirLanternsAndTheFourthColumnEndsTheBeams) {
  Game::Level* level = BootLevelOpen(20);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::Bridge*> bridges = game_test::ObjectsOn<Game::Bridge>(*level);
  EXPECT_EQ(Variants(bridges), (std::vector<int32_t>{1, 3, 5, 7}));
  std::vector<int32_t> fires;
  for (const Game::Fire* fire : game_test::ObjectsOn<Game::Fire>(*level)) fires.push_back(fire->objectTemplate->variant);
  std::sort(fires.begin(), fires.end());
  EXPECT_EQ(fires, (std::vector<int32_t>{10, 11, 11, 11, 101}));
  ASSERT_EQ(game_test::ObjectsOn<Game::Column>(*level).size(), 4u);
  // On the way: every mended bridge's lanterns lit; the big fire lit; Loki gone at the end.
  std::set<const Game::Bridge*> lit;
  bool bigFireLit = false;
  WatchSteps([&] {
    for (const Game::Bridge* bridge : bridges) {
      if (bridge->lightFade == 1.0f) lit.insert(bridge);
    }
    for (const Game::Fire* fire : game_test::ObjectsOn<Game::Fire>(*level)) {
      bigFireLit = bigFireLit || (fire->objectTemplate->variant == 101 && fire->burning);
    }
  });
  ASSERT_NO_FATAL_FAILURE(ExpectWonWithThreeStars(20, *level));
  EXPECT_EQ(lit.size(), bridges.size()) << "the lanterns of every mended bridge";
  EXPECT_TRUE(bigFireLit);
  const std::vector<Game::LokiEnd*> loki = game_test::ObjectsOn<Game::LokiEnd>(*level);
  ASSERT_EQ(loki.size(), 1u);
  EXPECT_EQ(loki[0]->current.Get(), loki[0]->teleportAnimation.Get()) << "Loki escapes";
}

// The chapter's end as the player meets it: from the map, level 20 won with three stars after three
// stars on the rest of chapter 2; its result's next button shows the fourth story comic (unlocked
// for the main menu), and back on the map bonus level 42 has opened, golden and offered first,
// chapter 2 lit, and level 21 open beside it.
TEST_F(NorthLevelsTest, WinningTheLastStandEndsChapterTwoWithItsComicAndOpensBonus42AndLevel21) {
  const Handle<Game::Map> map = WinChapterEndFromTheMap(20, {}, "data\\comics\\04_01.anm2", 3);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->selectedLevel, 42) << "the bonus level just opened";
  const Game::MapPoint& bonus = *map->points[Game::LevelSlotForLevel(42)];
  EXPECT_TRUE(bonus.available);
  EXPECT_EQ(bonus.CurrentFace().picture, bonus.bonusPicture.Get()) << "golden";
  EXPECT_TRUE(map->chapters[2]->highlighted);
  const Game::MapPoint& twentyOne = *map->points[Game::LevelSlotForLevel(21)];
  EXPECT_TRUE(twentyOne.available);
  EXPECT_FALSE(twentyOne.completed);
  EXPECT_TRUE(map->points[Game::LevelSlotForLevel(20)]->completed);
  EXPECT_FALSE(map->points[Game::LevelSlotForLevel(22)]->available);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(NorthLevelsTest, TheFrozenSpringsEightStoneBridgesOpenTheFieldsRoundItOneAfterAnother) {
  Game::Level* level = BootLevelOpen(21);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::Bridge*> bridges = game_test::ObjectsOn<Game::Bridge>(*level);
  EXPECT_EQ(Variants(bridges), (std::vector<int32_t>{201, 202, 203, 204, 205, 206, 207, 208}));
  int32_t reachable = 0;
  for (const Game::Bridge* bridge : bridges) reachable += bridge->reachable;
  EXPECT_EQ(reachable, 2) << "the bridges on either side of the main building's field";
  // Every mended bridge lets the workers on: more bridges reached after each.
  std::set<const Game::Bridge*> mended;
  bool opened = true;
  WatchSteps([&] {
    for (const Game::Bridge* bridge : bridges) {
      if (bridge->repairProgress < 1.0f || !mended.insert(bridge).second) continue;
      int32_t now = 0;
      for (const Game::Bridge* other : bridges) now += other->reachable;
      opened = opened && (now > reachable || now == static_cast<int32_t>(bridges.size()));
      reachable = now;
    }
  });
  ASSERT_NO_FATAL_FAILURE(ExpectWonWithThreeStars(21, *level));
  EXPECT_TRUE(opened) << "a mended bridge opened the way to another";
  EXPECT_EQ(mended.size(), bridges.size());
  for (const Game::Bridge* bridge : bridges) {
    EXPECT_TRUE(bridge->snowPicture && bridge->placement->snow) << bridge->objectTemplate->variant;
  }
  EXPECT_TRUE(Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::RoadWoods)->IsCompleted()) << "the stones";
}

// Level 22, the thaw: the seven bridges round the meadow, one at each of their angles; the small pit
// under the big fir takes no press until the fir is gone, the big pit shows its dust while it is
// filled, and the extra worker of the bonus bar joins the level's one.
TEST_F(NorthLevelsTest, TheThawsFirFreesThePitUnderItAndTheBigPitRaisesDust) {
  Game::Level* level = BootLevelOpen(22);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::Bridge*> bridges = game_test::ObjectsOn<Game::Bridge>(*level);
  EXPECT_EQ(Variants(bridges), (std::vector<int32_t>{4, 6, 8, 211, 213, 215, 217}));
  Game::RoadPit* small = nullptr;
  Game::RoadPit* big = nullptr;
  for (Game::RoadPit* pit : game_test::ObjectsOn<Game::RoadPit>(*level)) {
    (pit->objectTemplate->variant == 0 ? big : small) = pit;
  }
  ASSERT_TRUE(small && big);
  // A pit filled leaves the level: the watch keeps both alive to read them to the end.
  const Handle<Game::GameObject> keepSmall = Handle<Game::GameObject>::FromIndexCounted(small->selfIndex);
  const Handle<Game::GameObject> keepBig = Handle<Game::GameObject>::FromIndexCounted(big->selfIndex);
  Step();
  EXPECT_FALSE(small->available) << "under the fir";
  // On the way: the small pit free before its work began; the big pit's dust; two workers.
  bool smallFreed = false, dusty = false;
  size_t mostWorkers = 0;
  WatchSteps([&] {
    if (small->workProgress >= 0.0f && !smallFreed) smallFreed = small->available;
    dusty = dusty || (big->fade > 0.0f && big->fade < 1.0f && big->dust && big->dust->running);
    mostWorkers = std::max(mostWorkers, game_test::ObjectsOn<Game::Worker>(*level).size());
  });
  ASSERT_NO_FATAL_FAILURE(ExpectWonWithThreeStars(22, *level));
  EXPECT_TRUE(smallFreed) << "the small pit was filled once the fir was gone";
  EXPECT_TRUE(dusty) << "the big pit's dust";
  EXPECT_GE(mostWorkers, 2u) << "the extra worker";
}

// Level 23, the marsh: the eight decks of the boardwalk, one at each angle, are laid from the shore
// tussock by tussock, each opening the next; the chest on the far tussock is reached only once the
// last lies.
TEST_F(NorthLevelsTest, TheMarshsBoardwalkIsLaidDeckByDeckToTheChestOnTheFarTussock) {
  Game::Level* level = BootLevelOpen(23);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::Bridge*> decks = game_test::ObjectsOn<Game::Bridge>(*level);
  EXPECT_EQ(Variants(decks), (std::vector<int32_t>{21, 22, 23, 24, 25, 26, 27, 28}));
  const std::vector<Game::QuestItem*> chests = game_test::ObjectsOn<Game::QuestItem>(*level);
  ASSERT_EQ(chests.size(), 1u);
  Step();
  int32_t reachable = 0;
  for (const Game::Bridge* deck : decks) reachable += deck->reachable;
  EXPECT_EQ(reachable, 1) << "the first deck from the shore";
  // On the way: how many decks lay when the chest could first be reached.
  int32_t laidWhenReached = -1;
  WatchSteps([&] {
    if (laidWhenReached >= 0 || !chests[0]->reachable) return;
    laidWhenReached = 0;
    for (const Game::Bridge* deck : decks) laidWhenReached += deck->repairProgress == 1.0f ? 1 : 0;
  });
  ASSERT_NO_FATAL_FAILURE(ExpectWonWithThreeStars(23, *level));
  EXPECT_EQ(laidWhenReached, 8);
  EXPECT_TRUE(Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::Deck)->IsCompleted());
}

// Level 23's pontoons alone, laid to the end with no deck mended, carry the workers from the
// shore's spit over the two tussocks of the marsh's middle to the arch and the far tussock with
// the chest, over the ground where their cells are drawn (the mirrored ones' pictures land their
// frame's width to the right of their place).
TEST_F(NorthLevelsTest, TheMarshsPontoonsAloneCarryTheWorkersOverTheGroundTheirCellsAreDrawnOn) {
  Game::Level* level = BootLevelOpen(23);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::Pontoon*> pontoons = game_test::ObjectsOn<Game::Pontoon>(*level);
  EXPECT_EQ(Variants(pontoons), (std::vector<int32_t>{2, 3, 4, 5, 6}));
  const std::vector<Game::QuestItem*> chests = game_test::ObjectsOn<Game::QuestItem>(*level);
  ASSERT_EQ(chests.size(), 1u);
  Step();
  ASSERT_FALSE(chests[0]->reachable);
  for (Game::Pontoon* pontoon : pontoons) {
    for (int32_t stage = 0; stage < 3; ++stage) pontoon->OnWorkFinished(Handle<Game::Task>());
    ASSERT_TRUE(pontoon->IsComplete());
  }
  Step();
  EXPECT_TRUE(chests[0]->reachable) << "over the pontoons alone";
  for (const Game::Pontoon* pontoon : pontoons) {
    for (int32_t i = 1; i <= 3; ++i) {
      const Point middle = game_test::DrawnMiddle(*pontoon->cellPicture, pontoon->CellPosition(i));
      const int32_t column = static_cast<int32_t>(middle.x / kGridCellWidth);
      const int32_t row = static_cast<int32_t>(middle.y / kGridCellHeight);
      EXPECT_NE(level->levelMap->cellFlags[row * kGridColumns + column] & kCellReachable, 0)
          << "pontoon " << pontoon->objectTemplate->variant << ", cell " << i;
    }
  }
}

// Level 24, the fjord in the storm: the rain is a storm that darkens the view; the three ferries
// (the one from the rock reversed, the two from the east shore mirrored, one of them reversed too)
// are reached one after the other, over the brooks' bridges and the jetty, and each carries a
// worker over (the first over and back); every pine is felled.
TEST_F(NorthLevelsTest, TheFjordsThreeFerriesCarryTheWorkersOverTheFjordInTheStorm) {
  Game::Level* level = BootLevelOpen(24);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::ShuttleStation*> ferries = game_test::ObjectsOn<Game::ShuttleStation>(*level);
  ASSERT_EQ(ferries.size(), 3u);
  std::vector<int32_t> variants;
  for (const Game::ShuttleStation* ferry : ferries) variants.push_back(ferry->objectTemplate->variant);
  EXPECT_EQ(variants, (std::vector<int32_t>{2, -1, -2})) << "in the order of the level's objects";
  EXPECT_EQ(Variants(game_test::ObjectsOn<Game::Bridge>(*level)), (std::vector<int32_t>{212, 214, 216, 218, 250}));
  // Both ends of every ferry's two links stand on ground a walker can stand on: a worker carried
  // over comes back the same way.
  for (const Game::ShuttleStation* ferry : ferries) {
    for (const String* name : {&ferry->forwardSplineName, &ferry->backSplineName}) {
      const Handle<Game::Spline> link = level->levelMap->FindSpline(name->Std());
      ASSERT_TRUE(link) << name->Std();
      for (const Game::IntPoint& end : {link->Points()[0], link->Points()[link->PointCount() - 1]}) {
        const GridCellPos cell = MapGrid::PointToCell(end);
        EXPECT_TRUE(level->levelMap->grid->IsWalkable(cell.column, cell.row, {})) << name->Std() << " at " << end.x
                                                                                    << ", " << end.y;
      }
    }
  }
  const std::vector<Game::Rain*> rains = game_test::ObjectsOn<Game::Rain>(*level);
  ASSERT_EQ(rains.size(), 1u);
  Step(90);
  EXPECT_FLOAT_EQ(rains[0]->storm, 1.0f) << "a storm: intensity " << rains[0]->intensity;
  for (const Game::ShuttleStation* ferry : ferries) EXPECT_FALSE(ferry->reachable);
  // On the way: every ferry's most crossings with one passenger; a ferry reached before the one
  // that leads to it was mended.
  const Game::ShuttleStation& first = *ferries[1];  // the rock's, variant -1
  std::vector<int32_t> trips(ferries.size(), 0);
  bool outOfTurn = false;
  WatchSteps([&] {
    for (size_t i = 0; i < ferries.size(); ++i) {
      trips[i] = std::max(trips[i], ferries[i]->tripCount);
      if (ferries[i] != &first) outOfTurn = outOfTurn || (ferries[i]->reachable && first.repairProgress < 1.0f);
    }
  });
  ASSERT_NO_FATAL_FAILURE(ExpectWonWithThreeStars(24, *level));
  EXPECT_FALSE(outOfTurn) << "the east shore is reached by the first ferry alone";
  EXPECT_EQ(trips[1], 2) << "the first ferry over and back";
  for (size_t i = 0; i < ferries.size(); ++i) EXPECT_GE(trips[i], 1) << "ferry " << i;
  EXPECT_TRUE(Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::Tree)->IsCompleted()) << "the pines";
}

// Level 25, the bears' valley: the troughs of the caves of 120, 150 and 180 degrees beyond the
// ridge and those of the white bears' dens round the edges take no press while a polar bear sits
// in either pass; once both are fed the bears come out to eat, each at its own cave's offsets with
// its own pictures (the 180-degree cave's bear is the 60-degree one's).
TEST_F(NorthLevelsTest, TheBearsValleysTroughsOpenOnceThePolarBearsAreFedAndTheBearsComeToEat) {
  Game::Level* level = BootLevelOpen(25);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::BearFeeder*> troughs = game_test::ObjectsOn<Game::BearFeeder>(*level);
  const std::vector<Game::BearObstacle*> bears = game_test::ObjectsOn<Game::BearObstacle>(*level);
  ASSERT_EQ(troughs.size(), 8u);
  ASSERT_EQ(bears.size(), 2u);
  std::map<int32_t, const Game::BearFeeder*> byVariant;
  for (const Game::BearFeeder* trough : troughs) byVariant[trough->objectTemplate->variant] = trough;
  std::vector<int32_t> variants;
  for (const auto& [variant, trough] : byVariant) variants.push_back(variant);
  EXPECT_EQ(variants, (std::vector<int32_t>{2, 3, 4, 11, 12, 13, 14, 15}));
  EXPECT_EQ(bears[0]->objectTemplate->variant, 0);
  EXPECT_EQ(bears[1]->objectTemplate->variant, 2);
  const auto pictureOf = [&](int32_t variant) { return byVariant.at(variant)->seat->spriteAnimation.Get(); };
  const auto picture = [](const char* name) { return FindSpriteAnimation(String(name)).Get(); };
  EXPECT_NE(pictureOf(2), pictureOf(3));
  EXPECT_EQ(pictureOf(4), picture("data\\images\\bearfeeder\\bear\\bear_60_seat"));
  // The white bears: the second form shows the first's south-west bear, the fifth the south-east
  // one of the form that level 44 places; the others their own.
  EXPECT_EQ(pictureOf(11), picture("data\\images\\bearfeeder\\whitebear\\white_bear_seat_sw"));
  EXPECT_EQ(pictureOf(12), pictureOf(11));
  EXPECT_EQ(pictureOf(13), picture("data\\images\\bearfeeder\\whitebear\\white_bear_seat_w"));
  EXPECT_EQ(pictureOf(14), picture("data\\images\\bearfeeder\\whitebear\\white_bear_seat_e"));
  EXPECT_EQ(pictureOf(15), picture("data\\images\\bearfeeder\\whitebear\\white_bear_seat_se"));
  Step();
  for (const int32_t variant : {2, 3, 4}) EXPECT_FALSE(byVariant.at(variant)->reachable) << "beyond the ridge";
  // On the way: no trough takes a press while a polar bear sits; a bear eats at a full trough.
  bool earlyPress = false, ate = false;
  WatchSteps([&] {
    bool sitting = false;
    for (const Game::BearObstacle* bear : game_test::ObjectsOn<Game::BearObstacle>(*level)) sitting = sitting || bear->present;
    for (const Game::BearFeeder* trough : troughs) {
      earlyPress = earlyPress || (sitting && trough->acceptsInput && trough->interactive);
      ate = ate || trough->BearEats();
    }
  });
  ASSERT_NO_FATAL_FAILURE(ExpectWonWithThreeStars(25, *level));
  EXPECT_FALSE(earlyPress);
  EXPECT_TRUE(ate);
}

}  // namespace
