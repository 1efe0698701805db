// The level's cover passes on the sample's first level: which lots, road pits and puddles, and
// quest flowers the stand-ins of the covering objects cover, by kind, rectangle and state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "game/buildings/build_place.h"
#include "game/objects/quest_flowers.h"
#include "game/objects/road_obstacle.h"
#include "game/objects/super_spider_nest.h"
#include "game/characters/swamps_druid.h"
#include "game/objects/tree.h"
#include "game/templates/editor_classes.h"
#include "runtime/geometry.h"
#include "tests/game/buildings/build_place_level.h"
#include "tests/game/objects/bare_tree.h"

namespace {

using Game::BuildPlace;

// The sample lot at (400, 500): its touch rectangle is (402, 504, 96, 44).
constexpr Rect kLotTouch{402.0f, 504.0f, 96.0f, 44.0f};

class CoverTest : public lots_test::LotLevel {
 protected:
  // The handles in `placed` are dropped before the base tears its level down, so this fixture
  // keeps no placed object alive past that point.
  void TearDown() override {
    placed.clear();
    LotLevel::TearDown();
  }
  // An object of class T and kind E on the level over `area` (its own rectangle; its template
  // gives no touch rectangle).
  template <class T, class E>
  Handle<T> Put(const Rect& area) {
    auto kind = std::make_unique<E>();
    kind->TouchWidth = kind->TouchHeight = 0.0f;
    Handle<T> made;
    // The branch is chosen at compile time. A tree comes from its own helper, which needs the
    // level and the template, and for other types that call is dropped, so its result need not fit
    // their handles.
    if constexpr (std::is_same_v<T, Game::Tree>) {
      made = objects_test::MakeBareTree(*level, *kind);
    } else {
      made = ::Create<T>();
    }
    // The object gets a bare pointer, so the template must outlive it. Moving the unique_ptr into
    // `templates` below keeps the address, and Clear leaves that list alone, so the pointer still
    // holds after the object has left the level.
    made->objectTemplate = kind.get();
    made->x = area.x;
    made->y = area.y;
    made->width = area.width;
    made->height = area.height;
    templates.push_back(std::move(kind));
    level->AddObject(made);
    placed.push_back(made);
    return made;
  }
  // A rectangle `w` x `h` whose left edge touches the lot's right edge (`dx` = 0) or lies dx over
  // it (negative: overlapping).
  static Rect RightOfLot(float dx, float w = 30.0f, float h = 20.0f) {
    // The lot's right edge is 402 + 96 = 498. With dx = -10 the default rectangle spans x 488 to
    // 518 and y 514 to 534, a real overlap 10 wide; with dx = 0 it starts at 498 and shares only
    // the edge.
    return {kLotTouch.x + kLotTouch.width + dx, kLotTouch.y + 10.0f, w, h};
  }
  // Takes what Put placed off the level again.
  void Clear() {
    for (const Handle<Game::GameObject>& object : placed) level->RemoveObject(object);
    placed.clear();
  }

  // What Put has made since the last Clear, kept so that Clear can find it on the level. Lots are
  // not in here; a test that wants one gone removes it itself.
  std::vector<Handle<Game::GameObject>> placed;
};

// Runs a table of covers against one lot position. A cover must overlap the lot by more than an
// edge, be of a covering kind and be in a covering state; the lake alone also takes the sign away.
TEST_F(CoverTest, ALotIsCoveredByARealOverlapOfItsCoveringKindsAndTheLakeTakesItsSign) {
  struct Case {
    std::string name;
    // Called only in the loop below, so building the table places nothing and each case starts on
    // a level without the others' covers.
    std::function<void()> put;
    bool available;
    // Checked apart from `available`, since the two differ: a road pit blocks the lot but leaves
    // its sign wanted, while the lake clears both.
    bool signWanted;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, true, true},
      {"a road pit over it", [this] { Put<Game::RoadObstacle, Game::RoadPitEditor>(RightOfLot(-10)); }, false,
       true},
      {"a road pit touching its edge",
       [this] { Put<Game::RoadObstacle, Game::RoadPitEditor>(RightOfLot(0)); }, true, true},
      {"the wall hole lake over it",
       [this] { Put<Game::MapObject, Game::WallHoleLakeEditor>(RightOfLot(-10)); }, false, false},
      {"a road stone over it", [this] { Put<Game::MapObject, Game::RoadStoneEditor>(RightOfLot(-10)); },
       false, true},
      {"a kind that covers no lot (road thorns)",
       [this] { Put<Game::MapObject, Game::RoadThornsEditor>(RightOfLot(-10)); }, true, true},
      {"a full-grown tree on it",
       [this] { Put<Game::Tree, Game::TreeEditor>({420.0f, 440.0f, 60.0f, 100.0f}); }, true, true},
      {"a regrowing tree with its trunk on it",
       [this] { Put<Game::Tree, Game::TreeEditor>({420.0f, 440.0f, 60.0f, 100.0f})->growing = 1; }, false,
       true},
      {"a regrowing tree with only its crown on it",
       [this] { Put<Game::Tree, Game::TreeEditor>({490.0f, 440.0f, 60.0f, 100.0f})->growing = 1; }, true,
       true},
      {"the swamps druid on it",
       [this] { Put<Game::SwampsDruid, Game::SwampsDruidEditor>(RightOfLot(-10)); }, false, true},
      {"the swamps druid fading out",
       [this] { Put<Game::SwampsDruid, Game::SwampsDruidEditor>(RightOfLot(-10))->fadingIn = 0; }, true,
       true},
      {"the super spider nest",
       [this] { Put<Game::SuperSpiderNest, Game::SuperSpiderNestEditor>(RightOfLot(-10)); }, false, true},
      {"the super spider nest cleared",
       [this] { Put<Game::SuperSpiderNest, Game::SuperSpiderNestEditor>(RightOfLot(-10))->alpha = 0.0f; },
       true, true},
      {"the lake over a road pit over it",
       [this] {
         // The pit alone would leave the sign wanted. With the lake added after it, a pass that
         // stopped at the first cover it met would give the wrong sign.
         Put<Game::RoadObstacle, Game::RoadPitEditor>(RightOfLot(-10));
         Put<Game::MapObject, Game::WallHoleLakeEditor>(RightOfLot(-10));
       },
       false, false},
  };
  for (const Case& c : cases) {
    // A fresh lot for each case, so no availability, sign or fade carries over from the one
    // before. The position must stay at (400, 500), because kLotTouch and the rectangles in the
    // table are worked out from it.
    Handle<BuildPlace> lot = Lot({.x = 400, .y = 500});
    c.put();
    // A single pass with no object update after it: the sign alpha and the fade checked below must
    // be set by the pass itself, not eased towards over later frames.
    level->UpdateBuildPlaces();
    EXPECT_EQ(lot->available, c.available ? 1 : 0) << c.name;
    EXPECT_EQ(lot->signWanted, c.signWanted ? 1 : 0) << c.name;
    EXPECT_EQ(lot->signAlpha, c.signWanted ? 1.0f : 0.0f) << c.name << ": the lake takes it at once";
    EXPECT_EQ(lot->fade, c.available ? 1.0f : 0.5f) << c.name << ": at once";
    level->RemoveObject(lot);
    Clear();
  }
}

TEST_F(CoverTest, OnlyFreeLotsAndLotsOfBrokenBuildingsAreWeighed) {
  ASSERT_TRUE(Game::RegisterStartBuilding(1, 26, &lots_test::MakeTestBuilding, "test building"));
  // Both lots stand on the same spot under the same pit, so the building number is all that can
  // make their results differ.
  Handle<BuildPlace> standing = Lot({.x = 400, .y = 500, .building = 3});
  Handle<BuildPlace> broken = Lot({.x = 400, .y = 500, .building = 16});
  Put<Game::RoadObstacle, Game::RoadPitEditor>(RightOfLot(-10));
  level->UpdateBuildPlaces();
  EXPECT_EQ(standing->available, 1) << "a standing building keeps its lot as it is";
  EXPECT_EQ(broken->available, 0);
}

// Unlike a lot, a pit is covered by mere edge contact. The pulse belongs to the change from
// covered to free, not to being free, which is why the passes below run in this order on the same
// objects.
TEST_F(CoverTest, PitsAndPuddlesCountAnEdgeContactAndAFreedPitIsPointedOutOnce) {
  const Rect pitArea{300.0f, 300.0f, 40.0f, 30.0f};
  Handle<Game::RoadObstacle> pit = Put<Game::RoadObstacle, Game::RoadPitEditor>(pitArea);
  Handle<Game::RoadObstacle> puddle = Put<Game::RoadObstacle, Game::RoadPuddleEditor>({500.0f, 300.0f, 40.0f, 30.0f});
  // Road snow touching the pit's right edge, and over the puddle (which only the lake covers).
  Handle<Game::MapObject> snow = Put<Game::MapObject, Game::RoadSnowEditor>({340.0f, 300.0f, 200.0f, 30.0f});
  // The pit ends at x = 300 + 40 = 340, just where the snow begins, so they only touch. The snow
  // runs on to 540 and lies over the whole puddle, which must stay available all the same.
  level->UpdateRoadPits();
  EXPECT_EQ(pit->available, 0) << "an edge contact covers a pit";
  EXPECT_EQ(pit->brightness, 0.5f) << "at once";
  EXPECT_EQ(puddle->available, 1);
  EXPECT_EQ(puddle->pulse1, -1.0f) << "free all along: no pulse";

  // The lake starts at (530, 320) and the puddle ends at (540, 330), so they share a 10 by 10
  // corner. The pit, ending at x = 340, is far from it.
  Handle<Game::MapObject> lake = Put<Game::MapObject, Game::WallHoleLakeEditor>({530.0f, 320.0f, 50.0f, 50.0f});
  level->UpdateRoadPits();
  EXPECT_EQ(puddle->available, 0);

  level->RemoveObject(snow);
  level->RemoveObject(lake);
  level->UpdateRoadPits();
  EXPECT_EQ(pit->available, 1);
  EXPECT_EQ(pit->pulse1, 0.0f) << "freed: pointed out";
  EXPECT_EQ(pit->pulse1Rising, 1);
  // Put back to its idle value by hand, so that a pulse wrongly started by the next pass would
  // show as 0.
  pit->pulse1 = -1.0f;
  level->UpdateRoadPits();
  EXPECT_EQ(pit->pulse1, -1.0f) << "still free: no second pulse";
}

TEST_F(CoverTest, QuestFlowersAreCoveredByARegrowingTreeOrRoadThornsAndDimAtOnce) {
  Handle<Game::QuestFlowers> flowers = Put<Game::QuestFlowers, Game::QuestFlowersEditor>({300.0f, 300.0f, 40.0f, 30.0f});
  // The tree spans y 230 to 330, so its foot is level with the lower edge of the flowers.
  Handle<Game::Tree> tree = Put<Game::Tree, Game::TreeEditor>({280.0f, 230.0f, 80.0f, 100.0f});  // trunk over them
  level->UpdateQuestFlowers();
  EXPECT_EQ(flowers->free, 1) << "a full-grown tree covers nothing";
  tree->growing = 1;
  level->UpdateQuestFlowers();
  EXPECT_EQ(flowers->free, 0);
  EXPECT_EQ(flowers->brightness, 0.5f);
  // A full-grown tree covers nothing, so from here the thorns are the only possible cover. They
  // start at x = 340, where the flowers end, so edge contact counts here too.
  tree->growing = 0;
  Put<Game::MapObject, Game::RoadThornsEditor>({340.0f, 300.0f, 20.0f, 20.0f});  // touching the right edge
  level->UpdateQuestFlowers();
  EXPECT_EQ(flowers->free, 0);
}

}  // namespace
