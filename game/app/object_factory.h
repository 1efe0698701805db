#pragma once
// The object factory: an object template and a placement record of a layout become a live object of
// the template's game class (GameScreen::CreateObjectFromEditor). The level and the world map call
// it for each entry of their layout and add what it gives to the screen; it adds nothing itself.
//
// The game class of each type id, and what its constructor takes, is a row of type_ids.def. A class
// joins the factory with one line in its own .cpp, inside namespace Game:
//
//   KQ_OBJECT_CLASS(BridgeEditor, Bridge);
//
// which registers MakeFromLayout<Bridge, BridgeEditor, kArgs[7]> for the id. That creates the object
// with what the row's argument kind names: T the template as the row's own class (a BridgeEditor*),
// P the placement record, S a counted handle to the screen, ANIM "Data\Images\" + the template's
// resource name, with no separator added (the plain animation object of id 2, registered here).
// Checked when compiling: the row's game class has the name given, the class is a GameObject and
// has the constructor the kind asks for. Registrations run before main (the game library is linked
// whole, so none is dropped) into a function-local table; a second registration of an id, or one
// for an id without a game class, is refused with a log line.
//
// For an object made, the factory fills only what the constructor left empty: objectTemplate with
// the template; placement with the record, and then the record's template link with the object's
// template (which may be one the constructor chose). Then ApplyPlacement runs once, before any
// screen holds the object. The handle holds the object's one count.
//
// Nothing is made for a null template, an id outside 2..140, an id without a game class (houses,
// factories and workers are made in play, not from layouts), or an id whose class is not built yet;
// the last is logged once per id and run:
//
//   factory: type 11 MainBuildingEditor -> MainBuilding has no class yet; placement skipped
//
// A null placement record with a template throws GameError; what a constructor throws (a missing
// animation) passes through to the caller. Registration and use on the main thread only.

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/templates/editor_classes.h"
#include "game/templates/type_ids.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

using ObjectMaker = Handle<GameObject> (*)(GameScreen& screen, ObjectEditor& objectTemplate,
                                           GameObjectEditor& placementRecord);

// Registers the maker of a type id; false (and a log line) for an id without a game class or one
// registered already, whose first maker stays.
bool RegisterObjectClass(TypeId id, ObjectMaker maker);

// The maker registered for the id, or null.
ObjectMaker FindObjectClass(int32_t id);

template <class C, class TemplateClass, FactoryArgs kArgsKind>
Handle<GameObject> MakeFromLayout(GameScreen& screen, ObjectEditor& objectTemplate, GameObjectEditor& placementRecord) {
  static_assert(std::is_base_of_v<GameObject, C>, "KQ_OBJECT_CLASS: the game class must derive from GameObject");
  static_assert(std::is_base_of_v<ObjectEditor, TemplateClass>, "KQ_OBJECT_CLASS: not an object template class");
  // The id's dispatch made sure the template answers the id, which only this class does.
  auto* te = static_cast<TemplateClass*>(&objectTemplate);
  GameObjectEditor* p = &placementRecord;
  if constexpr (kArgsKind == FactoryArgs::NONE) {
    return Create<C>();
  } else if constexpr (kArgsKind == FactoryArgs::T) {
    return Create<C>(te);
  } else if constexpr (kArgsKind == FactoryArgs::P) {
    return Create<C>(p);
  } else if constexpr (kArgsKind == FactoryArgs::TP) {
    return Create<C>(te, p);
  } else if constexpr (kArgsKind == FactoryArgs::S) {
    return Create<C>(Handle<GameScreen>::FromIndexCounted(screen.selfIndex));
  } else if constexpr (kArgsKind == FactoryArgs::ST) {
    return Create<C>(Handle<GameScreen>::FromIndexCounted(screen.selfIndex), te);
  } else if constexpr (kArgsKind == FactoryArgs::STP) {
    return Create<C>(Handle<GameScreen>::FromIndexCounted(screen.selfIndex), te, p);
  } else {
    static_assert(kArgsKind == FactoryArgs::ANIM);
    return Create<C>(String::Concat("Data\\Images\\", te->resourceName.View()), te, p);
  }
}

namespace object_factory_detail {
// The row of the id names that game class.
constexpr bool RowNames(TypeId id, std::string_view gameClass) {
  const char* name = kTypeRows[static_cast<int32_t>(id)].gameClass;
  return name != nullptr && gameClass == name;
}
}  // namespace object_factory_detail

}  // namespace Game

#define KQ_OBJECT_CLASS(TemplateClass, GameClass)                                                        \
  static_assert(::Game::object_factory_detail::RowNames(::Game::TypeId::TemplateClass, #GameClass),     \
                "KQ_OBJECT_CLASS: type_ids.def gives " #TemplateClass " another game class, or none"); \
  [[maybe_unused]] static const bool kqObjectClass_##TemplateClass = ::Game::RegisterObjectClass(      \
      ::Game::TypeId::TemplateClass,                                                                     \
      &::Game::MakeFromLayout<GameClass, TemplateClass,                                                  \
                              ::Game::kArgs[static_cast<std::size_t>(::Game::TypeId::TemplateClass)]>)
