/*
 * Keeps the template family's records by name and builds them from files. The constructor fills a
 * table from type id to creator function. LoadFile opens a document, and ReadRecords walks it,
 * makes a record for each usable element, lets the record read itself and hands it to AddEditor.
 * Layouts look their templates up in the same name map while they are being read, so templates
 * must be loaded before the layouts that place them.
 */
#include "game/templates/editor_registry.h"

#include <utility>

#include "engine/files/file_manager.h"
#include "game/templates/level_editor.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

EditorRegistry* gEditorRegistry = nullptr;

EditorRegistry& TheEditorRegistry() {
  if (!gEditorRegistry) ThrowGameError("templates: the editor registry does not exist");
  return *gEditorRegistry;
}

template <class T>
void EditorRegistry::Register() {
  // A temporary T is built only to ask its virtual GetTypeId, so a registered class needs a
  // default constructor.
  const int32_t id = T().GetTypeId();  // the id is written once, in the class
  typeMap.Insert(id, &CreateEditor<T>);
}

EditorRegistry::EditorRegistry() {
  Register<FontEditor>();
  Register<LevelEditor>();
  Register<ObjectEditor>();
  Register<GameObjectEditor>();
// BASE expands to nothing, so only the ROW lines of the list register a class.
#define BASE(id, templateClass, gameClass, lists, reach, args)
#define ROW(id, templateClass, gameClass, lists, reach, args) Register<templateClass>();
#include "game/templates/type_ids.def"
}

EditorRegistry::~EditorRegistry() {
  // Named records go before retired ones; left to the members' own destruction, retired_ would go
  // first because it is declared last.
  nameMap.Clear();
  retired_.Clear();
}

int32_t EditorRegistry::FindFile(std::string_view path) const {
  for (int32_t i = 0; i < loadedFiles.Count(); ++i) {
    if (loadedFiles[i] == path) return i;
  }
  return -1;
}

int32_t EditorRegistry::LoadFile(const String& path) {
  if (path.IsEmpty()) return -1;
  if (const int32_t known = FindFile(path); known >= 0) return known;
  const int32_t index = loadedFiles.Count();
  // Recorded before the file is checked or parsed, so a missing or broken file also counts as
  // known and later calls return its index without another attempt.
  loadedFiles.Append(path);
  if (!fileExists(path)) {
    kqLogError("templates", "%s is missing: nothing of it can be placed", path.CStr());
    return index;
  }
  try {
    EditorsXmlReader reader(path);
    ReadRecords(reader);
    if (reader.unknownTypeRecords > 0) {
      kqLogError("templates", "%s: %d record%s of a type the game does not know left out", path.CStr(),
                 reader.unknownTypeRecords, reader.unknownTypeRecords == 1 ? "" : "s");
    }
  } catch (const GameError& error) {
    // The caller reports it once: the message names the file, the record and the attribute.
    ThrowGameError("templates: %s: %s; the rest of the file is not read", path.CStr(), error.what());
  }
  return index;
}

void EditorRegistry::ReadRecords(EditorsXmlReader& reader) {
  reader.registry = this;
  while (reader.NextNodeStrict()) {
    if (!reader.IsStartOf(EditorsXmlReader::kEditor)) continue;
    const EditorsXmlReader::RecordHeader header = reader.ReadHeader();
    // An unnamed element gets no creator, yet the next line looks its type up again, so an unnamed
    // record of an unknown type is still counted.
    const EditorCreator create = header.name.IsEmpty() ? nullptr : FindCreator(header.type);
    if (header.type > 0 && !FindCreator(header.type)) ++reader.unknownTypeRecords;
    if (!create) continue;  // its children may be records of their own
    std::unique_ptr<Editor> record = create();
    // The record is filled before it is registered; if its load throws, the unique_ptr frees it
    // and the name map never sees it.
    reader.ReadRecord(*record, header.name);
    AddEditor(header.name, std::move(record));
  }
}

void EditorRegistry::AddEditor(const String& name, std::unique_ptr<Editor> record) {
  if (!record) ThrowGameError("templates: no record to register as \"%s\"", name.CStr());
  if (FindEditor(name)) ThrowGameError("record \"%s\": the name is registered already", name.CStr());
  // LevelEditor::Save writes this name for each placement of the template, so it has to equal the
  // map key.
  if (auto* objectTemplate = dynamic_cast<ObjectEditor*>(record.get())) objectTemplate->name = name;
  nameMap.Insert(name, std::move(record));
}

void EditorRegistry::RemoveEditor(std::string_view name) {
  if (const int32_t i = nameMap.IndexOf(name); i >= 0) nameMap.RemoveAt(i);
}

Editor* EditorRegistry::FindEditor(std::string_view name) const {
  const std::unique_ptr<Editor>* record = nameMap.Find(name);
  return record ? record->get() : nullptr;
}

EditorCreator EditorRegistry::FindCreator(int32_t typeId) const {
  const EditorCreator* create = typeMap.Find(typeId);
  return create ? *create : nullptr;
}

}  // namespace Game
