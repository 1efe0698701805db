#pragma once
// The 136 per-class object templates (Game::BridgeEditor, Game::TreeEditor, ...) and the creators
// of every record class.
//
// A per-class template is a Game::ObjectEditor that answers its own type id and whose constructor
// gives the blocked-point table its number of empty lists and sets the reachability flag (and, for
// the map attractions and the placed particle effects, the map-placeable flag); nothing else
// differs. All are one class template over (id, lists, reach), instantiated once per row of
// type_ids.def, so each is a run-time type of its own (get-or-create tells templates apart by
// type, the object factory by id):
//
//   using BridgeEditor = EditorOf<7, 2, true>;   // 2 empty lists, checks reachability
//   Editor* t = new BridgeEditor();  t->GetTypeId() == 7
//
// CreateEditor<T> is the creator the registry keeps per type id: a new T with its defaults, owned
// by the caller until it hands it to the registry.

#include <cstdint>
#include <memory>

#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "game/templates/type_ids.h"

namespace Game {

template <int32_t Id, int32_t Lists, bool Reach>
class EditorOf final : public ObjectEditor {
  static_assert(Lists == 0 || Lists == 1 || Lists == 2 || Lists == 4);

 public:
  EditorOf() {
    if (Lists > 0) SetBlockedListCount(Lists);
    checksReachability = Reach ? 1 : 0;
    // The world map's layout takes the attractions and the placed particle effects.
    mapPlaceable = Id == static_cast<int32_t>(TypeId::MapAttractionEditor) ||
                           Id == static_cast<int32_t>(TypeId::EditParticlesObjectEditor)
                       ? 1
                       : 0;
  }
  int32_t GetTypeId() const override { return Id; }
};

// The type id of a template class, when compiling: TypeIdOf(static_cast<BridgeEditor*>(nullptr)) is 7.
template <int32_t Id, int32_t Lists, bool Reach>
constexpr int32_t TypeIdOf(const EditorOf<Id, Lists, Reach>*) {
  return Id;
}

#define BASE(id, templateClass, gameClass, lists, reach, args)
#define ROW(id, templateClass, gameClass, lists, reach, args) using templateClass = EditorOf<id, lists, reach != 0>;
#include "game/templates/type_ids.def"

using EditorCreator = std::unique_ptr<Editor> (*)();

template <class T>
std::unique_ptr<Editor> CreateEditor() {
  return std::make_unique<T>();
}

}  // namespace Game
