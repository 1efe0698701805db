#include "game/templates/level_editor.h"

#include <utility>

#include "game/templates/editor_registry.h"
#include "game/templates/editors_xml_reader.h"
#include "game/templates/editors_xml_writer.h"
#include "game/templates/object_editor.h"
#include "game/templates/type_ids.h"
#include "runtime/error.h"

namespace Game {

int32_t LevelEditor::GetTypeId() const { return static_cast<int32_t>(TypeId::LevelEditor); }

void LevelEditor::Load(EditorsXmlReader& reader) {
  EditorRegistry* registry = reader.registry;
  if (!registry) ThrowGameError("a layout is read without the editor registry");
  while (reader.NextNodeStrict()) {
    if (!reader.IsStartOf(EditorsXmlReader::kEditor)) continue;
    const EditorsXmlReader::RecordHeader header = reader.ReadHeader();
    const EditorCreator create = registry->FindCreator(header.type);
    if (!create) continue;  // its children are read as records of the layout
    std::unique_ptr<Editor> record = create();
    auto* placement = dynamic_cast<GameObjectEditor*>(record.get());
    if (placement && !header.name.IsEmpty()) {
      placement->objectTemplate = dynamic_cast<ObjectEditor*>(registry->FindEditor(header.name));
    }
    reader.ReadRecord(*record, header.name);
    if (placement) placements.Append(std::unique_ptr<GameObjectEditor>(static_cast<GameObjectEditor*>(record.release())));
  }
}

void LevelEditor::Save(XmlBinWriter& writer) const {
  EditorsXmlWriter out(writer);
  for (const auto& placement : placements) {
    if (!placement) continue;
    out.Record(placement->objectTemplate ? placement->objectTemplate->name : String(), *placement);
  }
}

}  // namespace Game
