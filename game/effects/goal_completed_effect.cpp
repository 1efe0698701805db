/*
 * Sends sparks along a fixed spline from a contributor to a goal, with one sound at launch and
 * another at arrival. Create makes an empty effect and Init picks the way, then either launches it
 * or refuses; Finish adds the arrival sound to what the base class does.
 */
#include "game/effects/goal_completed_effect.h"

#include "game/app/game.h"
#include "presentation/game_sound.h"
#include "presentation/resource_caches.h"

namespace Game {

Handle<GoalCompletedEffect> GoalCompletedEffect::Create(const Handle<GameObject>& contributor,
                                                        const Handle<GameObject>& goal) {
  const Handle<GoalCompletedEffect> effect = ::Create<GoalCompletedEffect>();
  effect->Init(contributor, goal);
  return effect;
}

int32_t GoalCompletedEffect::TemplateFor(const GameObject* contributor) {
  if (!contributor) return 0;
  // The effect's own size is still 0 here.
  const float v = contributor->y + contributor->height * 0.5f;
  // A contributor at y 200 with height 100 has its centre at 250 and gets entry 1; with height 120
  // the centre is 260 and the entry 2.
  if (v < 256.0f) return 1;
  if (v < 512.0f) return 2;
  return 0;  // the lower third, and below the screen
}

void GoalCompletedEffect::Init(const Handle<GameObject>& contributor, const Handle<GameObject>& goal) {
  const int32_t entry = TemplateFor(contributor.Get());
  const Handle<Spline> way = FixedSpline(entry);
  // Returns before any particles are made or the launch sound is fetched.
  if (!way) return Refuse("the game has no fixed spline %d (\"%s\") for a goal's sparks", entry, kFixedSplines[entry]);
  Launch(contributor, goal, ParticlesObject::CreateWithRecord(String(kGoalSparks), String(kGoalSparksPlacement), true),
         way, GetSound("task_completed"));
}

void GoalCompletedEffect::Finish() {
  SplineEffect::Finish();
  GetSound("task_completed_up")->Play(false);
}

}  // namespace Game
