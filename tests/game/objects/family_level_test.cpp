// The whole family of the waves, trees, ferries, totems, treasures, waymarks, wisps, fields, the
// yeti's, the wall holes, pillars, snake objects, stone falls, ship, snowman and super spiders on one
// level: loaded, played for ten seconds and left, everything they made goes with them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/screen_id.h"
#include "game/level/level.h"
#include "game/objects/ship.h"
#include "game/objects/shuttle_station.h"
#include "game/objects/snake_altar.h"
#include "game/objects/snow_man.h"
#include "game/objects/statue_fragment.h"
#include "game/objects/stone_fall.h"
#include "game/objects/stone_fall_manager.h"
#include "game/objects/stone_pillar.h"
#include "game/objects/super_spider.h"
#include "game/objects/super_spider_nest.h"
#include "game/objects/time_artefact.h"
#include "game/objects/totem.h"
#include "game/objects/treasure.h"
#include "game/objects/treasure_chest.h"
#include "game/objects/tree.h"
#include "game/objects/wall_hole.h"
#include "game/objects/wave.h"
#include "game/objects/waymark.h"
#include "game/objects/wheat_field.h"
#include "game/objects/wisps.h"
#include "game/objects/yeti.h"
#include "game/objects/yeti_cave.h"
#include "game/objects/yeti_map_object.h"
#include "game/objects/yeti_waypoint.h"
#include "runtime/handle_table.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/objects/family_level.h"

namespace {

using game_test::BootTo;

class FamilyLevelTest : public game_test::GameHarness {
 protected:
  // The cast result is dereferenced unchecked, so levelScreen must be set and hold a Game::Level.
  // The lookups below share that condition, and the test waits for the level before its first one.
  Game::Level& TheLevel() const { return *dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get()); }

  // Counts through a dynamic handle cast, so an object of a derived type also counts under its
  // base. That is how seven different rewards add up to seven Game::Treasure further down.
  template <class T>
  int32_t Count() const {
    int32_t n = 0;
    for (const Handle<Game::GameObject>& object : TheLevel().objects) n += Handle<T>::DynamicCast(object) ? 1 : 0;
    return n;
  }
  // Takes the earliest match in the level's list order and gives an empty handle when nothing
  // matches, so callers assert on the result before they use it.
  template <class T>
  Handle<T> First() const {
    for (const Handle<Game::GameObject>& object : TheLevel().objects) {
      if (Handle<T> found = Handle<T>::DynamicCast(object)) return found;
    }
    return {};
  }
};

TEST_F(FamilyLevelTest, LoadedPlayedAndLeftTheLevelLetsGoOfEveryObjectItsFamilyMade) {
  ASSERT_NO_FATAL_FAILURE(Boot(objects_test::FamilySample(), BootTo::Screen(Game::ScreenId::Map)));
  // Read on the map before the level is requested and compared on the map again at the end, so
  // both readings are taken on the same screen.
  const int32_t before = HandleTable::liveCount;
  Game::gGame->RequestScreen(Game::ScreenId::LevelScreenBase + objects_test::kFamilyLevel);
  // The request does not put the level up at once. Waiting for the fade and the screen together
  // makes sure that TheLevel() has something to return.
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f && Game::gGame->levelScreen; }, 240, "the level"));

  // The counters are stored as functions and run in the loop below. The wisp and the stone fall
  // manager have no entry in FamilyPlacements, so those rows look for objects that were not placed
  // by name there.
  const struct {
    const char* kind;
    std::function<int32_t()> count;
  } kinds[] = {
      {"wave", [&] { return Count<Game::Wave>(); }},
      {"tree", [&] { return Count<Game::Tree>(); }},
      {"ferry", [&] { return Count<Game::ShuttleStation>(); }},
      {"totem", [&] { return Count<Game::Totem>(); }},
      {"chest", [&] { return Count<Game::TreasureChest>(); }},
      {"waymark", [&] { return Count<Game::Waymark>(); }},
      {"wisps", [&] { return Count<Game::Wisps>(); }},
      {"wisp", [&] { return Count<Game::Wisp>(); }},
      {"wheat field", [&] { return Count<Game::WheatField>(); }},
      {"statue fragment", [&] { return Count<Game::StatueFragment>(); }},
      {"time artefact", [&] { return Count<Game::TimeArtefact>(); }},
      {"yeti", [&] { return Count<Game::YetiMapObject>(); }},
      {"yeti waypoint", [&] { return Count<Game::YetiWaypoint>(); }},
      {"yeti cave", [&] { return Count<Game::YetiCave>(); }},
      {"wall hole", [&] { return Count<Game::WallHole>(); }},
      {"wall hole lake", [&] { return Count<Game::WallHoleLake>(); }},
      {"stone pillar", [&] { return Count<Game::StonePillar>(); }},
      {"snake altar", [&] { return Count<Game::SnakeAltar>(); }},
      {"snake teeth", [&] { return Count<Game::SnakeTeeth>(); }},
      {"stone fall", [&] { return Count<Game::StoneFall>(); }},
      {"stone fall manager", [&] { return Count<Game::StoneFallManager>(); }},
      {"ship", [&] { return Count<Game::Ship>(); }},
      {"snowman", [&] { return Count<Game::SnowMan>(); }},
      {"super spider", [&] { return Count<Game::SuperSpider>(); }},
      {"super spider nest", [&] { return Count<Game::SuperSpiderNest>(); }},
  };
  // A lower bound rather than an exact number: the family is added after level -3's own layout,
  // and the yeti's waypoint is placed twice.
  for (const auto& k : kinds) EXPECT_GE(k.count(), 1) << "the level holds a " << k.kind;
  // Level -3's map has no splines for the ferry's links and the ship's path: both say so and stay.
  for (const std::string& line : LogErrors()) {
    const bool noSpline = line.find("shuttle_forward_1\" is not on the level") != std::string::npos ||
                          line.find("ship_path_1\" is not on the level") != std::string::npos;
    if (!noSpline) ADD_FAILURE() << line;
  }
  {
    // The braces end this handle's life here, as with the chest below, so the test itself holds no
    // object of the level when the live handles are compared.
    const Handle<Game::YetiMapObject> yeti = First<Game::YetiMapObject>();
    ASSERT_TRUE(yeti);
    EXPECT_TRUE(yeti->yeti) << "the yeti's figure";
  }
  // The rewards come out of their owners in play: here out of the chest, one of each kind.
  {
    const Handle<Game::GameObject> chest = First<Game::TreasureChest>();
    ASSERT_TRUE(chest);
    Game::Treasure::Spawn<Game::TreasureFood>(chest, 0.0f);
    Game::Treasure::Spawn<Game::TreasureWood>(chest, 0.1f);
    Game::Treasure::Spawn<Game::TreasureStone>(chest, 0.2f);
    Game::Treasure::Spawn<Game::TreasureSilver>(chest, 0.3f);
    Game::Treasure::Spawn<Game::TreasureKey>(chest, 0.4f);
    Game::Treasure::Spawn<Game::TreasureGem>(chest, 1, 0.5f);
    Game::Treasure::Spawn<Game::TreasureRing>(chest, 0.6f);
    // Counted with no step since the spawns, by the shared base type. An exact seven also means
    // that no treasure lay on the level beforehand.
    EXPECT_EQ(Count<Game::Treasure>(), 7);
  }

  Step(590);  // ten seconds
  ASSERT_TRUE(Game::gGame->levelScreen) << "still playing";
  Game::gGame->RequestScreen(Game::ScreenId::Map);
  // An empty levelScreen shows that the game has let go of the level; counting handles before that
  // would still include its objects.
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f && !Game::gGame->levelScreen; }, 120, "the map"));
  EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::Map);
  EXPECT_EQ(HandleTable::liveCount, before) << "every handle the level made is gone";
}

}  // namespace
