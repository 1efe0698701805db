#pragma once
// Game::Level: the screen on which one level is played. The screen switch makes it for every
// screen id from 80 on (outside the named ones) with the level number id - 100, makes it the
// current screen and the game's levelScreen, and calls Load, then RefreshMap. Every object on the
// level reaches it through the game's levelScreen (Handle<Level>::DynamicCast), code below the
// level through LevelServices.
//
// Load, for level n (NN: n in at least two digits, "07", "12", "-3"):
//   - the level's metadata, "data\settings\levels\level_metadata_NN.bin", into the game's Level
//     record; levelIndex becomes the level's row of the levels sheet: n + 2, or n + 3 below 0;
//   - the level file "Data\settings\Levels\level_NN.bin" (read once a run) and the layout
//     "Levels\level_NN" (empty when the file holds none);
//   - the HUD (the CreateGui step of level_hooks.h), put on the screen; its counters are the
//     level's stock, which then takes the level's start amounts from its row of the levels sheet
//     (RefreshInterface; a level without a row cannot be played: GameError);
//   - the walk map "Data\images\levels\level_NN.map" with the record's "LevelMap" settings, made the
//     screen's level map (a missing grid walks nowhere, the map says so);
//   - the ground "data\images\levels\level_NN\ground" and its side tiles "..._01" to "..._20", kept
//     out of the runtime atlas. No ground, no tiles; the first missing tile ends the list;
//   - one object per placement record through the object factory, added to the screen and
//     registered (RegisterObject). A record the factory makes nothing of is skipped; a record
//     whose object fails while it is built (a picture its class needs is missing) is skipped with
//     an error line naming its template, and the level loads on without it;
//   - won cleared, the level-wide factors reset (ResetLevelFactors), the two job queues made
//     (their mode flag set unless the current player plays hardcore) and put on the screen, the
//     level's music and ambience started (AmbientSoundManager::StartLevel).
// Any other failure (a broken level or metadata file, a full handle table) leaves Load as
// GameError; the screen switch lets the level go and returns to the world map.
//
// Draw: the ground at (0, 0), then the side tiles in ten rows of 768 / 10: tile i (from 0) in row
// i / 2, the even ones in the left band (x -171 .. 0), the odd ones in the right band (x 1024 ..
// 1195), each scaled by 171 / 143 from its picture's box; then the screen's objects by depth.
// Update: the walk map takes up edits of its splines, then the screen's objects step.
//
// The stock (level_stock.cpp) lives in the HUD's counters: AddResources adds profits to them,
// PayCost takes costs from them; HasEnoughPeople counts the workers and druids for an action, and
// the job queues (workerTasks, druidTasks, made by Load) pick the nearest free ones through
// PickFreeWorkers and PickFreeDruids.
//
// When the level goes, the game's Level record is marked not loaded and what the level holds is
// let go; the objects on it first drop their references (the screen base).
//
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/global_task.h"
#include "game/actors/map_object.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/level/hud_services.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class LevelEditor;

class Level final : public GameScreen, public LevelServices {
 public:
  explicit Level(int32_t number);
  ~Level() override;
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  static Handle<Level> Create(int32_t number);
  // The construction step: levelIndex and levelNumber from the number.
  void Init(int32_t number);

  // An object joins the level: the walk map lists it as a blocker or as reach-tracked by its
  // template, and an object of template type 11 becomes the main building (the last one wins).
  // Objects without a template are not registered.
  void RegisterObject(Handle<GameObject> object);

  // The HUD's services; null while the level has no HUD.
  HudServices* Hud() const;

  // Screen slots.
  // The HUD takes the level's start amounts again.
  void RefreshInterface() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  LevelServices* AsLevel() override { return this; }

  // LevelServices.
  bool GoalsMet() override { return won; }
  SoundInstance* RainSound() override { return nullptr; }  // until the level has rain
  void Load() override;
  void RefreshMap() override;
  Handle<GameObject> MainBuilding() override { return mainBuilding; }
  bool Halted() override { return halted; }
  int32_t LevelNumber() override { return levelNumber; }
  void AddResources(const ObjectInfo& record) override;
  void PayCost(const ObjectInfo* row, CostKind kind, Handle<GameObject> object) override;
  bool HasEnoughPeople(const ObjectInfo& row, CostKind kind) override;
  void PickFreeWorkers(int32_t wanted, Array<Handle<Human>>& out, const Handle<MapObject>& target) override;
  void PickFreeDruids(int32_t wanted, Array<Handle<Human>>& out, const Handle<MapObject>& target) override;
  GlobalTaskManager* WorkerTasks() override { return workerTasks.Get(); }
  GlobalTaskManager* DruidTasks() override { return druidTasks.Get(); }

  // Fields, in order.
  int32_t levelIndex{};   // the level's row of the levels sheet once loaded
  int32_t levelNumber{};  // screen id - 100
  LevelEditor* layout{};  // the placements; the editor registry owns it
  Handle<GameObject> gui{};  // the HUD, which holds the stock; empty without one
  Handle<GameObject> mainBuilding{};
  Handle<Animation> ground{};
  Array<Handle<Animation>> groundTiles{};  // the side tiles, in number order
  int32_t groundRows{};                    // 10 once loaded
  int32_t groundTileFactor{};              // 1: the loader asks for 2 x rows x factor tiles
  bool won{};                              // every goal is met
  bool halted{};                           // play is held
  Handle<Metadata::Level> metadata{};      // the view over the game's Level record
  Array<Handle<MapObject>> druidHuts{};    // a hut joins when built and leaves when demolished
  Handle<GlobalTaskManager> workerTasks{};  // the workers' job queue, on the screen once loaded
  Handle<GlobalTaskManager> druidTasks{};   // the druids' job queue, on the screen once loaded

 private:
  void CreateGui();
  void LoadGround(const String& number);
  void CreatePlacedObjects();
  void DrawGround(QuadBatcher& batcher);
};

}  // namespace Game
