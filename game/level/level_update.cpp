// Game::Level::Update: one step of the level. In this order: the tutorial starts on the second
// step (a full handle table leaves out what it cannot make, and the step goes on) and "game_start"
// plays on the first; the walk map takes up edits of its splines; the ripples step (not while
// paused); the level timer runs up to the time panel's full time while the level is neither paused,
// held, won nor waiting for its timer; the clocks run always; the first step that finds the level
// won starts its level-completed scene (a later one, when the table cannot hold the scene's
// manager); the screen's objects step; the four resource goals follow the stock, down as well as
// up; the wrong-click marker counts down and hides, and the out-of-screen hint goes once it has
// faded out.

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
#include "runtime/error.h"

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
  // Counted first: a step that cannot make what it needs leaves that out, never the step itself.
  const bool tutorialStarts = stepCount == 1;
  ++stepCount;
  if (tutorialStarts) {
    if (auto* manager = dynamic_cast<TutorialServices*>(tutorial.Get())) {
      try {
        manager->Start();
      } catch (const TableFullError& error) {
        LogLeftOut("the tutorial's start", error);
      }
    }
  }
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
    try {  // a manager the table cannot hold is made on a later step
      const Handle<LevelCompletedManager> manager = LevelCompletedManager::Create();
      completion = manager;
      AddObject(manager);
      manager->Start();
    } catch (const TableFullError& error) {
      LogLeftOut("what the level-completed scene makes", error);
    }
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
