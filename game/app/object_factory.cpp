/*
 * Keeps one maker function per type id and uses it to turn a template and its placement record
 * into a live object. Registration fills a table indexed directly by type id, and creation reads
 * the same table. Ids are checked by MakesObjects before a slot is touched, so the table itself
 * needs no bounds check.
 */
#include "game/app/object_factory.h"

#include <utility>

#include "game/app/object_factory_testing.h"
#include "game/templates/game_object_editor.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

struct Registration {
  ObjectMaker maker = nullptr;
  bool missingLogged = false;  // a placement asked for the id without a maker, and that was logged
};

// Built on the first call, so a registration made from another file's static initialiser finds it
// ready in whatever order those run. The extra element lets the id serve as index; slot 0 stays
// unused.
Registration* Registry() {
  static Registration registry[kTypeIdCount + 1];
  return registry;
}

// The range test must stay first, since it guards the read of kTypeRows[id].
bool MakesObjects(int32_t id) { return id >= 1 && id <= kTypeIdCount && kTypeRows[id].gameClass != nullptr; }

}  // namespace

bool RegisterObjectClass(TypeId id, ObjectMaker maker) {
  const auto i = static_cast<int32_t>(id);
  if (!MakesObjects(i)) {
    kqLog("factory", "type %d has no game class; a class for it is refused", i);
    return false;
  }
  Registration& slot = Registry()[i];
  if (slot.maker) {
    kqLog("factory", "type %d %s: a second class is refused", i, kTypeRows[i].templateClass);
    return false;
  }
  slot.maker = maker;
  return true;
}

ObjectMaker FindObjectClass(int32_t id) { return MakesObjects(id) ? Registry()[id].maker : nullptr; }

ObjectMaker ReplaceObjectClassForTesting(TypeId id, ObjectMaker maker) {
  const auto i = static_cast<int32_t>(id);
  if (!MakesObjects(i)) ThrowGameError("factory: type %d has no game class to replace", i);
  Registration& slot = Registry()[i];
  slot.missingLogged = false;
  // Giving back the old maker lets a second call with it restore the slot.
  return std::exchange(slot.maker, maker);
}

Handle<GameObject> GameScreen::CreateObjectFromEditor(Editor* objectTemplate, GameObjectEditor* placementRecord) {
  if (!objectTemplate) return {};
  const int32_t id = objectTemplate->GetTypeId();
  if (!MakesObjects(id)) return {};
  Registration& slot = Registry()[id];
  if (!slot.maker) {
    if (!slot.missingLogged) {
      kqLog("factory", "type %d %s -> %s has no class yet; placement skipped", id, kTypeRows[id].templateClass,
            kTypeRows[id].gameClass);
      // Set per slot: ten placements of one unbuilt type log one line, and a second such type
      // still logs its own.
      slot.missingLogged = true;
    }
    return {};
  }
  // Every class of an id with a game class is an object template; anything else answering the id
  // is not one of ours.
  auto* te = dynamic_cast<ObjectEditor*>(objectTemplate);
  if (!te) return {};
  if (!placementRecord) {
    ThrowGameError("factory: type %d %s placed without a placement record", id, kTypeRows[id].templateClass);
  }

  Handle<GameObject> object = slot.maker(*this, *te, *placementRecord);
  if (!object) return object;
  if (!object->objectTemplate) object->objectTemplate = te;
  // When the constructor has set a placement itself, the record's template link is left alone too.
  if (!object->placement) {
    object->placement = placementRecord;
    placementRecord->objectTemplate = object->objectTemplate;
  }
  object->ApplyPlacement();
  return object;
}

}  // namespace Game
