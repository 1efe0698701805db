// Game::Level::Update: one step of the level. In this order: the tutorial starts on the second
// step and "game_start" plays on the first; the walk map takes up edits of its splines; the
// ripples step (not while paused); the level timer runs up to the time panel's full time while the
// level is neither paused, held, won nor waiting for its timer; the clocks run always; the first
// step that finds the level won starts its level-completed scene; the screen's objects step; the
// four resource goals follow the stock, down as well as up; the wrong-click marker counts down and
// hides, and the out-of-screen hint goes once it has faded out.

#include "game/actors/level_map.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_time.h"
#include "game/level/tutorial_services.h"
#include "presentation/game_sound.h"

namespace Game {

namespace {

// The goals that follow the stock, with the counters they follow, in the order they are told.
struct StockGoal {
  GoalKind goal;
  ResourceKind counter;
};
constexpr StockGoal kStockGoals[] = {
    {GoalKind::Wood, ResourceKind::Wood},
    {GoalKind::Stone, ResourceKind::Stone},
    {GoalKind::Silver, ResourceKind::Silver},
    {GoalKind::Food, ResourceKind::Food},
};

}  // namespace

void Level::Update(float dt) {
  if (stepCount == 1) {
    if (auto* manager = dynamic_cast<TutorialServices*>(tutorial.Get())) manager->Start();
  }
  ++stepCount;
  if (!startSoundPlayed) {
    if (const SecondRef<SoundEffect> effect = GetSound("game_start")) {
      const ResourceRef<SoundInstance> sound = effect->Play(false);
      if (gGame && gGame->ambientSound && sound) gGame->ambientSound->trackedSounds.Append(sound);
    }
    startSoundPlayed = true;
  }
  if (LevelMap* map = levelMap.Get()) map->RebuildSplineLinks();
  if (ripples && !paused) ripples->Update(dt);
  RunLevelTimer(dt);
  clock += dt;
  waterClock += dt;
  if (won && !completion) {
    const Handle<LevelCompletedManager> manager = LevelCompletedManager::Create();
    completion = manager;
    AddObject(manager);
    manager->Start();
  }
  GameScreen::Update(dt);
  FollowStockWithGoals();
  if (wrongClickMarker && wrongClickMarker->Shown) {
    if (wrongClickTime > 0.0f) {
      wrongClickTime -= dt;
    } else {
      wrongClickTime = 0.0f;
      wrongClickMarker->Hide(0.0f);
    }
  }
  if (outOfScreenPopUp && !outOfScreenPopUp->Open && outOfScreenPopUp->Appear == 0.0f) HideOutOfScreenHint();
}

void Level::RunLevelTimer(float dt) {
  if (!PlayClockRuns()) return;
  HudServices* hud = Hud();
  const TimePanelServices* timer = hud ? hud->Timer() : nullptr;
  if (!timer) return;
  const float fullTime = timer->FullTime();
  levelTime = levelTime < fullTime ? levelTime + dt : fullTime;
  if (levelTime < 0.0f) levelTime = 0.0f;
}

void Level::FollowStockWithGoals() {
  HudServices* hud = Hud();
  GoalsPanel* panel = hud ? hud->Goals() : nullptr;
  if (!panel) return;
  for (const StockGoal& stock : kStockGoals) {
    const ValueObject* counter = hud->Counter(stock.counter);
    if (!counter) continue;
    const Handle<GoalItem> goal = panel->GoalOfKind(stock.goal);
    goal->AddProgress(counter->Amount() - goal->current, mainBuilding);
  }
}

}  // namespace Game
