/*
 * Writes records as "editor" elements that the reader can load again. WriteEditorsDocument orders
 * the records, Record writes each one's header and calls its Save, and Save comes back here
 * through a wrapper of its own around the same XmlBinWriter. Layouts call Record again for their
 * placements, so elements nest as the records do.
 */
#include "game/templates/editors_xml_writer.h"

#include <string>

#include "game/templates/editor.h"
#include "game/templates/level_editor.h"
#include "runtime/error.h"

namespace Game {

namespace {

String NameOf(EditorsXmlWriter::Name name) { return String(EditorsXmlReader::NameText(name)); }

// One character per byte, as the byte's own value: the reader keeps the low byte of each.
WString Widened(const String& text) {
  std::u16string out;
  out.reserve(static_cast<size_t>(text.Length()));
  // The step through unsigned char matters where char is signed: byte 0xE9 would otherwise be
  // sign-extended to 0xFFE9 instead of 0x00E9.
  for (char c : text.View()) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return WString(std::move(out));
}

bool IsLayout(const Editor& record) { return dynamic_cast<const LevelEditor*>(&record) != nullptr; }

}  // namespace

void EditorsXmlWriter::BeginElement(Name name) { writer_.BeginElement(NameOf(name)); }

void EditorsXmlWriter::EndElement() { writer_.EndElement(); }

void EditorsXmlWriter::Int(Name name, int32_t value) { writer_.WriteIntAttribute(NameOf(name), value); }

void EditorsXmlWriter::Float(Name name, float value) { writer_.WriteFloatAttribute(NameOf(name), value); }

void EditorsXmlWriter::Bool(Name name, bool value) { writer_.WriteBoolAttribute(NameOf(name), value); }

void EditorsXmlWriter::Text(Name name, const String& value) {
  writer_.WriteStringAttribute(NameOf(name), Widened(value));
}

void EditorsXmlWriter::Record(const String& name, const Editor& record) {
  try {
    // Name and type are written before Save because Save may open child elements, and attributes
    // belong to the element opened last.
    BeginElement(EditorsXmlReader::kEditor);
    Text(EditorsXmlReader::kName, name);
    Int(EditorsXmlReader::kType, record.GetTypeId());
    record.Save(writer_);
    EndElement();
  } catch (const GameError& error) {
    ThrowGameError("record \"%s\": %s", name.CStr(), error.what());
  }
}

void WriteEditorsDocument(XmlBinWriter& writer, const std::vector<NamedRecord>& records) {
  EditorsXmlWriter out(writer);
  writer.BeginElement("editors");
  // Two passes over the same list: layout A, template B, template C come out as B, C, A.
  // LevelEditor::Load resolves template names while reading, so a template written after its
  // layout would not be found.
  for (const bool layouts : {false, true}) {
    for (const NamedRecord& entry : records) {
      if (entry.record && IsLayout(*entry.record) == layouts) out.Record(entry.name, *entry.record);
    }
  }
  writer.EndElement();
}

void SaveEditorsFile(std::string_view diskPath, const std::vector<NamedRecord>& records) {
  try {
    XmlBinWriter writer{String(diskPath)};
    WriteEditorsDocument(writer, records);
    // Reached only when the whole document was built; an error in any record leaves the try block
    // before the disk is touched.
    writer.SaveToPath(diskPath);
  } catch (const GameError& error) {
    // The path is a string_view, which need not end in a zero, so its length is passed along.
    ThrowGameError("templates: %.*s: %s; nothing was saved", static_cast<int>(diskPath.size()), diskPath.data(),
                   error.what());
  }
}

}  // namespace Game
