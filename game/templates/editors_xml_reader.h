#pragma once
// Game::EditorsXmlReader: the reader of the template and layout files ("Data\settings\editors.bin",
// "texts.bin", "objects.bin", the level files and the world map's), in either form XmlBinReader
// takes.
//
// It knows the 44 element and attribute names of the record family. The file announces each name
// it uses with an id (OnName); the reader remembers which of its names that id stands for, so the
// loads switch on NameOf(id) instead of comparing texts. Names compare in lower case: the text
// form folds them, the binary form stores them folded.
//
//   EditorsXmlReader reader("Data\\settings\\objects.bin");
//   while (reader.NextNodeStrict()) {
//     if (!reader.IsStartOf(EditorsXmlReader::kEditor)) continue;
//     const EditorsXmlReader::RecordHeader header = reader.ReadHeader();
//     reader.ReadRecord(*record, header.name);   // scope, Load, rest of the element
//   }
//
// The typed getters convert as the records need: integers from integer values or decimal text,
// floats from float or integer values or text (',' as the decimal point), truth values from bool
// values or "true"/"false"/"1"/"0", text only from text. Any other kind throws GameError naming
// the attribute; ReadRecord puts the record's name in front, the registry the file's.
//
// Walks use NextNodeStrict: a text document that stops parsing throws GameError with its line
// instead of leaving half of a file read in silence.

#include <cstdint>
#include <vector>

#include "data/xml_bin_reader.h"
#include "runtime/string.h"

namespace Game {

class Editor;
class EditorRegistry;

class EditorsXmlReader : public XmlBinReader {
 public:
  enum Name : int8_t {
    kEditor, kName, kType, kX, kY, kHotSpotX, kHotSpotY, kTouchX, kTouchY, kTouchWidth, kTouchHeight,
    kDepth, kRotation, kSize, kIndex, kUsed, kWorkerPoint, kEnterPoint, kFlip, kHidden, kSnow, kStone,
    kMoss, kOrder, kRange, kTag, kRefreshTime, kDeltaRefreshTime, kBroken, kDecor, kAlpha, kColorR,
    kColorG, kColorB, kOrientation, kDelay, kSelectionX, kSelectionY, kSelectionSize,
    kSelectionOverlap, kLock, kBuilding, kTreasure, kTreasureList,
    kNameCount,
    kUnknown = kNameCount,  // a name the family does not use
  };
  // Records nested in records (layouts inside layouts) deeper than this are refused.
  static constexpr int32_t kMaxRecordDepth = 32;

  // The "name" and "type" of an "editor" element: the record's name (8-bit, the low byte of each
  // character) and its type id (-1 when absent).
  struct RecordHeader {
    String name;
    int32_t type = -1;
  };

  EditorsXmlReader();
  // Reads the whole file (XmlBinReader::LoadFile): a file that cannot be opened yields no nodes,
  // and NextNodeStrict then throws its error.
  explicit EditorsXmlReader(const String& path);

  void OnName(const String& name, int32_t id) override;

  // Which of the family's names an element or attribute name id is.
  Name NameOf(int32_t id) const {
    return id >= 0 && static_cast<size_t>(id) < nameOfId_.size() ? static_cast<Name>(nameOfId_[static_cast<size_t>(id)])
                                                                   : kUnknown;
  }
  // The name of the element the current node starts; kUnknown for any other node.
  Name StartedElement() const { return IsElementStart() ? NameOf(ElementId()) : kUnknown; }
  bool IsStartOf(Name name) const { return name != kUnknown && StartedElement() == name; }
  static const char* NameText(Name name);

  int32_t Int(const XmlBinValue& value) const;
  float Float(const XmlBinValue& value) const;
  bool Bool(const XmlBinValue& value) const;
  String Text(const XmlBinValue& value) const;

  // The header of the "editor" element the reader stands on.
  RecordHeader ReadHeader();
  // Reads one record from the element the reader stands on: enters its scope, runs record.Load,
  // reads what is left of the element and leaves the scope. A GameError gains `record "<name>": `
  // in front of its message.
  void ReadRecord(Editor& record, const String& name);

  // What the layouts read through: the registry whose type and name maps resolve their entries.
  // Set by the registry before it walks a document.
  EditorRegistry* registry = nullptr;
  // The records of a type above 0 that has no class (a file of a newer game, a broken one), which
  // the registry's walk skips; it names the count.
  int32_t unknownTypeRecords = 0;
  // The id of each name, -1 until the document announces it.
  int32_t ids[kNameCount];

 private:
  template <class Get>
  auto Convert(const XmlBinValue& value, Get get) const -> decltype(get());

  std::vector<int8_t> nameOfId_;  // Name per id the document announced; kUnknown for the others
  int32_t recordDepth_ = 0;
};

}  // namespace Game
