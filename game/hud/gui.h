#pragma once
// Game::GUI: the head-up display of a level. The level's load makes exactly one (the CreateGui
// step of game/level/level_hooks.h), puts it on the level screen and keeps its handle; the level
// reaches it through HudServices.
//
// It holds the level's stock: five counters (Game::ValueObject, game/level/value_object.h), food,
// wood, stone, silver and people, whose numbers stand where the font templates
// "Level\GUI\MealValue", "WoodValue", "StoneValue", "SilverValue" and "PeoplesValue" place them,
// black, in the game's default font, at layer 103. The four resources start at 0 and change at
// once (their `change` lasts 0 s); Refresh puts the level's start amounts under them. The people
// counter shows the free workers over all of them; it starts with a total of 1 (the level has no
// main building yet when its HUD is made), and from then on each step counts the main building's
// residents: all of them as its total, the busy ones as its amount. A level without a main
// building keeps the start.
//
// Before the counters it makes the goals panel (game/level/goals_panel.h), layer 100, on the level
// screen, and hands it the level's time panel (time_panel.h), which the panel puts on the screen
// with itself; Refresh re-sorts the goals by the level's row.
//
// The counters are not on the screen (their texts are): the HUD steps them. It draws nothing
// itself. The demolition flag is set while the player chooses something to demolish.
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"
#include "game/level/goals_panel.h"
#include "game/level/hud_services.h"
#include "game/level/value_object.h"
#include "runtime/handle_table.h"

namespace Game {

class Level;

class GUI final : public GameObject, public HudServices {
 public:
  explicit GUI(Handle<GameScreen> level);
  ~GUI() override = default;

  // The level's load step: a HUD for the level.
  static Handle<GameObject> MakeForLevel(Level& level);

  // The construction step: the counters, made on the level screen.
  void Init(Handle<GameScreen> level);

  // Steps the five counters, the people's in step with the main building's residents.
  void Update(float dt) override;
  // The people counter: amount the busy residents of the main building, total all of them.
  void KeepPeopleInStep();

  // HudServices.
  ValueObject* Counter(ResourceKind kind) override;
  bool DemolitionMode() override { return demolitionMode; }
  void EndDemolitionMode() override { demolitionMode = false; }
  void Refresh() override;
  GoalsPanel* Goals() override { return goalsPanel.Get(); }
  TimePanelServices* Timer() override;

  // Fields, in order.
  Handle<ValueObject> foodCounter{};
  Handle<ValueObject> woodCounter{};
  Handle<ValueObject> stoneCounter{};
  Handle<ValueObject> silverCounter{};
  Handle<ValueObject> peopleCounter{};  // amount: the busy workers; total: all workers
  Handle<GoalsPanel> goalsPanel{};
  bool demolitionMode{};
};

}  // namespace Game
