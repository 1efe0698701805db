#pragma once
// Game::Map: the world map, the screen of ScreenId::Map (2000), reached from the main menu's play
// button and after a level or a story comic. It leads the player to the next level.
//
// It is built whole each time it is entered, from the layout file "Data\settings\Levels\map.bin"
// (read once per run through the editor registry) and the current player's stats:
// - the layout "Levels\map": each placement record becomes its object (layout_objects.h): map
//   attractions (map_attraction.h), particle effects (run 5 s ahead), decorations;
// - one level point per level slot (map_point.h), all 47, standing where their records
//   "Map\Point-3" .. "Map\Point44" say, the locked ones in red; a point's index is its level slot
//   (player.h): -3, -2, -1 are slots 0, 1, 2 and level n > 0 is slot n + 2;
// - the fixed pictures of "data\images\map\", each across the wide view from x -171: "background"
//   (layer -1) and "logo" (layer 10), both from their own pages, never the runtime atlas; "ring"
//   (layer 4); the six chapters "chapter_0" .. "chapter_5" (layer 0) with their lights (layer 2);
//   the eleven labels "labels\<language>\1" .. "11" (layer 1);
// - two large menu buttons meeting at the centre of the bottom edge (layer 10).
// Draw order by layer: background, chapters, labels, chapter lights and attractions, points, ring,
// logo and buttons.
//
// Labels. The language is the first line of "data//language.ini" when the labels have a folder of
// that name; else, and without the file, "english", as for the texts (a language named without its
// own labels is told in one log line).
//
// Chapters. Chapter 0 holds the tutorial levels -3..-1, chapter c of 1..4 the levels 10c - 9 ..
// 10c and the bonus level 40 + c; chapter 5 is drawn but no level lights it. The chapter of the
// selected level lights up: its light rises by 2 a second (falls the same elsewhere) and is drawn
// additive at (sin(3 x clock) x 0.1 + 0.5) x light, a gentle pulse.
//
// Selection. Pressing an open point selects it (SelectPoint) and enables the start button. The map
// opens with the level the player should play next selected (InitialMapSlot): the last open slot
// before the first locked one, or a bonus level that has just opened.
// - "return to main menu" (left of x 512) asks for the main menu (1000);
// - "map start" (right of x 512), or a double click on an open point: stores the selected slot as
//   the mode's lastSelectedSlot; for level -3 asks for story comic 1 (3001) and marks comic 1
//   unlocked, for -2 comic 2 (3002) and comic 2; for any other level asks for its briefing (screen
//   id = the level number); then saves the profiles.
// Where the player last chose is only written here: the map always opens on InitialMapSlot.
//
// Attractions. An attraction is coloured when the level of its record's "order" is won (the point
// of that level is completed); an "order" outside the 47 levels leaves it grey, with a log line.
//
// The in-game editor's layout hooks take only attractions and placed particle effects (their
// templates' map-placeable flag): the object's record joins the layout, and leaves it again.
//
// Failures. A missing map.bin gives an empty layout: the fixed pictures, the points at (0, 0) and
// the buttons. A map.bin that cannot be read whole keeps the records read before the fault, with
// one log line. An object of the layout that cannot be made is left out with a log line. Without a
// current player the map shows no point and the start button stays disabled. A missing picture or
// button template throws GameError from the constructor (the screen switch then goes to the main
// menu).

#include <cstdint>
#include <span>

#include "game/app/animation_object.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/player.h"
#include "game/frontend/map_point.h"
#include "game/gui/button.h"
#include "game/templates/level_editor.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

inline constexpr const char* kMapBackground = "data\\images\\map\\background";
inline constexpr const char* kMapFile = "Data\\settings\\Levels\\map.bin";
inline constexpr const char* kMapLayout = "Levels\\map";

// The level number of a slot: slots 0..2 are -3..-1, slot s from 3 on is level s - 2.
constexpr int32_t LevelForMapSlot(int32_t slot) { return slot < 3 ? slot - 3 : slot - 2; }

// The chapter of a level (see the header comment): 0 for -3..-1, (level - 1) / 10 + 1 for 1..40,
// 1..4 for the bonus levels 41..44.
constexpr int32_t MapChapterOfLevel(int32_t level) {
  if (level < 0) return 0;
  if (level > 40) return level - 40;
  return (level - 1) / 10 + 1;
}

// The slot the map selects when it opens, from the ratings of the kLevelSlotCount slots. With Y the
// slot before the first locked one: bonus level 41, 42 or 43 while it is open and not completed
// when Y is the newest open level of its chapter (slots 13, 23, 33), else Y; level 40 (slot 42)
// when Y is 42 or beyond and level 40 is still to be played; with nothing locked, bonus 44 (slot
// 46) while it waits to be played, else level 40. A profile whose slot 0 is locked gets slot 0.
int32_t InitialMapSlot(std::span<const int32_t> ratings);

// One chapter's land on the map: its picture (an object of its own, which the map puts on the
// screen beside the chapter, layer 0) and the light over it (drawn by the chapter, layer 2).
class MapChapter final : public GameObject {
 public:
  static constexpr int32_t kLayer = 2;
  static constexpr int32_t kCount = 6;

  // "data\images\map\chapter_<c>" and "chapter_<c>_light"; GameError when one is missing.
  explicit MapChapter(int32_t chapter);
  ~MapChapter() override = default;

  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  Handle<AnimationObject> picture{};
  Handle<Animation> light{};
  float lightLevel{};  // 0..1
  float clock{};       // seconds, the pulse's phase
  uint8_t highlighted{};
};

class Map final : public GameScreen {
 public:
  static constexpr int32_t kPointLayer = MapPoint::kLayer;
  static constexpr int32_t kButtonLayer = 10;
  static constexpr float kBackgroundLeft = -171.0f;

  Map();
  ~Map() override = default;

  // A point's press: selects it, enables the start button and lights its chapter.
  void SelectPoint(Handle<MapPoint> point);
  // Button handlers (see the header comment).
  void OnStartButton(Handle<Button> button);
  void OnBackButton(Handle<Button> button);
  // The main menu asked for by a screen's button (the map's back button, the scores screen's).
  static void OnMainMenuButton(Handle<Button> button);

  // The editor's layout hooks (see the header comment).
  bool AddToLayout(Handle<GameObject> object) override;
  bool RemoveFromLayout(Handle<GameObject> object) override;

  LevelEditor* layout{};  // "Levels\map"; the registry owns it
  Array<Handle<MapChapter>> chapters{};
  Handle<Button> backButton{};
  Handle<Button> startButton{};
  Array<Handle<MapPoint>> points{};  // by level slot; none without a player
  int32_t selectedLevel{};           // the level of the selected point
  String labelLanguage{};            // the labels' folder

 private:
  void LoadLayout();
  void AddPoints();
  Handle<Button> AddMenuButton(const char* captionKey, void (Map::*handler)(Handle<Button>), float left);
  // A picture across the wide view from x -171 on the layer; `ownPages`: not in the runtime atlas.
  void AddWidePicture(const String& name, int32_t layer, bool ownPages);
  void AddChapters();
  void AddLabels();
  void SetPointStates(const Player& player);
  void ColourAttractions();
};

}  // namespace Game
