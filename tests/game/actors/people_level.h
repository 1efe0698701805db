#pragma once
// What the tests of people on a level share: the sample's first level, the game booted whole on
// it (on the sample as built, or with files changed), its walk map replaced by fixture grids, map
// objects to walk to, its trees taken off for a test that wants the meadow empty, the level's
// stock, the sounds started and the objects of a class on it.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "data/metadata/metadata_records.h"
#include "engine/sound/sound_lib.h"
#include "game/actors/active_object.h"
#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/actors/oriented_animation.h"
#include "game/actors/task.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/effects/float_text.h"
#include "game/app/level_services.h"
#include "game/level/level.h"
#include "game/level/value_object.h"
#include "game/objects/tree.h"
#include "game/templates/object_editor.h"
#include "presentation/game_sound.h"
#include "presentation/resource_caches.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/presentation/map_grid_fixture.h"

namespace people_test {

inline constexpr float kStep = 0.017f;

// A sprite description file of these animations, twelve frames of 0.1 s each (one small piece of
// the description file's first page a frame): fixtures in which every set loops in 1.2 s.
inline std::string TwelveFrameSprites(const std::vector<std::string>& names) {
  std::string xml = "<animations>";
  for (const std::string& name : names) {
    xml += "<animation name=\"" + name + "\">";
    for (int f = 0; f < 12; ++f) {
      xml += "<frame><sprite image=\"0\" left=\"" + std::to_string(f * 4) +
             "\" top=\"0\" width=\"4\" height=\"4\" x=\"0\" y=\"0\"/></frame>";
    }
    xml += "</animation>";
  }
  return xml + "</animations>";
}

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
    // The level's start sound holds the workers' voices back until it ends, which the headless
    // mixer never lets it do.
    Game::gGame->ambientSound->trackedSounds.Clear();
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
  // A map object (of class T) on the level at (x, y) with one enter point at its position.
  template <class T = Game::MapObject>
  Handle<T> Target(float x, float y) {
    auto made = std::make_unique<Game::ObjectEditor>();
    made->HotSpotX = made->HotSpotY = 0.0f;
    made->enterPoints.Append(Game::OrientedPoint{0, 0, 4});
    Handle<T> target = Create<T>();
    target->objectTemplate = made.get();
    target->x = x;
    target->y = y;
    templates.push_back(std::move(made));
    level->AddObject(target);
    level->levelMap->Register(target);
    return target;
  }

  static Handle<Game::ActiveObject> Owner(const Game::ActiveObject& actor) {
    return Handle<Game::ActiveObject>::FromIndexCounted(actor.selfIndex);
  }
  // A job as the job queue hands it over: the walk to the target (StartTask, with the delay), then
  // the work there (QueueTask) when there is any.
  static void Hire(Game::ActiveObject& actor, Handle<Game::MapObject> target, Handle<Game::Task> work = {},
                   float delay = 0.0f) {
    Handle<Game::Task> start = Game::MakeStepTask(Owner(actor));
    start->steps.Append(Game::MakeTargetTask(Owner(actor), std::move(target)));
    actor.StartTask(start, delay);
    if (work) actor.QueueTask(work);
  }
  // A task of one timed action; a work step unless told.
  static Handle<Game::Task> Timed(const Game::ActiveObject& actor, const char* action, float seconds,
                                  uint8_t work = 1) {
    Handle<Game::Task> task = Game::MakeStepTask(Owner(actor));
    task->steps.Append(Game::MakeTimedActionTask(Owner(actor), String(action), seconds, work));
    return task;
  }
  // A task of one walk to the target.
  static Handle<Game::Task> WalkTo(const Game::ActiveObject& actor, Handle<Game::MapObject> target) {
    Handle<Game::Task> task = Game::MakeStepTask(Owner(actor));
    task->steps.Append(Game::MakeTargetTask(Owner(actor), std::move(target)));
    return task;
  }
  // The frame the actor's current set shows.
  static int32_t ShownFrame(const Game::ActiveObject& actor) {
    const Game::OrientedAnimation& set = *actor.currentAnimation;
    return set.entries[set.direction]->currentFrame;
  }
  // The hot spot (the feet) of the actor on the level.
  static Point HotSpot(const Game::GameObject& actor) {
    const Point offset = actor.GetHotSpotOffset();
    return {actor.x + offset.x, actor.y + offset.y};
  }

  int32_t Stock(Game::ResourceKind kind) const { return level->Hud()->Counter(kind)->Amount(); }
  // How many sounds of that name were started since the game began (the tests step the objects
  // themselves, so nothing is pruned).
  static int32_t Plays(const char* name) {
    return game_test::Plays(name);
  }
  // Takes the trees the level placed off it (their shadows go with them) and marks the map again:
  // level -3's meadow east of the main building as it was before it had trees.
  void RemoveTrees() {
    for (Game::Tree* tree : OnLevel<Game::Tree>()) {
      level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(tree->selfIndex));
    }
    level->RefreshMap();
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
