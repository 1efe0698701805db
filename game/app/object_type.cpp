/*
 * Reads an object's type from its template, with -1 for an object that has none. IsOfType compares
 * the result of TypeIdOf, so both treat a missing template alike.
 */
#include "game/app/object_type.h"

#include "game/app/game_object.h"
#include "game/templates/object_editor.h"
#include "runtime/log.h"

namespace Game {

int32_t TypeIdOf(const GameObject& object) {
  if (object.objectTemplate) return object.objectTemplate->GetTypeId();
  static bool logged = false;
  if (!logged) {
    logged = true;
    kqLog("game", "an object made without a template was asked its type: it is of none (said once)");
  }
  return -1;
}

bool IsOfType(const GameObject& object, TypeId id) { return TypeIdOf(object) == static_cast<int32_t>(id); }

}  // namespace Game
