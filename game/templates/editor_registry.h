#pragma once
// Game::EditorRegistry: the one store of every record of the template family for the whole run:
// object templates, named placement records, text placements and layouts, by name.
//
// It knows the creator of each of the 140 type ids (registered by its constructor, ids taken from
// the classes themselves) and reads the files the records are kept in: the three template files at
// start-up, a level's file or the world map's when first needed. Code reaches records by name and
// class through GetOrCreateEditor<T>:
//
//   registry.LoadFile("Data\\settings\\Levels\\level_05.bin");
//   LevelEditor* layout = GetOrCreateEditor<LevelEditor>("Levels\\level_05");  // empty when the file had none
//   TreeEditor* oak = GetOrCreateEditor<TreeEditor>("Objects\\Trees\\Oak");
//
// Names are 8-bit and exact (case matters). The registry owns its records; objects and callers
// keep plain pointers and never free them. A record stays until the registry goes, with one
// exception: get-or-create of a name held by a record of another class makes a new record of the
// asked class under the name and retires the old one, which stays alive (objects may still point
// to it) until the registry goes.
//
// Failures (GameError): a name registered twice (the registry keeps the first and destroys the
// newcomer), an attribute of a kind its field cannot take, a broken document. LoadFile throws
// them with a message naming the file and the record (the caller reports it); the records read
// before stay, the path stays recorded, so the file is not read again. Main thread only.

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "game/templates/editor_classes.h"
#include "game/templates/editors_xml_reader.h"
#include "runtime/array.h"
#include "runtime/containers.h"
#include "runtime/string.h"

namespace Game {

class EditorRegistry {
 public:
  // Registers the creators of the 140 classes: FontEditor, LevelEditor, ObjectEditor,
  // GameObjectEditor, then ids 5 to 140. A class answering an id registered already throws.
  EditorRegistry();
  ~EditorRegistry();
  EditorRegistry(const EditorRegistry&) = delete;
  EditorRegistry& operator=(const EditorRegistry&) = delete;

  // Reads the records of a file once per run and returns the path's position in loadedFiles: -1
  // for an empty path; the known position for a path asked before (the file is not read again);
  // else the next position, recorded whether the file exists or not. Every "editor" element at any
  // depth with a name and a type that has a creator becomes a record under its name; an element
  // that does not is skipped and the walk goes on into its children; the elements inside a record
  // are that record's. The records of a type above 0 that no class answers are counted and named
  // in one log line per file.
  int32_t LoadFile(const String& path);
  // The position of the path in loadedFiles (exact comparison), or -1.
  int32_t FindFile(std::string_view path) const;
  // LoadFile's walk over a document the reader holds; throws where LoadFile does, without the file.
  void ReadRecords(EditorsXmlReader& reader);

  // Takes the record in under the name, copying the name into an object template's `name`. A name
  // registered already throws GameError; the registry keeps the record it had and destroys this one.
  void AddEditor(const String& name, std::unique_ptr<Editor> record);
  // Destroys the record of that name; an unknown name changes nothing.
  void RemoveEditor(std::string_view name);
  // The record of that name, or null.
  Editor* FindEditor(std::string_view name) const;
  // The creator of the type id, or null.
  EditorCreator FindCreator(int32_t typeId) const;

  // The record of that name as a T (a T or a class derived from it): an empty name gives null and
  // touches nothing; a name held by a T gives that record; otherwise a new T with its defaults is
  // registered under the name (a record of another class is retired) and returned.
  template <class T>
  T* GetOrCreate(const String& name);

  // Records replaced by get-or-create, alive until the registry goes.
  int32_t RetiredCount() const { return retired_.Count(); }

  Array<String> loadedFiles{};
  IntMap<EditorCreator> typeMap{};
  StringMap<std::unique_ptr<Editor>> nameMap{};

 private:
  template <class T>
  void Register();

  Array<std::unique_ptr<Editor>> retired_{};
};

// The registry of the run: made by the start-up data load, freed at shut-down.
extern EditorRegistry* gEditorRegistry;
// *gEditorRegistry; GameError when there is none.
EditorRegistry& TheEditorRegistry();

// The run's registry's GetOrCreate<T>(name); null for an empty name.
template <class T>
T* GetOrCreateEditor(const String& name);

// --- implementation ---------------------------------------------------------------------------

template <class T>
T* EditorRegistry::GetOrCreate(const String& name) {
  static_assert(std::is_base_of_v<Editor, T>);
  static_assert(!std::is_same_v<T, WoodFactoryEditor> && !std::is_same_v<T, StoneFactoryEditor>,
                "sawmill and stone-pit templates come from the template files only; code asks for FoodFactoryEditor");
  if (name.IsEmpty()) return nullptr;
  if (const int32_t i = nameMap.IndexOf(name); i >= 0) {
    std::unique_ptr<Editor>& held = nameMap.EntryAt(i).value;
    if (T* same = dynamic_cast<T*>(held.get())) return same;
    retired_.Append(std::move(held));
    nameMap.RemoveAt(i);
  }
  auto record = std::make_unique<T>();
  T* made = record.get();
  AddEditor(name, std::move(record));
  return made;
}

template <class T>
T* GetOrCreateEditor(const String& name) {
  return name.IsEmpty() ? nullptr : TheEditorRegistry().GetOrCreate<T>(name);
}

}  // namespace Game
