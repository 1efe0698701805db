#pragma once
// The object catalogue: the fixed list of object templates the game registers at start-up, after
// the template files are read and before its first screen, with the two fields those files never
// carry: the resource name (the template's picture, animation or particle effect) and the variant
// (the form number its objects' class reads). Everything that places objects names its template by
// one of these keys.
//
// The rows (catalogue.def) are applied in order. Each makes sure the registry holds a template of
// the row's key and exactly the row's class (a row of the plain ObjectEditor accepts a template of
// any class, all of them deriving from it), then sets the resource name and, where the row has one,
// the variant; it writes no other field:
//
//   - a template of that key and class stays, with everything its file gave it;
//   - a template of that key and another class is retired and a new one of the row's class, with
//     its class's defaults, takes the key (what the file gave the old one is lost);
//   - a key not held yet gets a new template of the row's class with its defaults.
//
// One row stands for every particle-effect file of the data tree: "Objects\Particles\Edit\" + the
// file's title, an EditParticlesObjectEditor with the title as its resource name. Two files of one
// title in two folders give one template; the list decides which files count (the start-up lists
// the ".pyro" files, letter case included).
//
//   Array<String> effects;
//   Game::Game::CollectPyroFiles(DirectoryInfo::GetTree(), effects);
//   Game::ApplyObjectCatalogue(Game::TheEditorRegistry(), effects);
//
// Nothing is checked: no key is empty, so every row gets its template. GameError from the registry
// passes through. Main thread only.

#include <cstdint>
#include <span>

#include "runtime/array.h"
#include "runtime/string.h"

namespace Game {

class EditorRegistry;
class ObjectEditor;

struct CatalogueRow {
  const char* name = nullptr;           // the registry key; of the effects row, the keys' prefix
  const char* templateClass = nullptr;  // "TreeEditor"
  const char* resource = nullptr;       // null: the key itself
  int32_t variant = 0;
  bool setsVariant = false;
  bool perEffectFile = false;  // the effects row: one template per file of the list
  // The registry's get-or-create of the row's class.
  ObjectEditor* (*getOrCreate)(EditorRegistry& registry, const String& name) = nullptr;
};

inline constexpr int32_t kCatalogueRowCount = 613;

// The rows in registration order.
std::span<const CatalogueRow> ObjectCatalogueRows();

// Applies the rows in order to the registry; `effectFiles` are the names of the particle-effect
// files (a path or a bare name: only the title counts).
void ApplyObjectCatalogue(EditorRegistry& registry, const Array<String>& effectFiles);

}  // namespace Game
