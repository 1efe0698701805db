#pragma once
// What the tests of Loki's scenes and Mad share: the objects' test level (objects_level.h) with
// short comics of their names (one second, written by the comic writer), a ring of blocked cells
// that keeps the workers from a point until it is cleared, the scenes' records set in code, the
// dialogue windows on the level and their "skip" button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/app/animation_object.h"
#include "game/characters/loki33.h"
#include "game/characters/loki38.h"
#include "game/characters/loki39.h"
#include "game/characters/mad.h"
#include "game/characters/scene_script.h"
#include "game/characters/npc_dialog.h"
#include "game/templates/editor_classes.h"
#include "tests/game/characters/speaker_level.h"
#include "tests/game/objects/objects_level.h"
#include "tools/anm2writer/anm2writer.h"

namespace characters_test {

inline constexpr const char* kSceneComics[] = {"npc_stolen_chest_dialog", "npc_broken_chest_dialog",
                                               "npc_druid_speech_30",    "npc_mad_speech_0",
                                               "npc_mad_speech_1",       "npc_loki38_speech_0"};

// A one-page comic of a second, as "data\comics\<name>.anm2" and its track list; cut after `keep`
// bytes when asked (a comic that cannot be read).
inline game_test::SampleTree WithShortComic(game_test::SampleTree tree, const std::string& name, size_t keep = 0) {
  anm2writer::Animation animation;
  std::string error;
  EXPECT_TRUE(anm2writer::ParseDescription("track 0 1 page\nnode page\n  alpha 0 1\n  alpha 1 1\nend\n", &animation,
                                           &error))
      << error;
  const std::vector<uint8_t> bytes = anm2writer::Anm2Bytes(animation.root);
  std::string text(bytes.begin(), bytes.end());
  if (keep) text.resize(keep);
  tree.File("data\\comics\\" + name + ".anm2", text);
  const std::vector<uint8_t> tracks = anm2writer::AplBytes(animation.tracks);
  tree.File("data\\comics\\" + name + ".apl", std::string(tracks.begin(), tracks.end()));
  return tree;
}

// A blocker of the road: list 0 its cells, list 1 none (Loki38's template: two lists, made without
// arguments).
class Wall final : public Game::MapObject {
 public:
  Wall() { interactive = acceptsInput = highlightsOnHover = 0; }
  void ApplyPlacement() override { SetPosition(Game::PlacementPoint(*this)); }
};

class LokiScenes : public objects_test::ObjectsLevel {
 protected:
  // Cut comics instead of readable ones.
  virtual size_t ComicBytes() const { return 0; }
  game_test::SampleTree Tree() const override {
    game_test::SampleTree tree = game_test::SampleKit::FullSample();
    for (const char* name : kSceneComics) tree = WithShortComic(std::move(tree), name, ComicBytes());
    return tree;
  }
  void TearDown() override {
    auto& settings = MetadataNative::gMetadata->Objects.OtherSettings;
    settings.Loki33.EscapePoints.Clear();
    ObjectsLevel::TearDown();
  }

  // The scenes' records.
  static void EscapePoints33(std::initializer_list<MetadataNative::IntPoint> points, MetadataNative::IntPoint chest = {}) {
    auto& record = MetadataNative::gMetadata->Objects.OtherSettings.Loki33;
    record.EscapePoints.Clear();
    for (const MetadataNative::IntPoint& p : points) {
      auto point = std::make_unique<MetadataNative::Loki33Point>();
      point->Point = p;
      record.EscapePoints.Append(std::move(point));
    }
    record.ChestOffset = chest;
    ++record.node.stamp;
  }

  // A ring of blocked cells 30 to 40 px about (x, y), standing until Clear.
  Handle<Game::MapObject> WallAround(int32_t x, int32_t y) {
    if (!wallClass) {
      UseClass<Wall, Game::Loki38Editor>();
      wallClass = true;
    }
    std::vector<Game::IntPoint> ring;
    for (int32_t dy = -40; dy <= 40; dy += 6) {
      for (int32_t dx = -40; dx <= 40; dx += 6) {
        if (std::max(std::abs(dx), std::abs(dy)) >= 30) ring.push_back({dx, dy});
      }
    }
    auto& kind = MakeTemplate<Game::Loki38Editor>({.blocked = {ring, {}}, .name = "Objects\\Test\\Wall"});
    Handle<Game::MapObject> wall = Place<Game::MapObject>(kind, x, y);
    EXPECT_TRUE(wall);
    return wall;
  }
  void Clear(Game::MapObject& wall) {
    wall.variant = 1;
    level->RefreshMap();
  }

  // The dialogue windows on the level.
  std::vector<Game::NPCDialog*> Windows() const { return OnLevel<Game::NPCDialog>(); }
  // Closes the first open window by its "skip" button and steps until it has gone.
  void Skip() {
    std::vector<Game::NPCDialog*> open = Windows();
    ASSERT_FALSE(open.empty()) << "a window is open";
    Game::NPCDialog& window = *open[0];
    const Game::Button& button = *window.skipButton;
    const Point at{button.x + button.width / 2.0f, button.y + button.height / 2.0f};
    window.OnPress(at, 0);
    window.OnRelease(at, 0);
    Tick();
    ASSERT_TRUE(window.closing) << "skip closes it";
  }
  // Steps until the level's timer has passed `seconds` (windows left open).
  void TickPast(float seconds) {
    TickUntil([&] { return level->levelTime > seconds; }, 100000);
  }

  bool wallClass = false;
};

}  // namespace characters_test
