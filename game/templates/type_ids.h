#pragma once
// The type ids of the object templates, as code: what type_ids.def holds, one row per id.
//
// A type id is the persistent class key of the template family: the template and level files store
// it, the editor registry creates records by it and the object factory chooses the game class by
// it. Game::TypeId names every id after its template class (TypeId::BridgeEditor is 7);
// kTypeRows[id] gives the whole row, kArgs[id] what the factory passes to the game class's
// constructor. Index 0 is no type id: an empty row, never registered.

#include <array>
#include <cstdint>
#include <string_view>

namespace Game {

enum class TypeId : int32_t {
#define ROW(id, templateClass, gameClass, lists, reach, args) templateClass = id,
#include "game/templates/type_ids.def"
};

inline constexpr int32_t kTypeIdCount = 140;

// What the game class's constructor is given besides the fresh object: the template (T), the
// placement record (P), a counted handle to the screen (S), the animation name (ANIM) or nothing.
enum class FactoryArgs : uint8_t { NONE, T, P, TP, S, ST, STP, ANIM };

struct TypeRow {
  int32_t id = 0;
  const char* templateClass = nullptr;  // "BridgeEditor"
  const char* gameClass = nullptr;      // "Bridge"; null when a layout entry of the id makes no object
  int32_t lists = 0;                    // blocked-point lists of a new template
  bool reach = false;                   // objects take part in the reachability pass
  FactoryArgs args = FactoryArgs::NONE;
};

namespace type_ids_detail {
constexpr const char* GameClass(const char* name) { return std::string_view(name) == "None" ? nullptr : name; }
}  // namespace type_ids_detail

inline constexpr TypeRow kTypeRows[kTypeIdCount + 1] = {
    {},
#define ROW(id, templateClass, gameClass, lists, reach, args) \
  {id, #templateClass, type_ids_detail::GameClass(#gameClass), lists, reach != 0, FactoryArgs::args},
#include "game/templates/type_ids.def"
};

inline constexpr std::array<FactoryArgs, kTypeIdCount + 1> kArgs = [] {
  std::array<FactoryArgs, kTypeIdCount + 1> args{};
  for (int32_t id = 1; id <= kTypeIdCount; ++id) args[static_cast<size_t>(id)] = kTypeRows[id].args;
  return args;
}();

static_assert([] {
  for (int32_t id = 1; id <= kTypeIdCount; ++id) {
    const TypeRow& row = kTypeRows[id];
    if (row.id != id) return false;
    if (row.lists != 0 && row.lists != 1 && row.lists != 2 && row.lists != 4) return false;
    if (row.gameClass == nullptr && row.args != FactoryArgs::NONE) return false;
  }
  return true;
}(), "type_ids.def: ids run from 1 to 140 in order, lists are 0, 1, 2 or 4, rows without a game class pass nothing");

}  // namespace Game
