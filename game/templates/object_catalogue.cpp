/*
 * Builds the catalogue rows into a constant table and walks it to fill the editor registry. Each
 * row carries a pointer to the get-or-create function of its own class, so the walk handles every
 * class alike.
 */
#include "game/templates/object_catalogue.h"

#include <iterator>

#include "game/templates/editor_registry.h"

namespace Game {

namespace {

// Gives every class the same function signature, returning the base pointer, so that one table
// column can hold them all.
template <class T>
ObjectEditor* GetOrCreateAs(EditorRegistry& registry, const String& name) {
  return registry.GetOrCreate<T>(name);
}

// The variant column: a number, or NONE.
struct Variant {
  int32_t value = 0;
  // Tells a row that sets variant 0 from a row with NONE.
  bool set = false;
};
// The two overloads let the variant column of ROW take either a number or NONE.
constexpr Variant AsVariant(int32_t value) { return {value, true}; }
constexpr Variant AsVariant(Variant none) { return none; }

constexpr CatalogueRow Row(const char* name, const char* templateClass,
                           ObjectEditor* (*getOrCreate)(EditorRegistry&, const String&), const char* resource,
                           Variant variant) {
  return {name, templateClass, resource, variant.value, variant.set, false, getOrCreate};
}

constexpr CatalogueRow kRows[] = {
#define SAME nullptr
#define NONE Variant{}
#define ROW(name, templateClass, resource, variant) \
  Row(name, #templateClass, &GetOrCreateAs<templateClass>, resource, AsVariant(variant)),
#define EFFECTS(prefix, templateClass) \
  CatalogueRow{prefix, #templateClass, nullptr, 0, false, true, &GetOrCreateAs<templateClass>},
#include "game/templates/catalogue.def"
};
static_assert(std::size(kRows) == kCatalogueRowCount, "catalogue.def: 612 templates and the effects row");

}  // namespace

std::span<const CatalogueRow> ObjectCatalogueRows() { return kRows; }

void ApplyObjectCatalogue(EditorRegistry& registry, const Array<String>& effectFiles) {
  for (const CatalogueRow& row : kRows) {
    if (row.perEffectFile) {
      for (int32_t i = 0; i < effectFiles.Count(); ++i) {
        const String title = effectFiles[i].FileTitle();
        // Title "Smoke" gives the key prefix + "Smoke" and the resource name "Smoke", without the
        // prefix.
        row.getOrCreate(registry, String::Concat(row.name, title.View()))->resourceName = title;
      }
      continue;
    }
    const String name(row.name);
    ObjectEditor* made = row.getOrCreate(registry, name);
    made->resourceName = row.resource ? String(row.resource) : name;
    // With NONE, a template that was already registered keeps its variant.
    if (row.setsVariant) made->variant = row.variant;
  }
}

}  // namespace Game
