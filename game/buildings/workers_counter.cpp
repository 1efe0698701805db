/*
 * Draws a row of icons, one for each resident of the main building, with the free picture laid
 * over as many as wait inside. Nothing is kept between draws: each one goes from the game to its
 * level, main building and residents, and draws nothing where a link is missing. Init loads both
 * pictures, which Draw then uses unchecked.
 */
#include "game/buildings/workers_counter.h"

#include <algorithm>

#include "game/actors/worker.h"
#include "game/actors/worker_home.h"
#include "game/app/game.h"
#include "game/level/level.h"
#include "presentation/sprite_animation.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};

}  // namespace

WorkersCounter::WorkersCounter() { Init(); }

void WorkersCounter::Init() {
  objectTemplate = &ownTemplate_;
  busyImage = Animation::MakeFromCString("data\\images\\gui\\resource_icons\\worker_busy");
  freeImage = Animation::MakeFromCString("data\\images\\gui\\resource_icons\\worker_free");
  x = y = 0.0f;
  width = kWidth;
  height = kHeight;
}

// Needs a count above 0, which Draw ensures by returning early. With 4 residents and a picture 30
// wide the step is 100 / 4 = 25; with 20 residents, 5 is raised to 10.
int32_t WorkersCounter::Step(int32_t count, float busyWidth) {
  int32_t step = static_cast<int32_t>(kWidth) / count;
  if (busyWidth < static_cast<float>(step)) step = static_cast<int32_t>(busyWidth);
  return std::max(step, kMinStep);
}

void WorkersCounter::Draw(QuadBatcher& batcher) {
  const auto* level = gGame ? dynamic_cast<const Level*>(gGame->levelScreen.Get()) : nullptr;
  const auto* home = level ? dynamic_cast<const WorkerHome*>(level->mainBuilding.Get()) : nullptr;
  if (!home || home->Residents().Count() == 0) return;
  const Array<Handle<Worker>>& residents = home->Residents();
  int32_t waiting = 0;
  // An empty handle is not counted as waiting, so it shows as a busy icon.
  for (const Handle<Worker>& resident : residents) waiting += resident && !resident->IsBusy() && !resident->outside;
  const float busyWidth = busyImage->spriteAnimation ? busyImage->spriteAnimation->boxWidth : 0.0f;
  const int32_t step = Step(residents.Count(), busyWidth);
  for (int32_t k = 0; k < residents.Count(); ++k) {
    const Point at{x + static_cast<float>(k * step), y};
    busyImage->Draw(batcher, at, kWhite);
    // Free icons fill the row from the left; an icon's place does not tell which resident it
    // stands for.
    if (k < waiting) freeImage->Draw(batcher, at, kWhite);
  }
}

}  // namespace Game
