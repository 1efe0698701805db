#pragma once
// Game::EditorsXmlWriter: writes records in the form of the template and layout files, the
// counterpart of EditorsXmlReader. Each record is an "editor" element with its "name" and "type",
// then what the record's Save writes into it (Game::Editor::Save):
//
//   template    every field the file form holds, defaults included; one "used" element per
//               blocked point, with x, y and its list's "index"; one "workerpoint" or
//               "enterpoint" per point, with x, y and "orientation"
//   placement   every option, defaults included; one "treasurelist" child per treasure, so the
//               text form of the file never repeats an attribute
//   layout      one nested "editor" element per placement, named after its template ("" when it
//               has none) and typed 3, or 4 for a text placement
//
// Values are written with the kind their field is read as: integers, floats, truth values, text.
// A name or text of the 8-bit records becomes one character per byte (0xE9 is U+00E9); reading
// keeps the low byte, so the bytes come back as they were. Names are the reader's
// (EditorsXmlReader::NameText): the two spell them once.
//
// Reading a written document back through the editor registry gives records equal field by field
// to those written, but for what the file form does not hold: a template's resource name, form
// number and reachability flag (the object catalogue and the class set them at every start), and
// the name of a placement whose template is unknown (such a placement makes no object; it comes
// back unnamed, as unlinked as before).
//
//   XmlBinWriter writer("level_05.bin");
//   WriteEditorsDocument(writer, {{"Objects\\Trees\\Oak", oak}, {"Levels\\level_05", layout}});
//   writer.SaveToPath(diskPath);
//   SaveEditorsFile(diskPath, records);   // the same, the file replaced whole or not at all
//
// Failures throw GameError: a name or text holding a zero byte, which ends texts in the binary
// form (the message names the record and the attribute), and a file that cannot be written. A
// writer that threw inside a record holds half of it: its document must not be saved, which
// SaveEditorsFile sees to.

#include <cstdint>
#include <string_view>
#include <vector>

#include "data/xml_bin_writer.h"
#include "game/templates/editors_xml_reader.h"
#include "runtime/string.h"

namespace Game {

class Editor;

class EditorsXmlWriter {
 public:
  using Name = EditorsXmlReader::Name;

  explicit EditorsXmlWriter(XmlBinWriter& writer) : writer_(writer) {}

  void BeginElement(Name name);
  void EndElement();
  void Int(Name name, int32_t value);
  void Float(Name name, float value);
  void Bool(Name name, bool value);
  void Text(Name name, const String& value);

  // One record as a child of the open element (or as the document's root): the "editor" element,
  // its "name" and "type", record.Save, the element's end. A GameError gains `record "<name>": `
  // in front of its message.
  void Record(const String& name, const Editor& record);

 private:
  XmlBinWriter& writer_;
};

struct NamedRecord {
  String name;
  const Editor* record = nullptr;
};

// Writes the records under one root element "editors" into a writer that holds nothing yet: in the
// order given, except that layouts come after every other record, so that their placements find
// the templates of the same document when it is read back. Null records are skipped.
void WriteEditorsDocument(XmlBinWriter& writer, const std::vector<NamedRecord>& records);

// WriteEditorsDocument, then the document saved to a path on disk (XmlBinWriter::SaveToPath): the
// old file is replaced whole or not at all. A failure throws GameError naming the path; nothing is
// written then.
void SaveEditorsFile(std::string_view diskPath, const std::vector<NamedRecord>& records);

}  // namespace Game
