#pragma once
// Game::GUI: the head-up display of a level. The level's load makes exactly one (the CreateGui
// step of game/level/level_hooks.h), puts it on the level screen and keeps its handle; the level
// reaches it through HudServices. It draws nothing itself: every element is an object of its own
// on the level screen, drawn at its own layer. In the order Init makes them:
// - the shop (game/shop/shop_dialog.h), closed;
// - the menu button "data\images\gui\menu_button" (layer 120), which opens and closes the pause
//   menu, and the demolition button "data\images\gui\demolition_button" (a toggle, layer 120),
//   which switches the demolition mode; each step puts them in the physical top corners of a wide
//   display (the menu button at x -171 on a 1366-wide one, the demolition button's right edge at
//   1195);
// - the bonus bar (bonus_bar.h);
// - the goals panel (game/level/goals_panel.h, layer 100), holding the level's time panel
//   (time_panel.h), which the panel puts on the screen with itself;
// - the resources board "Data\Images\GUI\resources" (layer 100), behind each slot a warning glow
//   "...\resource_icons\blank_food", "blank_wood", "blank_stone", "blank_silver", "blank_peoples"
//   (layer 101, hidden), and the icons "...\resources_icons" (layer 102); the screen holds the
//   board and the icons;
// - the five counters of the level's stock (Game::ValueObject, game/level/value_object.h), food,
//   wood, stone, silver and people, whose numbers stand where the font templates
//   "Level\GUI\MealValue", "WoodValue", "StoneValue", "SilverValue" and "PeoplesValue" place them,
//   black, in the game's default font, at layer 103. The four resources start at 0 and change at
//   once (their `change` lasts 0 s); Refresh puts the level's start amounts under them. The people
//   counter shows the free workers over all of them; its total starts at the main building's
//   residents, or 1 on a level without one (which keeps that start), and from then on each step
//   counts the residents: all of them as its total (eased over 1 s), the busy ones as its amount.
//
// The counters are not on the screen (their texts are): the HUD steps them. Each step, in order:
// the pause menu opens at once (no fade) when the game window has lost activation, once per loss;
// the corner buttons are placed; the counters step; the warning flash runs. A flash
// (FlashMissingResources) shows the glows of the resources an action lacks and pulses them twice,
// a third of a second up and one down each; the same set asked again while it runs only restarts
// the pulse count, another set replaces the shown glows and starts from 0.
//
// Escape on the level (OnEscape): the demolition mode ends first (its marks run out by
// themselves); else a sub-dialog of the shown pause menu takes it; else the menu opens or closes.
// Once the level-completed sequence exists, Escape is not the HUD's.
//
// Main thread only.

#include <array>
#include <cstdint>
#include <utility>

#include "game/app/animation_object.h"
#include "game/app/game_object.h"
#include "game/buildings/build_place.h"
#include "game/gui/button.h"
#include "game/gui/pause_menu.h"
#include "game/hud/bonus_bar.h"
#include "game/level/goals_panel.h"
#include "game/level/hud_services.h"
#include "game/level/value_object.h"
#include "game/shop/shop_dialog.h"
#include "runtime/handle_table.h"

namespace Game {

class Level;

class GUI final : public GameObject, public HudServices {
 public:
  static constexpr int32_t kButtonLayer = 120;
  static constexpr int32_t kBoardLayer = 100;
  static constexpr int32_t kWarningLayer = 101;
  static constexpr int32_t kIconsLayer = 102;
  static constexpr int32_t kCounterLayer = 103;
  static constexpr float kFlashSpeed = 3.0f;  // alpha per second
  static constexpr int32_t kFlashPulses = 2;

  explicit GUI(Handle<GameScreen> level);
  ~GUI() override = default;

  // The level's load step: a HUD for the level.
  static Handle<GameObject> MakeForLevel(Level& level);

  // The construction step: every element, on the level screen (see the header comment). A missing
  // picture or template throws GameError.
  void Init(Handle<GameScreen> level);
  // The bonus bar with the bonuses the level's metadata offers in the mode played, on the level
  // screen (bonus_bar.h).
  void BuildBonusBar(Handle<GameScreen> level);

  // See the header comment.
  void Update(float dt) override;
  // The people counter: amount the busy residents of the main building, total all of them.
  void KeepPeopleInStep();

  // The menu button's click and the game's Escape: the pause menu, made and put on the current
  // screen at first use, hides when shown, else fades in.
  void TogglePauseMenu(Handle<Button> source);
  // The demolition button's click: the mode flips; on, the level marks what may be pulled down,
  // off, the marks end.
  void ToggleDemolitionMode(Handle<Button> source);

  // HudServices.
  ValueObject* Counter(ResourceKind kind) override;
  bool DemolitionMode() override { return demolitionMode; }
  void EndDemolitionMode() override;
  void Refresh() override;
  GoalsPanel* Goals() override { return goalsPanel.Get(); }
  // The goals panel's band, the resources board and the time panel's frame.
  void Panels(std::vector<Panel>& out) const override;
  TimePanelServices* Timer() override;
  void FlashMissingResources(bool food, bool wood, bool stone, bool silver, bool people) override;
  bool OnEscape() override;
  bool PauseMenuShown() override { return pauseMenu && pauseMenu->Opened; }
  GameObject* Shop() override { return shop.Get(); }
  bool ShopOpen() override { return shop && shop->Opened; }
  void HideShop() override {
    if (ShopOpen()) shop->Hide();
  }
  void OpenShop(Handle<GameObject> lot) override {
    if (!shop) return;
    shop->targetBuildPlace = Handle<BuildPlace>::DynamicCast(lot);
    if (!shop->Opened) shop->Show();
  }
  GameObject* DemolitionButton() override { return demolitionButton.Get(); }
  GameObject* MenuButton() override { return menuButton.Get(); }
  void FillBonusBar() override {
    if (bonusBar) bonusBar->FillToMax();
  }
  void StopBonusBar() override {
    if (bonusBar) bonusBar->running = false;
  }

  // Fields, in order.
  Handle<ValueObject> foodCounter{};
  Handle<ValueObject> woodCounter{};
  Handle<ValueObject> stoneCounter{};
  Handle<ValueObject> silverCounter{};
  Handle<ValueObject> peopleCounter{};  // amount: the busy workers; total: all workers
  Handle<GoalsPanel> goalsPanel{};
  Handle<ShopDialog> shop{};
  Handle<PauseMenu> pauseMenu{};  // empty until first used
  Handle<Button> menuButton{};
  Handle<Button> demolitionButton{};
  bool demolitionMode{};
  // The warning glows (food, wood, stone, silver, people) and which of them are shown: a hidden
  // one is drawn at alpha 0.
  std::array<Handle<AnimationObject>, 5> warningIcons{};
  std::array<bool, 5> warningShown{};
  int32_t warningPulses{};     // pulses of the running flash ended
  bool warningRising{};        // the flash's alpha rises
  float warningAlpha = -1.0f;  // 0..1 while a flash runs; -1 without one
  Handle<BonusBar> bonusBar{};
  bool pauseLatch{};  // the pause menu was opened for the present loss of activation
  Handle<AnimationObject> board{};  // the resources board

 private:
  void OpenPauseMenuOnDeactivation();
  void PlaceCornerButtons();
  void RunWarningFlash(float dt);
  void ShowWarnings(const std::array<bool, 5>& shown);
  // The pause menu, made and put on the current screen at first use.
  PauseMenu& EnsurePauseMenu();
};

}  // namespace Game
