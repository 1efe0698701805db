/*
 * Reads and writes a layout as a list of nested placement records. For each "editor" child, Load
 * asks the registry for a creator, links the placement to its template by name, lets it read
 * itself and keeps it in file order. Problems with single entries are logged and the walk goes on,
 * while conversion and parse errors still throw. Save reverses this through
 * EditorsXmlWriter::Record.
 */
#include "game/templates/level_editor.h"

#include <utility>

#include "game/templates/editor_registry.h"
#include "game/templates/editors_xml_reader.h"
#include "game/templates/editors_xml_writer.h"
#include "game/templates/object_editor.h"
#include "game/templates/type_ids.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

int32_t LevelEditor::GetTypeId() const { return static_cast<int32_t>(TypeId::LevelEditor); }

void LevelEditor::Load(EditorsXmlReader& reader) {
  EditorRegistry* registry = reader.registry;
  if (!registry) ThrowGameError("a layout is read without the editor registry");
  while (reader.NextNodeStrict()) {
    if (!reader.IsStartOf(EditorsXmlReader::kEditor)) continue;
    const EditorsXmlReader::RecordHeader header = reader.ReadHeader();
    const EditorCreator create = registry->FindCreator(header.type);
    if (!create) {
      // Its children are read as records of the layout; a record of a type no class makes is dropped.
      if (header.type > 0) {
        kqLogError("templates", "%s: the record \"%s\" is of type %d, which nothing makes; it is left out",
                   reader.Source().CStr(), header.name.CStr(), header.type);
      }
      // No scope was entered, so the next node is this element's first child, if it has one.
      continue;
    }
    std::unique_ptr<Editor> record = create();
    auto* placement = dynamic_cast<GameObjectEditor*>(record.get());
    // Linked once, at load time: a template registered later is not picked up. The cast gives null
    // when the name belongs to a record that is no object template, such as another layout.
    if (placement && !header.name.IsEmpty()) {
      placement->objectTemplate = dynamic_cast<ObjectEditor*>(registry->FindEditor(header.name));
    }
    // Run even for a record that is dropped just below, because it takes the reader past the
    // element; otherwise the "editor" elements inside would be read as entries of this layout.
    reader.ReadRecord(*record, header.name);
    if (!placement) {
      kqLogError("templates", "%s: the record \"%s\" of type %d is no placement; it is left out", reader.Source().CStr(),
                 header.name.CStr(), header.type);
      continue;
    }
    if (!placement->objectTemplate) {
      // Kept for the layout's own save, but nothing is made of it.
      if (header.name.IsEmpty()) {
        kqLogError("templates", "%s: the placement at (%d, %d) names no template; it is left out", reader.Source().CStr(),
                   placement->X, placement->Y);
      } else {
        kqLogError("templates", "%s: the placement at (%d, %d) names \"%s\", which is no object template; it is left out",
                   reader.Source().CStr(), placement->X, placement->Y, header.name.CStr());
      }
    }
    // Ownership passes from the Editor pointer to a placement pointer; the null check on placement
    // above has already proved the type.
    placements.Append(std::unique_ptr<GameObjectEditor>(static_cast<GameObjectEditor*>(record.release())));
  }
}

void LevelEditor::Save(XmlBinWriter& writer) const {
  EditorsXmlWriter out(writer);
  for (const auto& placement : placements) {
    if (!placement) continue;
    // An unlinked placement is saved with an empty name, so on the next load it takes the "names
    // no template" branch and is kept again.
    out.Record(placement->objectTemplate ? placement->objectTemplate->name : String(), *placement);
  }
}

}  // namespace Game
