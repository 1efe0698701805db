/*
 * Turns a layout's placement records into objects on a screen, and lets single objects join or
 * leave the layout later. CreateLayoutObjects walks the records in order, sums up failed ones by
 * template and logs them after the loop. AppendPlacement and RemovePlacement keep an object's
 * placement pointer in step with the list, which owns the records.
 */
#include "game/effects/layout_objects.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/effects/edit_particles_object.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/string.h"

namespace Game {

void CreateLayoutObjects(GameScreen& screen, LevelEditor& layout, const LayoutOwner& owner,
                         const std::function<void(const Handle<GameObject>&)>& added) {
  // The placements whose object fails while it is built, one entry per template: how many, and the
  // first one's place and reason.
  struct LeftOut {
    String templateName;
    int32_t count = 0;
    int32_t x = 0, y = 0;
    std::string reason;
  };
  std::vector<LeftOut> leftOut;
  // By index: the layout belongs to the registry, and nothing here may hold on to its storage.
  for (int32_t i = 0; i < layout.placements.Count(); ++i) {
    GameObjectEditor* record = layout.placements[i].get();
    Handle<GameObject> object;
    try {
      object = screen.CreateObjectFromEditor(record->objectTemplate, record);
    } catch (const TableFullError& error) {
      // A full table ends the whole run here instead of being counted with the failures below; the
      // log lines after the loop are then not written.
      ThrowTableFull("its %d placements do not fit (%d made): %s", layout.placements.Count(), i, error.what());
    } catch (const GameError& error) {
      const String name = record->objectTemplate ? record->objectTemplate->name : String();
      auto same = std::find_if(leftOut.begin(), leftOut.end(), [&](const LeftOut& e) { return e.templateName == name; });
      // A new entry starts at 0 and the increment below serves both cases, so three failures of
      // one template give one entry with count 3 and the first one's place and reason. Records
      // without a template share the empty name.
      if (same == leftOut.end()) same = leftOut.insert(leftOut.end(), LeftOut{name, 0, record->X, record->Y, error.what()});
      ++same->count;
      continue;
    }
    if (!object) continue;  // no class for its template (the factory says so once per type)
    screen.AddObject(object);
    if (added) added(object);
    if (auto* effect = dynamic_cast<EditParticlesObject*>(object.Get())) effect->Update(kPlacedEffectLead);
  }
  for (const LeftOut& e : leftOut) {
    if (e.count == 1) {
      kqLogError(owner.subsystem, "%s: the object of \"%s\" at (%d, %d) cannot be made, so it is left out: %s",
                 owner.name.c_str(), e.templateName.CStr(), e.x, e.y, e.reason.c_str());
    } else {
      kqLogError(owner.subsystem,
                 "%s: %d objects of \"%s\" cannot be made, so they are left out (the first at (%d, %d)): %s",
                 owner.name.c_str(), e.count, e.templateName.CStr(), e.x, e.y, e.reason.c_str());
    }
  }
}

void AppendPlacement(LevelEditor& layout, GameObject& object) {
  if (!object.placement) return;
  layout.placements.Append(std::make_unique<GameObjectEditor>(*object.placement));
  // The list holds pointers to the records, so this address stays valid when the list grows.
  object.placement = layout.placements[layout.placements.Count() - 1].get();
}

bool RemovePlacement(LevelEditor& layout, GameObject& object) {
  const GameObjectEditor* record = object.placement;
  if (!record) return false;
  for (int32_t i = 0; i < layout.placements.Count(); ++i) {
    // Records are matched by address, so another record with equal contents is not taken for this
    // one.
    if (layout.placements[i].get() != record) continue;
    // Cleared first, since RemoveAt destroys the record the object would otherwise still point to.
    object.placement = nullptr;
    layout.placements.RemoveAt(i);
    return true;
  }
  return false;
}

}  // namespace Game
