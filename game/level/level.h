#pragma once
// Game::Level: the screen on which one level is played. The screen switch makes it for every
// screen id from 80 on (outside the named ones) with the level number id - 100, makes it the
// current screen and the game's levelScreen, and calls Load, then RefreshMap. Every object on the
// level reaches it through the game's levelScreen (Handle<Level>::DynamicCast), code below the
// level through LevelServices.
//
// Construction (Init): the demolition cursor's two pictures, the wrong-click marker ("gui\no",
// layer 15) and the red strip are made and the last two put on the screen. A picture missing here
// is a broken data tree: GameError.
//
// Load, for level n (NN: n in at least two digits, "07", "12", "-3"; FileNames gives the names):
//   1. the level's metadata, "data\settings\levels\level_metadata_NN.bin", into the game's Level
//      record; levelIndex becomes the level's row of the levels sheet: n + 2, or n + 3 below 0;
//   2. the level file "Data\settings\Levels\level_NN.bin" (read once a run) and the layout
//      "Levels\level_NN" (empty when the file holds none);
//   3. the HUD (the CreateGui step of level_hooks.h), put on the screen; its counters are the
//      level's stock, which then takes the level's start amounts from its row of the levels sheet
//      (RefreshInterface; a level without a row cannot be played: GameError);
//   4. the walk map "Data\images\levels\level_NN.map" with the record's "LevelMap" settings, made
//      the screen's level map (a missing grid walks nowhere, the map says so);
//   5. the caustics "data\images\caustics.png"; the water "data\images\levels\level_NN\water",
//      the ground "...\ground" and its side tiles "..._01" to "..._20", all kept out of the runtime
//      atlas. No water: no ripples; no ground: no tiles; the first missing tile ends the list;
//   6. with water, the ripples, run 10 s ahead (level 4's at strength 0.3), each step dropping the
//      water's wave sources into them (OnRipplesStep), and the water's 512 x 512 render target;
//      the cells of the ripples' mesh that the ground and its side tiles hide with opaque pixels
//      are left out of the water's draw, and with every cell hidden the water is not drawn at all;
//   7. the tutorial (CreateTutorial), put on the screen;
//   8. one object per placement record through the object factory, added to the screen and
//      registered (RegisterObject). A record the factory makes nothing of is skipped; a record
//      whose object fails while it is built (a picture its class needs is missing) is skipped, and
//      the level loads on without it: one error line per template names how many of its objects
//      were left out, where the first stood and why; a placed particle effect runs 5 s ahead;
//   9. won cleared; the characters' quests set up (SetUpQuests) now that every object exists; the
//      timer let run; the three cover passes (UpdateBuildPlaces, UpdateRoadPits,
//      UpdateQuestFlowers); the level-wide factors reset (ResetLevelFactors); the two job queues
//      made (their mode flag set unless the current player plays hardcore) and put on the screen;
//      the experience of the level set to 0; the birds and the stone falls (Birds, StoneFalls) put
//      on the screen; the level's music and ambience started;
//  10. the weather: rain and snow made from their powers and set from their entries (weather.h;
//      the rain's loop plays on every level, silent without rain); one overlay at most, darkness
//      on a night level, else fog when the fog is on, else a blizzard, with the fog's density and
//      the weather's fog controllers;
//  11. the room left in the resource registry: a level that leaves fewer than 512 entries free for
//      play, plus one for each entry of its weather's "Lightnings" (a lightning holds one while its
//      thunder plays), does not fit, and its refusal names what holds the entries (its placed
//      objects, the rest of its set-up, what the game held before); then a lightning per entry;
//      the water's lava mode;
//  12. the checks of its data (CheckSetUp, game/objects/level_set_up.h): one error line for each
//      fault that leaves the level unwinnable or that its objects would take without a word; the
//      level opens all the same.
// Any other failure (a broken level or metadata file, a missing picture of the level's own) leaves
// Load as GameError, and so does a level too large for the handle table or the resource registry
// ("level N is too large for the game: ..."), refused whole rather than played with objects left
// out at random; the screen switch lets the level go, says why and returns to the world map.
// During play the tables may still fill: what cannot be made then is left out (LogLeftOut) and
// play goes on.
//
// Draw: the water through its ripples, the overlay's target painted (a night, a fog, a blizzard),
// the ground at (0, 0), then the side tiles in ten rows of 768 / 10: tile i (from 0) in row i / 2,
// the even ones in the left band (x -171 .. 0), the odd ones in the right band (x 1024 .. 1195),
// each scaled by 171 / 143 from its picture's box; then the objects' overlays (a floating chest's
// reflection) and the screen's objects by depth (the rain and snow on layer 20, the overlay on
// 30).
// Update: the walk map takes up edits of its splines, the ripples step, then the screen's objects.
//
// The stock (level_stock.cpp) lives in the HUD's counters: AddResources adds profits to them,
// PayCost takes costs from them; HasEnoughPeople counts the workers and druids for an action, and
// the job queues (workerTasks, druidTasks, made by Load) pick the nearest free ones through
// PickFreeWorkers and PickFreeDruids.
//
// When the level goes, the game's Level record is marked not loaded and what the level holds is
// let go, last field first; the objects on it first drop their references (the screen base).
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "data/metadata/metadata_views.h"
#include "game/actors/global_task.h"
#include "game/actors/map_object.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/effects/shadow_map.h"
#include "game/effects/water_ripples.h"
#include "game/effects/weather.h"
#include "game/gui/info_icon.h"
#include "game/gui/pop_up_window.h"
#include "game/level/hud_services.h"
#include "game/level/level_red_strip.h"
#include "presentation/animation_player.h"
#include "presentation/image.h"
#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class LevelEditor;
class LevelInfo;

class Level final : public GameScreen, public LevelServices {
 public:
  explicit Level(int32_t number);
  ~Level() override;
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  static Handle<Level> Create(int32_t number);
  // The construction step (see the header).
  void Init(int32_t number);

  // The names of a level's files and its row of the levels sheet.
  struct Files {
    String metadata;  // "data\settings\levels\level_metadata_NN.bin"
    String level;     // "Data\settings\Levels\level_NN.bin"
    String layout;    // "Levels\level_NN", the layout's name in the editor registry
    String walkMap;   // "Data\images\levels\level_NN.map"
    String pictures;  // "data\images\levels\level_NN\", the folder of water and ground
    int32_t row;      // of the levels sheet: n + 2, or n + 3 below 0
  };
  static Files FileNames(int32_t number);
  // Why level `number` cannot be opened ("" when it can): no row in the levels sheet, a refused
  // row, or no level file. The command line's --level asks it before the first screen.
  static std::string WhyNotOpenable(int32_t number);

  // An object joins the level: the walk map lists it as a blocker or as reach-tracked by its
  // template, and an object of template type 11 becomes the main building (the last one wins).
  // Objects without a template are not registered.
  void RegisterObject(Handle<GameObject> object);

  // The level being played (the game's levelScreen); null on other screens.
  static Level* Played();

  // The title line of the level being played (the game's levelScreen), from its row of the levels
  // sheet: "<chapter> 2 - <level index> 5", "<tutorial> - <level index> 1" for chapter 0, only
  // "<bonus level header>" for level numbering 999 (the <keys> in the player's language).
  // GameError when no level is played or its row is missing.
  static WString HeaderText();
  // The same for a row of the levels sheet.
  static WString HeaderTextOf(const LevelInfo& row);

  // The water's wave sources disturb the ripples, each on one step in five on average: the cell
  // under the source's "Position" (plus the margin) is raised to 10000; a source off the grid is
  // ignored. The ripples call it after each step, with the level as their target.
  static void OnRipplesStep(BaseClass& level, WaterRipples& ripples);

  // The load's step for a level with water: the ripples, run 10 s ahead with the wave sources
  // (strength 0.3 on level 4, else 1.0), and the water's render target.
  void StartRipples();
  // Hides from the ripples the cells of their mesh that the ground and its side tiles, drawn over
  // them, cover with opaque pixels (read from the pictures' files). Run by the first draw, which
  // loads the ground's pages from the same decode, not by the load.
  void HideWaterUnderGround();

  // Keeps the goal "restore settlement" in step with the level's lots: while a lot is free or
  // holds a broken building the goal is taken back (GoalItem::ResetProgress), else it is given
  // its whole target, from nobody. Nothing on a level without goals panel.
  void UpdateRestoreSettlementGoal();

  // The HUD's services; null while the level has no HUD.
  HudServices* Hud() const;

  // Screen slots.
  // The HUD takes the level's start amounts again.
  void RefreshInterface() override;
  // Escape goes to the HUD first (HudServices::OnEscape).
  bool OnGameKey(int32_t key, int32_t flags) override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  LevelServices* AsLevel() override { return this; }

  // LevelServices.
  bool GoalsMet() override { return won; }
  SoundInstance* RainSound() override { return rain ? rain->Loop() : nullptr; }
  void Load() override;
  void RefreshMap() override;
  Handle<GameObject> MainBuilding() override { return mainBuilding; }
  bool Halted() override { return halted; }
  int32_t LevelNumber() override { return levelNumber; }
  void AddResources(const ObjectInfo& record) override;
  void PayCost(const ObjectInfo* row, CostKind kind, Handle<GameObject> object) override;
  bool HasEnoughPeople(const ObjectInfo& row, CostKind kind) override;
  // The workers a new job may count on: every worker outside hardcore (jobs wait for the busy ones),
  // else the ones not in use; 0 without the HUD's people counter.
  float AvailableWorkers();
  void PickFreeWorkers(int32_t wanted, Array<Handle<Human>>& out, const Handle<MapObject>& target) override;
  void PickFreeDruids(int32_t wanted, Array<Handle<Human>>& out, const Handle<MapObject>& target) override;
  GlobalTaskManager* WorkerTasks() override { return workerTasks.Get(); }
  GlobalTaskManager* DruidTasks() override { return druidTasks.Get(); }
  bool CanAfford(const ObjectInfo* row, CostKind kind) override;
  int32_t StockAmount(ResourceKind kind) override;
  bool DemolitionMode() override;
  // level_goals.cpp. The level keeps a building from demolition while the level is not won, its
  // workforce (the main building's residents at its highest level) is too small ever to put up a
  // building of its kind again ("peopels_cost" of the kind's first row), and an open goal relies
  // on it alone: a goal it serves by what it is (an upgrade goal's house, a broken building that
  // a build goal wants repaired) that no other standing object serves, or, for the one druid hut
  // with a druid, a druid's work still to be done on the level: one that counts for an open goal,
  // or one an object offers now whose goal is met or which counts for none (a totem that uncovers
  // what a goal counts, forest stones a felled tree takes back, lava stones to cool before the
  // road is cleared). Goals that ask for demolition and the restore-settlement goal, which any
  // building on the lot serves, never keep one. The third reason is OnlySourceForAGoal.
  bool KeepsFromDemolition(const MapObject& building) override;
  // Whether the building is the last standing producer of a resource that an open goal's object
  // asks for (its work, collect or next upgrade): level 13's stone pit, whose stone the house's
  // upgrade needs. The stock is not asked: what it holds now may be spent on other things before
  // the goal's work is paid. Never while an open goal asks for the building to be pulled down.
  bool OnlySourceForAGoal(const MapObject& building, GoalsPanel& panel);
  // level_warnings.cpp.
  std::span<const Handle<MapObject>> DruidHuts() override { return {druidHuts.begin(), druidHuts.end()}; }
  void PointOutResourceSources(bool food, bool wood, bool stone, bool silver) override;
  void WarnShortage(int32_t food, int32_t wood, int32_t stone, int32_t silver, const Handle<MapObject>& asking) override;
  void FlashMissingResources(bool food, bool wood, bool stone, bool silver, bool people) override;
  Handle<GameObject> BearPlayground() override { return bearPlayground; }
  void SetBearPlayground(Handle<GameObject> playground) override { bearPlayground = std::move(playground); }
  Handle<GameObject> BearManager() override { return bearManager; }
  void SetBearManager(Handle<GameObject> manager) override { bearManager = std::move(manager); }
  bool PlayClockRuns() override { return !paused && timerRunning && !halted && !won; }

  // The time artefact's bonus: the HUD's time panel pays 5 % of its full time back into the level
  // timer. Nothing while the HUD has no time panel.
  void GrantTimeBonus();
  // The demolition mode's marks (level_stock.cpp): two white pulses (PointOut 0) on every
  // reachable, demolishable map object of the level map's blockers but the main building and
  // those kept standing for a goal (KeepsFromDemolition); and
  // their end, on every blocker whose white pulse is up.
  void PointOutDemolishable();
  void ClearPointOut();

  // Step, draw and input (level_update.cpp, level_draw.cpp, level_input.cpp).
  // The input handlers: the tutorial's gate, the demolition mode, the shop, and the wrong click
  // beside the play area (the "no" marker, the red strip's flash, "wrongclick" and the hint).
  void OnPress(const Point& p, int32_t button) override;
  void OnMove(const Point& p, int32_t button) override;
  void OnRelease(const Point& p, int32_t button) override;
  void OnDoubleClick(const Point& p, int32_t button) override;
  // The hover is dropped over the map while the shop is open or the level is being completed,
  // over anything but the shown tip's target, and in darkness away from every burning fire.
  void OnHover(const Point& p) override;
  // The four typed codes: all resources to 999, the level won, every level open with three stars,
  // the timer back to 0. Any other word does nothing.
  void OnCodeTyped(const String& code) override;
  // Objects whose template lists used cells snap to the walk grid's cells.
  Point SnapPosition(Handle<GameObject> object, const Point& p) override;
  // The object's placement joins the layout and the object the level; a second main building is
  // refused.
  bool AddToLayout(Handle<GameObject> object) override;
  // The object's placement leaves the layout; the object stays where it is.
  bool RemoveFromLayout(Handle<GameObject> object) override;
  // The "out of screen" hint beside a rectangle (layer 15), replacing the one shown; and its end.
  void ShowOutOfScreenHint(const Rect& around);
  void HideOutOfScreenHint();
  // The cover passes (level_cover.cpp; the objects answer through cover_view.h), run at load and
  // when a covering object goes or changes. Rectangles: a target's touch rectangle when its
  // template gives one, else its own; a cover's the same, a tree's only its trunk (the middle half
  // of its bottom quarter).
  // - Lots: each lot that is free or holds a broken building is available unless a tree that
  //   regrows, a fire stone, a road pit, puddle, snow, stone or woods, the wall hole lake, the
  //   swamps druid while not fading out, a bear or spider obstacle or the uncleared super spider
  //   nest overlaps it (touching edges do not count); the wall hole lake also takes its sign.
  // - Pits: free unless road woods, road snow or the wall hole lake overlaps or touches them;
  //   puddles the same, by the wall hole lake only. Flowers: by a regrowing tree, road woods, road
  //   snow or road thorns. A covered one dims to half at once; one just freed is pointed out.
  void UpdateBuildPlaces();
  void UpdateRoadPits();
  void UpdateQuestFlowers();

  // Fields, in order. The level releases them last to first when it goes.
  int32_t levelIndex{};      // the level's row of the levels sheet once loaded
  int32_t levelNumber{};     // screen id - 100
  Handle<GameObject> gui{};  // the HUD, which holds the stock; empty without one
  LevelEditor* layout{};     // the placements; the editor registry owns it
  Handle<GameObject> tutorial{};
  Handle<GameObject> mainBuilding{};
  Handle<Animation> ground{};
  Array<Handle<Animation>> groundTiles{};  // the side tiles, in number order
  int32_t groundRows{};                    // 10 once loaded
  int32_t groundTileFactor{};              // 1: the loader asks for 2 x rows x factor tiles
  Handle<Animation> water{};               // empty on a level without water
  ResourceRef<Image> caustics{};           // drawn over the water
  ResourceRef<Image> waterTarget{};        // 512 x 512, the water before the ripples; with water only
  Handle<ShadowMap> shadowMap{};           // darkness, fog or blizzard; set at most once
  ResourceRef<WaterRipples> ripples{};     // with water only
  Handle<GameObject> completion{};         // the level-completed sequence, once won
  Point pointer{};                         // the last pointer position pressed or moved
  bool timerRunning{};                     // the level timer may run (set when loading ends)
  bool won{};                              // every goal is met
  bool halted{};                           // play is held
  int32_t stepCount{};                     // updates run
  float levelTime{};                       // seconds played
  Handle<Metadata::Level> metadata{};      // the view over the game's Level record
  Handle<Rain> rain{};
  float clock{};  // seconds since loading
  Handle<Animation> demolitionIconOn{};
  Handle<Animation> demolitionIconOff{};
  Handle<GameObject> bearManager{};  // made by the first bear feeder
  Array<Handle<MapObject>> druidHuts{};  // the huts with a druid: a hut joins when built, leaves when demolished
  Handle<SnowFall> snow{};
  Handle<GameObject> fishManager{};         // made by the first fish spawn zone
  Handle<GlobalTaskManager> workerTasks{};  // the workers' job queue, on the screen once loaded
  Handle<GlobalTaskManager> druidTasks{};   // the druids' job queue, on the screen once loaded
  Handle<InfoIcon> wrongClickMarker{};
  Handle<PopUpWindow> outOfScreenPopUp{};
  float wrongClickTime{};  // seconds the marker still shows
  float waterClock{};      // seconds since construction; moves the water and the caustics
  bool lavaMode{};         // the water is lava
  Handle<GameObject> bearPlayground{};
  bool startSoundPlayed{};
  Handle<LevelScreenRedStrip> redStrip{};

 private:
  // The object a registered step makes, put on the screen; empty without the step or an object.
  Handle<GameObject> AddMadeObject(Handle<GameObject> (*step)(Level&));
  // Load's steps; a full table leaves it as TableFullError, which Load turns into the refusal.
  void LoadParts();
  void LoadWater(const Files& files);
  void LoadGround(const Files& files);
  void CreatePlacedObjects();
  void SetUpWeather();
  // The resource registry's entries held at three points of the load.
  struct RegistryUse {
    int32_t before = 0;            // its live count when the load began
    int32_t beforePlacements = 0;  // and right before the placed objects were made
    int32_t afterPlacements = 0;   // and right after
  };
  // Refuses the level (TableFullError) when, set up, it leaves fewer free entries than play keeps
  // (512) plus one per lightning, naming what holds them: its placed objects, the rest of its
  // set-up, what was held before it loaded.
  void CheckRegistryRoom(const RegistryUse& use, int32_t lightnings);
  void DrawGround(QuadBatcher& batcher);
  // Where side tile i (its picture's box scaled into the band's row) is drawn.
  QuadRect GroundTileRect(int32_t i, const SpriteAnimation& picture) const;
  // Step, draw and input helpers.
  void RunLevelTimer(float dt);
  void FollowStockWithGoals();
  void DrawWater(QuadBatcher& batcher);
  // Tells the batcher what the HUD's panels, drawn last, hide with opaque pixels: the level's draws
  // under them are left out until each panel draws.
  void CoverUnderHud(QuadBatcher& batcher);
  void DrawDemolitionCursor(QuadBatcher& batcher);
  void OnWrongClick(const Point& p);
  void EndWrongClick();
  // True when the tutorial's tip holds input and the hovered object is not one it leaves free.
  bool TutorialTakes(bool doubleClick);
  void DropHover();
  bool LitByFire(const GameObject& object);

  // Hud's cast, by the class of the HUD object: where its HudServices lie in it.
  static constexpr ptrdiff_t kNoHud = PTRDIFF_MIN;
  mutable const std::type_info* hudType_ = nullptr;
  mutable ptrdiff_t hudOffset_ = kNoHud;
  // The opaque rectangle of each HUD panel's picture where it was drawn, found again when either
  // changes.
  struct OpaquePart {
    const void* object;
    const void* picture;
    QuadRect into;
    QuadRect opaque;  // empty when the picture hides nothing there
  };
  std::vector<OpaquePart> hudOpaque_;
  std::vector<HudServices::Panel> hudPanels_;  // CoverUnderHud's, kept for its room
  bool waterCoverDue_ = false;  // the first draw hides the water under the ground
};

}  // namespace Game
