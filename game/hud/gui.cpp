#include "game/hud/gui.h"

#include "game/actors/worker.h"
#include "game/actors/worker_home.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/levels_info.h"
#include "game/hud/time_panel.h"
#include "game/level/level.h"
#include "game/level/level_hooks.h"

namespace Game {

KQ_LEVEL_HOOK(CreateGui, &GUI::MakeForLevel);

namespace {

constexpr int32_t kCounterLayer = 103;

}  // namespace

GUI::GUI(Handle<GameScreen> level) { Init(std::move(level)); }

Handle<GameObject> GUI::MakeForLevel(Level& level) {
  return ::Create<GUI>(Handle<GameScreen>::FromIndexCounted(level.selfIndex));
}

void GUI::Init(Handle<GameScreen> level) {
  demolitionMode = false;
  goalsPanel = ::Create<GoalsPanel>(level, ::Create<TimePanel>(level));
  goalsPanel->layer = GoalsPanel::kLayer;
  level->AddObject(goalsPanel);
  const auto counter = [&](const char* templateName) {
    Handle<ValueObject> made = ::Create<ValueObject>(level, 0, DefaultFont(), String(templateName), kCounterLayer);
    made->change.duration = 0.0f;
    return made;
  };
  foodCounter = counter("Level\\GUI\\MealValue");
  woodCounter = counter("Level\\GUI\\WoodValue");
  stoneCounter = counter("Level\\GUI\\StoneValue");
  silverCounter = counter("Level\\GUI\\SilverValue");
  // The main building is placed after the HUD is made: one worker until it says otherwise.
  peopleCounter = ::Create<ValueObject>(level, 0, 1, DefaultFont(), String("Level\\GUI\\PeoplesValue"), kCounterLayer);
  peopleCounter->change.duration = 0.0f;
}

void GUI::Update(float dt) {
  for (ValueObject* counter : {foodCounter.Get(), woodCounter.Get(), stoneCounter.Get(), silverCounter.Get()}) {
    counter->Update(dt);
  }
  KeepPeopleInStep();
  peopleCounter->Update(dt);
}

void GUI::KeepPeopleInStep() {
  const auto* level = gGame ? dynamic_cast<const Level*>(gGame->levelScreen.Get()) : nullptr;
  const auto* home = level ? dynamic_cast<const WorkerHome*>(level->mainBuilding.Get()) : nullptr;
  if (!home) return;  // without a main building the counter keeps its start
  int32_t busy = 0;
  for (const Handle<Worker>& resident : home->Residents()) busy += resident && resident->IsBusy() ? 1 : 0;
  const float atWork = static_cast<float>(busy);
  const float total = static_cast<float>(home->Residents().Count());
  if (peopleCounter->change.target != atWork) peopleCounter->change.AnimateTo(atWork);
  if (peopleCounter->total.target != total) peopleCounter->total.AnimateTo(total);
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
  return nullptr;
}

void GUI::Refresh() {
  const auto* level = gGame ? dynamic_cast<const Level*>(gGame->levelScreen.Get()) : nullptr;
  if (!level) return;
  const LevelInfo& row = gGame->levelsInfo.At(level->levelIndex);  // GameError without a row
  foodCounter->baseAmount = row.foodStart;
  woodCounter->baseAmount = row.woodStart;
  stoneCounter->baseAmount = row.stoneStart;
  silverCounter->baseAmount = row.silverStart;
  goalsPanel->SortGoals();
}

}  // namespace Game
