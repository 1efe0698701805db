/*
 * Builds the level's HUD and keeps it in step with play. Init creates the parts and adds most of
 * them to the level screen, and Update then opens the pause menu when the application goes
 * inactive, places the corner buttons, steps the counters and runs the warning flash. Button
 * clicks and Escape meet in the same toggles for the pause menu and demolition mode. Many helpers
 * find the level through gGame and do nothing, or fall back to a default, when none is played.
 */
#include "game/hud/gui.h"

#include <algorithm>

#include "game/actors/worker.h"
#include "game/actors/worker_home.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/levels_info.h"
#include "game/hud/time_panel.h"
#include "game/level/level.h"
#include "game/level/level_hooks.h"
#include "game/level/level_time.h"
#include "presentation/quad_batcher.h"

namespace Game {

KQ_LEVEL_HOOK(CreateGui, &GUI::MakeForLevel);

namespace {

constexpr float kViewWidth = 1024.0f;

// The order food, wood, stone, silver, people is shared with warningIcons and the flags in
// FlashMissingResources; all three are matched by index.
constexpr const char* kWarningPictures[5] = {
    "Data\\Images\\GUI\\resource_icons\\blank_food", "Data\\Images\\GUI\\resource_icons\\blank_wood",
    "Data\\Images\\GUI\\resource_icons\\blank_stone", "Data\\Images\\GUI\\resource_icons\\blank_silver",
    "Data\\Images\\GUI\\resource_icons\\blank_peoples"};

Level* PlayedLevel() { return gGame ? dynamic_cast<Level*>(gGame->levelScreen.Get()) : nullptr; }

const WorkerHome* MainBuildingHome() {
  const Level* level = PlayedLevel();
  return level ? dynamic_cast<const WorkerHome*>(level->mainBuilding.Get()) : nullptr;
}

// A picture object on the level screen at that layer.
Handle<AnimationObject> AddPicture(GameScreen& level, const char* name, int32_t layer) {
  Handle<AnimationObject> picture = ::Create<AnimationObject>(String(name));
  picture->layer = layer;
  level.AddObject(picture);
  return picture;
}

}  // namespace

GUI::GUI(Handle<GameScreen> level) { Init(std::move(level)); }

Handle<GameObject> GUI::MakeForLevel(Level& level) {
  return ::Create<GUI>(Handle<GameScreen>::FromIndexCounted(level.selfIndex));
}

void GUI::Init(Handle<GameScreen> level) {
  shop = ShopDialog::Create();
  level->AddObject(shop);

  menuButton = ::Create<Button>(String("data\\images\\gui\\menu_button"), uint8_t{0}, uint8_t{0});
  menuButton->OnClick = MethodCallback::Bind(selfIndex, &GUI::TogglePauseMenu);
  menuButton->layer = kButtonLayer;
  level->AddObject(menuButton);
  demolitionButton = ::Create<Button>(String("data\\images\\gui\\demolition_button"), uint8_t{1}, uint8_t{0});
  demolitionButton->OnClick = MethodCallback::Bind(selfIndex, &GUI::ToggleDemolitionMode);
  demolitionButton->layer = kButtonLayer;
  level->AddObject(demolitionButton);
  demolitionMode = false;

  BuildBonusBar(level);

  goalsPanel = ::Create<GoalsPanel>(level, ::Create<TimePanel>(level));
  goalsPanel->layer = GoalsPanel::kLayer;
  level->AddObject(goalsPanel);

  board = AddPicture(*level, "Data\\Images\\GUI\\resources", kBoardLayer);
  for (size_t i = 0; i < warningIcons.size(); ++i) warningIcons[i] = AddPicture(*level, kWarningPictures[i], kWarningLayer);
  ShowWarnings({});
  // A negative alpha means that no flash runs; 0 is already a running flash at its darkest.
  warningAlpha = -1.0f;
  warningPulses = 0;
  warningRising = false;
  AddPicture(*level, "Data\\Images\\GUI\\resources_icons", kIconsLayer);

  const auto counter = [&](const char* templateName) {
    Handle<ValueObject> made = ::Create<ValueObject>(level, 0, DefaultFont(), String(templateName), kCounterLayer);
    made->change.duration = 0.0f;
    return made;
  };
  foodCounter = counter("Level\\GUI\\MealValue");
  woodCounter = counter("Level\\GUI\\WoodValue");
  stoneCounter = counter("Level\\GUI\\StoneValue");
  silverCounter = counter("Level\\GUI\\SilverValue");
  // Found through gGame and not through the level passed in, so the residents are counted only if
  // gGame already holds this level as its level screen. Otherwise the total starts at 1 until
  // KeepPeopleInStep finds a home.
  const WorkerHome* home = MainBuildingHome();
  const int32_t workers = home ? home->Residents().Count() : 1;
  peopleCounter =
      ::Create<ValueObject>(level, 0, workers, DefaultFont(), String("Level\\GUI\\PeoplesValue"), kCounterLayer);
  peopleCounter->change.duration = 0.0f;
  pauseLatch = false;
}

// The bar is built even for a screen without level metadata; it then gets an empty list and a full
// time of 0, and bonusBar is still set.
void GUI::BuildBonusBar(Handle<GameScreen> level) {
  float fullTime = 0.0f;
  Array<Handle<Bonus>> bonuses;
  if (Level* played = dynamic_cast<Level*>(level.Get()); played && played->metadata) {
    bonuses = LevelBonuses(*played->metadata, CurrentGameMode(), fullTime);
  }
  bonusBar = ::Create<BonusBar>(std::move(bonuses), fullTime);
  level->AddObject(bonusBar);
}

void GUI::Update(float dt) {
  OpenPauseMenuOnDeactivation();
  PlaceCornerButtons();
  for (ValueObject* counter : {foodCounter.Get(), woodCounter.Get(), stoneCounter.Get(), silverCounter.Get()}) {
    counter->Update(dt);
  }
  // Runs before the people counter's own update, so a new target is taken up in the same step.
  KeepPeopleInStep();
  peopleCounter->Update(dt);
  RunWarningFlash(dt);
}

void GUI::OpenPauseMenuOnDeactivation() {
  if (!gAppState->inactive) {
    pauseLatch = false;
    return;
  }
  // The latch allows one opening per spell of inactivity. Without it, a menu closed while the
  // application is still inactive would be opened again on the next update.
  if (pauseLatch) return;
  PauseMenu& menu = EnsurePauseMenu();
  if (!menu.Opened) {
    menu.Animated = 0;
    menu.Show();
  }
  pauseLatch = true;
}

// The offset widens the view on both sides. With an offset of 100 and a button 60 wide, the menu
// button stands at -100 and the demolition button at 100 + 1024 - 60 = 1064.
void GUI::PlaceCornerButtons() {
  const float side = static_cast<float>(g_wideOffset);
  menuButton->SetPosition({-side, 0.0f});
  demolitionButton->SetPosition({side + kViewWidth - demolitionButton->width, 0.0f});
}

void GUI::KeepPeopleInStep() {
  const WorkerHome* home = MainBuildingHome();
  if (!home) return;  // without a main building the counter keeps its start
  int32_t busy = 0;
  // An empty handle counts as not busy, yet it is still part of the total below.
  for (const Handle<Worker>& resident : home->Residents()) busy += resident && resident->IsBusy() ? 1 : 0;
  const float atWork = static_cast<float>(busy);
  const float total = static_cast<float>(home->Residents().Count());
  // Compared first, so that an animation is started only when the number changes and not on every
  // update.
  if (peopleCounter->change.target != atWork) peopleCounter->change.AnimateTo(atWork);
  if (peopleCounter->total.target != total) peopleCounter->total.AnimateTo(total);
}

void GUI::RunWarningFlash(float dt) {
  if (warningAlpha < 0.0f) return;
  warningAlpha = std::clamp(warningAlpha + (warningRising ? kFlashSpeed : -kFlashSpeed) * dt, 0.0f, 1.0f);
  if (warningAlpha >= 1.0f) warningRising = false;
  // A pulse is counted when the alpha falls back to 0, not at its peak. The flash starts at 0 and
  // rising, climbs to 1, falls to 0 and turns upward again until kFlashPulses falls are done; then
  // the alpha goes to -1 and the icons are hidden.
  if (warningAlpha <= 0.0f && ++warningPulses >= kFlashPulses) {
    warningAlpha = -1.0f;
    ShowWarnings({});
    return;
  }
  if (warningAlpha <= 0.0f) {
    warningAlpha = 0.0f;
    warningRising = true;
  }
  ShowWarnings(warningShown);
}

void GUI::ShowWarnings(const std::array<bool, 5>& shown) {
  warningShown = shown;
  // The clamp turns the idle value -1 into 0, and the cast truncates, so an alpha of 0.5 gives
  // 127.
  const uint8_t alpha = static_cast<uint8_t>(std::clamp(warningAlpha, 0.0f, 1.0f) * 255.0f);
  for (size_t i = 0; i < warningIcons.size(); ++i) warningIcons[i]->colour.a = shown[i] ? alpha : uint8_t{0};
}

void GUI::FlashMissingResources(bool food, bool wood, bool stone, bool silver, bool people) {
  const std::array<bool, 5> flags{food, wood, stone, silver, people};
  // A repeated request for the same resources extends the flash without dropping its alpha to 0.
  // Other resources, or a flash that is not lit, start from dark.
  if (warningAlpha > 0.0f && flags == warningShown) {
    warningPulses = 0;  // the running flash goes on for two more pulses
    return;
  }
  warningAlpha = 0.0f;
  warningPulses = 0;
  warningRising = true;
  ShowWarnings(flags);
}

// Made on first use and kept for later calls. It joins the screen that is current at that moment.
PauseMenu& GUI::EnsurePauseMenu() {
  if (!pauseMenu) {
    pauseMenu = PauseMenu::Create();
    gGame->currentScreen->AddObject(pauseMenu);
  }
  return *pauseMenu;
}

void GUI::TogglePauseMenu(Handle<Button> /*source*/) {
  PauseMenu& menu = EnsurePauseMenu();
  if (menu.Opened) {
    menu.Hide();
  } else {
    menu.Animated = 1;
    menu.Show();
  }
}

void GUI::ToggleDemolitionMode(Handle<Button> /*source*/) {
  demolitionMode = !demolitionMode;
  Level* level = PlayedLevel();
  if (!level) return;
  if (demolitionMode) {
    level->PointOutDemolishable();
  } else {
    level->ClearPointOut();
  }
}

// Clears the button's state by hand, since the mode can end without a click on it.
// ToggleDemolitionMode flips its own flag and does not read Toggled, so the two would otherwise
// drift apart.
void GUI::EndDemolitionMode() {
  demolitionMode = false;
  demolitionButton->Toggled = 0;
  demolitionButton->Pressed = 0;
}

// Returns true when the key was used here. Demolition mode is ended before the pause menu is
// considered, so leaving both takes separate presses.
bool GUI::OnEscape() {
  const Level* level = PlayedLevel();
  if (level && level->completion) return false;  // the level-completed sequence's dialogs take it
  if (demolitionMode) {
    EndDemolitionMode();  // the marks run out by themselves
    return true;
  }
  // An open sub-dialog keeps the key for itself; toggling here would hide the whole menu.
  if (pauseMenu && pauseMenu->Opened && pauseMenu->IsSubDialogOpen()) return false;
  // The handler ignores its source, so a fresh button serves as the argument.
  TogglePauseMenu(Button::Create());
  return true;
}

void GUI::Panels(std::vector<Panel>& out) const {
  QuadRect into;
  if (goalsPanel && goalsPanel->BandRect(into)) out.push_back(Panel{goalsPanel.Get(), goalsPanel->panelImage.Get(), into});
  // The board is listed only while its colour is plain opaque white, that is, neither tinted nor
  // faded.
  if (board && board->animation && board->colour.ToArgb() == Color{255, 255, 255, 255}.ToArgb()) {
    if (const SpriteAnimation* picture = board->animation->spriteAnimation.Get()) {
      const Point at = PlacementPoint(*board);
      out.push_back(Panel{board.Get(), board->animation.Get(),
                          QuadRect{at.x + picture->boxLeft, at.y + picture->boxTop, picture->boxWidth, picture->boxHeight}});
    }
  }
  const auto* timer = goalsPanel ? dynamic_cast<const TimePanel*>(goalsPanel->timePanel.Get()) : nullptr;
  if (timer && timer->FrameRect(into)) out.push_back(Panel{timer, timer->panelImage.Get(), into});
}

TimePanelServices* GUI::Timer() {
  return goalsPanel ? dynamic_cast<TimePanelServices*>(goalsPanel->timePanel.Get()) : nullptr;
}

ValueObject* GUI::Counter(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::Food: return foodCounter.Get();
    case ResourceKind::Wood: return woodCounter.Get();
    case ResourceKind::Stone: return stoneCounter.Get();
    case ResourceKind::Silver: return silverCounter.Get();
    case ResourceKind::People: return peopleCounter.Get();
  }
  // Reached by a value that matches none of the cases.
  return nullptr;
}

void GUI::Refresh() {
  const Level* level = PlayedLevel();
  if (!level) return;
  // Looked up before any write, so a failed lookup leaves the counters' base amounts as they were.
  const LevelInfo& row = gGame->levelsInfo.At(level->levelIndex);  // GameError without a row
  foodCounter->baseAmount = row.foodStart;
  woodCounter->baseAmount = row.woodStart;
  stoneCounter->baseAmount = row.stoneStart;
  silverCounter->baseAmount = row.silverStart;
  goalsPanel->SortGoals();
  shop->RefreshItems();
}

}  // namespace Game
