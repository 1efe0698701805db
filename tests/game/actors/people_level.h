#pragma once
// What the tests of people on a level share: the sample's first level, the game booted whole on
// it (on the sample as built, or with files changed), its walk map replaced by fixture grids, map
// objects to walk to, the level's stock, the sounds started and the objects of a class on it.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/metadata/metadata_records.h"
#include "engine/sound/sound_lib.h"
#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/app/game.h"
#include "game/effects/float_text.h"
#include "game/app/level_services.h"
#include "game/level/level.h"
#include "game/level/value_object.h"
#include "game/templates/object_editor.h"
#include "presentation/game_sound.h"
#include "presentation/resource_caches.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/presentation/map_grid_fixture.h"

namespace people_test {

inline constexpr float kStep = 0.017f;

// A floating mark's text, read back from its glyphs.
inline std::u16string MarkText(const Game::FloatText& mark) {
  std::u16string text;
  const BitmapFont& font = *mark.layout->Font;
  for (const Game::FormattedTextItem& item : mark.layout->Items) {
    text.push_back(static_cast<char16_t>(item.glyph - font.glyphs.get()));
  }
  return text;
}

class PeopleLevel : public game_test::GameHarness {
 protected:
  // The game on level -3 of the tree.
  void BootLevel(const game_test::SampleTree& tree) {
    ASSERT_NO_FATAL_FAILURE(Boot(tree, game_test::BootTo::Level(-3)));
    level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
    ASSERT_NE(level, nullptr);
  }
  void TearDown() override {
    Game::ResetLevelFactors();
    GameHarness::TearDown();
  }

  // The level's walk map over a grid whose top-left corner is `rows` ('#' kind 0, '.' ground,
  // digits kinds), the rest `fill`, with the splines added so far.
  void MakeMap(const std::vector<std::string>& rows = {}, char fill = '.') {
    static constexpr const char* kMapName = "Data\\images\\levels\\level_91.map";
    gMapGridCache->Clear();  // a map made before keeps its own grid
    gMapGridCache->Insert(String(kMapName).ToLower(), map_grid_test::GridFromRows(rows, fill));
    Game::InstallLevelMap(*level, Game::LevelMap::Create(kMapName, record));
  }
  void AddSpline(const char* name, std::initializer_list<MetadataNative::IntPoint> points) {
    auto spline = std::make_unique<MetadataNative::Spline>();
    spline->Name = name;
    for (const MetadataNative::IntPoint& p : points) spline->Points.Append(p);
    record.Splines.Append(std::move(spline));
  }
  // A map object on the level at (x, y) with one enter point at its position.
  Handle<Game::MapObject> Target(float x, float y) {
    auto made = std::make_unique<Game::ObjectEditor>();
    made->HotSpotX = made->HotSpotY = 0.0f;
    made->enterPoints.Append(Game::OrientedPoint{0, 0, 4});
    Handle<Game::MapObject> target = Create<Game::MapObject>();
    target->objectTemplate = made.get();
    target->x = x;
    target->y = y;
    templates.push_back(std::move(made));
    level->AddObject(target);
    level->levelMap->Register(target);
    return target;
  }

  int32_t Stock(Game::ResourceKind kind) const { return level->Hud()->Counter(kind)->Amount(); }
  // How many sounds of that name were started since the game began (the tests step the objects
  // themselves, so nothing is pruned).
  static int32_t Plays(const char* name) {
    return game_test::Plays(name);
  }
  // The objects of class T on the level, in the order they joined it.
  template <class T>
  std::vector<T*> OnLevel() const {
    return game_test::ObjectsOn<T>(*level);
  }

  Game::Level* level = nullptr;
  MetadataNative::LevelMap record;  // the fixture map's record; outlives the map (the level holds it)
  std::vector<std::unique_ptr<Game::ObjectEditor>> templates;
};

}  // namespace people_test
