#pragma once
// XmlBinWriter: builds an element tree in memory and saves it as a binary XML document, the form
// XmlBinReader reads (see data/xml_bin_reader.h). The game saves its player profiles with it.
//
//   XmlBinWriter writer("players.xml");
//   writer.BeginElement("Players");
//   writer.BeginElement("Player");
//   writer.WriteStringAttribute("Name", u"Ann");    // right after its BeginElement
//   writer.EndElement();
//   writer.EndElement();
//   writer.Save();
//
// Names are lower-cased; each gets an id in order of first use, and the saved name table lists
// them sorted by text. Attributes belong to the element begun last and must come before any child:
// an attribute written after an element's end is refused (GameError), as are an EndElement without
// an open element, an attribute before any element and a 256th attribute of one element. A name
// holding a zero byte and a text holding U+0000 are refused when they are written: the binary
// form ends names and texts there, so they could not be read back.

#include <cstdint>
#include <string_view>
#include <vector>

#include "data/xml_bin_reader.h"
#include "runtime/array.h"
#include "runtime/containers.h"
#include "runtime/string.h"

class XmlBinWriter {
 public:
  // `path`: where Save writes, a name inside the user's folder. The second argument is not used.
  explicit XmlBinWriter(const String& path, int32_t unused = 0);

  // The id of the lower-cased name, given on first use.
  int32_t InternName(const String& name);

  void BeginElement(const String& name);
  void EndElement();

  void WriteBoolAttribute(const String& name, bool value);            // kind Bool
  void WriteIntAttribute(const String& name, int32_t value);          // kind Int32
  void WriteStringAttribute(const String& name, const WString& value);  // kind Text
  void WriteFloatAttribute(const String& name, float value);          // kind Float

  // Saves the document as Path() inside the user's folder (SaveToPath).
  void Save() const;
  // The document as it would be saved.
  std::vector<uint8_t> ToBytes() const;
  // Writes the document to a disk path safely: a temporary file in the same folder, then a rename
  // over the old file. A failure leaves the old file as it was, is logged and throws GameError.
  void SaveToPath(std::string_view diskPath) const;

  const String& Path() const { return path_; }
  int32_t OpenElementCount() const { return open_.Count(); }

 private:
  struct Record {
    int32_t nameId = 0;
    bool isEnd = false;
    Array<XmlBinValue> attributes;
  };
  XmlBinValue& NewAttribute(const String& name, XmlValueKind kind);

  String path_;
  StringMap<int32_t> nameIds_;
  std::vector<Record> records_;  // grows geometrically: a large document is written in linear time
  Array<int32_t> open_;  // name ids of the open elements
};
