#pragma once
// What an object is: the type id of the template it was made from. Every check of an object's
// class by its template's type id asks here, so that an object made without a template (a worker
// made in code, a test's object) answers the same way everywhere: it is of no type, and the first
// time one is asked, one log line says so.
//
//   if (Game::IsOfType(*object, Game::TypeId::HouseEditor)) ...
//   switch (Game::TypeIdOf(*object)) { ... }
//
// Main thread only.

#include <cstdint>

#include "game/templates/type_ids.h"

namespace Game {

class GameObject;

// The type id of the object's template; -1 without a template.
int32_t TypeIdOf(const GameObject& object);
// Whether the object's template has that type id; false without a template.
bool IsOfType(const GameObject& object, TypeId id);

}  // namespace Game
