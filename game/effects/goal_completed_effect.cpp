#include "game/effects/goal_completed_effect.h"

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "presentation/game_sound.h"
#include "presentation/resource_caches.h"

namespace Game {

namespace {

Point CentreOf(const GameObject& object) { return {object.x + object.width * 0.5f, object.y + object.height * 0.5f}; }

}  // namespace

GoalCompletedEffect::GoalCompletedEffect(const Handle<GameObject>& contributor, const Handle<GameObject>& goal) {
  to = goal ? CentreOf(*goal) : Point{};
  from = contributor ? CentreOf(*contributor) : to;
  x = from.x;
  y = from.y;
  layer = kLayer;
}

Handle<GoalCompletedEffect> GoalCompletedEffect::Create(const Handle<GameObject>& contributor,
                                                        const Handle<GameObject>& goal) {
  Handle<GoalCompletedEffect> effect = ::Create<GoalCompletedEffect>(contributor, goal);
  effect->Launch();
  return effect;
}

void GoalCompletedEffect::Launch() {
  GetSound("task_completed")->PlayAt(from, false);
  if (!gGame) return;
  const Handle<GameScreen>& screen = gGame->levelScreen ? gGame->levelScreen : gGame->currentScreen;
  if (screen) screen->AddObject(Handle<GameObject>::FromIndexCounted(selfIndex));
}

void GoalCompletedEffect::Update(float dt) {
  if (arrived) return;
  elapsed += dt;
  const float t = elapsed < kFlightSeconds ? elapsed / kFlightSeconds : 1.0f;
  x = from.x + (to.x - from.x) * t;
  y = from.y + (to.y - from.y) * t;
  if (elapsed < kFlightSeconds) return;
  arrived = 1;
  const Handle<GoalCompletedEffect> self = Handle<GoalCompletedEffect>::FromIndexCounted(selfIndex);
  onFinished.Invoke(self);
  GetSound("task_completed_up")->PlayAt(to, false);
  removeRequested = 1;
}

}  // namespace Game
