/*
 * Decides whether a catching job may take the pen. CanTake reserves nothing itself: whoever takes
 * the pen must set `occupied`, or a second job gets the same answer.
 */
#include "game/objects/sheep_plant.h"

#include "game/app/object_factory.h"
#include "game/templates/object_editor.h"
#include "runtime/log.h"

namespace Game {

KQ_OBJECT_CLASS(SheepPlantEditor, SheepPlant);

bool SheepPlant::CanTake() {
  if (occupied) return false;
  if (objectTemplate && !objectTemplate->enterPoints.IsEmpty()) return true;
  if (!toldNoEnterPoint) {
    toldNoEnterPoint = 1;
    kqLogError("objects", "the sheep pen at (%d, %d) has no enter point: no sheep is ever put in it",
               static_cast<int>(x), static_cast<int>(y));
  }
  return false;
}

}  // namespace Game
