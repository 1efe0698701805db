#pragma once
// Game::Editor: the root of the record family that levels and screens are made of.
//
// A record is one of: an object template (Game::ObjectEditor and the 136 classes of
// editor_classes.h: what one kind of object looks like and where it blocks the map), a placement
// record (Game::GameObjectEditor, Game::FontEditor: where one object or text stands), or a layout
// (Game::LevelEditor: the placements of one level or of the world map). Every class answers a
// fixed type id (type_ids.def), the key under which files store it.
//
// Records are made on the heap by their creator (CreateEditor<T>) and owned by the editor registry,
// by the layout that holds them or by the object that embeds one; objects keep plain pointers to
// templates and never free them. The game reads them from files and never writes them (it has no
// edit mode); Save writes a record back in the same form, for tools and tests
// (editors_xml_writer.h).

#include <cstdint>

class XmlBinWriter;

namespace Game {

class EditorsXmlReader;

class Editor {
 public:
  Editor() = default;
  Editor(const Editor&) = default;
  Editor& operator=(const Editor&) = default;
  virtual ~Editor() = default;

  // The class's persistent type id (type_ids.def).
  virtual int32_t GetTypeId() const = 0;
  // Reads the record from the element the reader stands on, whose scope the caller has entered:
  // its attributes, then its child nodes up to the element's end. An attribute value of a kind its
  // field cannot take throws GameError naming the attribute; what was read before it stays.
  virtual void Load(EditorsXmlReader& reader) = 0;
  // Writes the record into the element the writer has open (an "editor" element whose "name" and
  // "type" the caller wrote): its attributes, then its child elements, each closed again. Load
  // reads back every field the file form holds. A value the writer refuses throws GameError.
  virtual void Save(XmlBinWriter& writer) const = 0;
};

}  // namespace Game
