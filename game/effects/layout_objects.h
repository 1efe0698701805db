#pragma once
// The objects of a layout (a level's, the world map's): one per placement record, made by the
// object factory (object_factory.h) in record order and put on the screen.
//
//   CreateLayoutObjects(*this, *layout, {"level", "level 5"},
//                       [this](const Handle<GameObject>& made) { RegisterObject(made); });
//
// Each object made is added to the screen (GameScreen::AddObject), then handed to `added`; a placed
// particle effect (type 24) then runs 5 s ahead at once, so that its smoke or mist stands there
// from the first frame. A record whose template makes no object (none named, a class without a
// game object) is passed over; the factory says so once per type id.
//
// A record whose object throws GameError while it is made (a missing picture, a template the class
// refuses) is left out: one error line per template at the end, naming the owner, the template,
// how many and where the first stood, and the reason. A table of the runtime that fills up is not
// a left-out object: TableFullError goes to the caller, naming how many records were made.

#include <functional>
#include <string>

#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/templates/level_editor.h"
#include "runtime/handle_table.h"

namespace Game {

// Who owns the layout, for the log: the log's subsystem and how the lines name the owner.
struct LayoutOwner {
  const char* subsystem;  // "level", "map"
  std::string name;       // "level 5", "the world map"
};

inline constexpr float kPlacedEffectLead = 5.0f;  // seconds a placed particle effect runs ahead

void CreateLayoutObjects(GameScreen& screen, LevelEditor& layout, const LayoutOwner& owner,
                         const std::function<void(const Handle<GameObject>&)>& added);

// The editor's layout hooks (GameScreen::AddToLayout, RemoveFromLayout). The layout owns its
// records: it takes a copy of the object's placement record, by which the object is placed from
// then on; nothing for an object without a record.
void AppendPlacement(LevelEditor& layout, GameObject& object);
// Takes the object's record out of the layout and frees it, the object letting go of it first;
// false when the object has no record or the layout does not hold it.
bool RemovePlacement(LevelEditor& layout, GameObject& object);

}  // namespace Game
