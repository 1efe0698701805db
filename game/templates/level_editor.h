#pragma once
// Game::LevelEditor: the layout of one level ("Levels\level_05") or of the world map ("Levels\map"):
// its placement records in file order, from which the level builds one object each.
//
// Loading (the layout's "editor" element, with its scope entered): every "editor" element inside
// it, at any depth, whose "type" (-1 when absent) has a creator in the registry makes a record; a
// type of 0 or less or without a creator is skipped and the walk goes on into its children. A
// placement record (type 3 or 4) is linked by its "name" to the registered template of that name
// when that is an object template (else its objectTemplate stays null and the factory makes no
// object of it), loaded and kept; a record of any other class is loaded and dropped. Each
// placement that makes nothing (no name, a name that is no object template) and each record
// dropped (a type above 0 that nothing makes, a class that is no placement) is named in one line
// of the error path, with its file.
//
// Saving writes one "editor" element per placement, named after its template's name, "" for a
// placement without a template (editors_xml_writer.h).
//
// The layout owns its records and destroys them with itself. It needs the registry that reads it
// (EditorsXmlReader::registry); without one its load throws GameError.

#include <cstdint>
#include <memory>

#include "game/templates/editor.h"
#include "game/templates/game_object_editor.h"
#include "runtime/array.h"

namespace Game {

class LevelEditor final : public Editor {
 public:
  LevelEditor() = default;
  LevelEditor(const LevelEditor&) = delete;
  LevelEditor& operator=(const LevelEditor&) = delete;

  int32_t GetTypeId() const override;  // 1
  void Load(EditorsXmlReader& reader) override;
  void Save(XmlBinWriter& writer) const override;

  Array<std::unique_ptr<GameObjectEditor>> placements{};
};

}  // namespace Game
