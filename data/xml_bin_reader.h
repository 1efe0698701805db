#pragma once
// XmlBinReader: the reader of every structured data file of the game layer.
//
// A data file is one element tree, stored either as binary XML (the "BIN" form that XmlBinWriter
// saves) or as XML text; the reader takes either behind one walking interface, so its users never
// know which they got. Names become small integer ids: a subclass learns the ids of the names it
// cares about in OnName and compares ids while walking.
//
//   class LevelReader : public XmlBinReader {
//     void OnName(const String& name, int32_t id) override { if (name == "object") objectId = id; }
//     int32_t objectId = -1;
//   };
//
// The scoped walk: after an element start, PushScope(); loop on NextNode() (which returns false once
// the element's own end has been read); PopScope(). XmlScope does both around a block.
//
// Binary form, little-endian: "BIN"; int32 name count; per name its 16-bit units up to one whose
// low byte is 0 (each unit gives its low byte) and its uint16 id; int32 record count; per record
// uint16 name id, uint8 end flag (0 start, else end), and for a start a uint8 attribute count and
// per attribute uint16 name id, uint8 kind (XmlValueKind) and the value. A document is binary when
// it is longer than 3 bytes and starts with "BIN"; anything else is XML text.
//
// A broken binary document (cut short, a count or text running past the end, a name id outside
// the name table, an unknown value kind) is refused with a log line and a GameError; nothing is read
// outside the data. Text-parse errors end the innermost loop (NextNode returns false) and are kept
// in the parser.
//
// Cost: a binary document is checked whole in one pass when it loads (a large one from its start and
// from its middle in turn), which keeps only its records and where their attributes begin; an
// attribute is found and its value converted when GetAttribute asks for it. A text document's names
// are interned once, through hash lookups; a name spelt exactly as at the same place before (the
// open element, the last sibling, the attribute at the same index of the last element) takes its id
// without one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/xml_name_index.h"
#include "data/xml_parser.h"
#include "runtime/array.h"
#include "runtime/string.h"

enum class XmlValueKind : int32_t {
  Text = 0,    // 16-bit units up to a zero unit
  UInt16 = 1,  // 2 bytes, unsigned
  Int32 = 2,   // 4 bytes, signed
  Float = 3,   // 4 bytes, IEEE 754 single
  Int16 = 4,   // 2 bytes, signed
  Bool = 5,    // 1 byte, 0 false, anything else true
};

// One attribute value. Only the field that the kind names is meaningful. The typed getters throw
// GameError on a kind they do not take.
class XmlBinValue {
 public:
  int32_t AsInt() const;      // text: WString::ToInt; kinds 1, 2, 4: the integer
  float AsFloat() const;      // text: WString::ToFloat; integers converted; kind 3
  WString AsString() const;   // text only
  bool AsBool() const;        // text: WString::ToBool; kind 5: the byte is not 0
  // The name of the attribute; GameError for an id outside the name table.
  String GetName() const;

  int32_t intValue = 0;
  float floatValue = 0.0f;
  WString text;
  const Array<String>* names = nullptr;  // the reader's (or writer's) name table
  int32_t nameId = -1;
  XmlValueKind kind = XmlValueKind::Text;
};

// One record of a binary document: an element start with its attributes, or an element end. Left
// unset when made: the reader's check of the document sets every field of every record.
struct XmlBinElementReader {
  uint16_t nameId;
  bool isEnd;
  uint8_t attributeCount;
  uint32_t firstAttributeAt;  // offset of its first attribute in the document's bytes (an end: of the byte after it)
};

// A listener hears every name the reader learns (name, id), after OnName.
struct XmlNameListener {
  void (*callback)(void* user, const String& name, int32_t id) = nullptr;
  void* user = nullptr;
  friend bool operator==(const XmlNameListener&, const XmlNameListener&) = default;
};

class XmlBinReader {
 public:
  XmlBinReader();
  virtual ~XmlBinReader();
  XmlBinReader(const XmlBinReader&) = delete;
  XmlBinReader& operator=(const XmlBinReader&) = delete;

  // Called once per name of a binary document, and for every name first met while walking a text
  // document (lower-cased). Empty here.
  virtual void OnName(const String& name, int32_t id);

  // Reads a data file through the file manager (with `inUserFolder`, a file of the user's folder:
  // the player profiles). A file that cannot be opened is an empty document (NextNode is false at
  // once; the parser keeps "Unable to open file <path>"). Throws GameError for a broken binary
  // document or a failed read.
  virtual void LoadFile(const String& path, bool inUserFolder);
  // Reads a document from memory (the block may go afterwards: it is copied; a binary document is
  // checked at once). `source` names the document in log lines. Throws GameError for a
  // broken binary document.
  virtual void LoadMemory(const void* data, size_t size, const String& source = "memory");
  // The same over bytes the reader takes over.
  void LoadBytes(std::vector<uint8_t> bytes, const String& source);

  // Advances to the next node; false at the end of the document, at a text-parse error and at the
  // end of the current scope.
  bool NextNode();

  XmlNodeKind NodeKind() const { return kind_; }
  bool IsElementStart() const { return kind_ == XmlNodeKind::ElementStart; }
  bool IsElementEnd() const { return kind_ == XmlNodeKind::ElementEnd; }
  int32_t ElementId() const { return elementId_; }  // -1 when the node is no element
  int32_t AttributeCount() const { return attributeCount_; }
  // Text nodes: the text; declarations: the target; elements: empty.
  const WString& NodeText() const { return text_; }
  int32_t Depth() const { return depth_; }
  bool IsBinary() const { return parser_ == nullptr; }
  // The text parser of a text document (null for a binary one): its error and line.
  const XMLParser* Parser() const { return parser_.get(); }
  // What log lines call the document.
  const String& Source() const { return source_; }

  // NextNode for the tools, which must not go on past a text-parse error: that throws GameError
  // ("source:line: message").
  bool NextNodeStrict();

  // Attribute i of the current element start; GameError outside 0..AttributeCount()-1. The value is
  // the reader's scratch value, valid until the next GetAttribute or NextNode call.
  const XmlBinValue* GetAttribute(int32_t i);
  // The name of the current element, "" when the node is no element.
  String GetElementName() const;
  const Array<String>& Names() const { return names_; }

  // The scoped walk.
  void PushScope() { depthStack_.Append(depth_); }
  void PopScope();
  void ClearDepthStack() { depthStack_.Clear(); }
  // Reads to the end of the current scope (or the next text-parse error).
  void SkipScope() {
    while (NextNode()) {
    }
  }

  void AddNameListener(const XmlNameListener& listener) { listeners_.Append(listener); }
  void RemoveNameListener(const XmlNameListener& listener);

 private:
  void Clear();
  void DecodeBinary();
  const XmlBinValue* BinaryAttribute(int32_t i);
  // The id of a name (with kLower, of the name after String::ToLower) whose XmlNameHash<kLower> is
  // `hash`, interned on first sight.
  template <bool kLower>
  int32_t Intern(std::string_view name, uint32_t hash);
  int32_t ElementNameId(std::u16string_view name, bool isEnd);
  void ReportName(const String& name, int32_t id);

  std::unique_ptr<XMLParser> parser_;
  XmlNode node_;
  // What GetAttribute returns, in either form.
  XmlBinValue scratch_;
  // A binary document: its bytes, its records and the place in the bytes of every attribute; a
  // value is read from its place when it is asked for.
  struct Place {
    uint32_t at = 0;     // offset of the attribute (its name id) in the bytes
    uint32_t units = 0;  // a text: its length in units
  };
  std::vector<uint8_t> bytes_;
  // The records, as many as recordCount_ says: none until the whole document has been checked.
  std::unique_ptr<XmlBinElementReader[]> records_;
  size_t recordCount_ = 0;
  // The places of the attributes of record `placesOf_`, found when the first of them is asked for.
  std::vector<Place> places_;
  int32_t placesOf_ = -1;
  std::u16string units_;
  int32_t current_ = -1;
  // Text documents: the table's names by hash. Attribute names are looked up as they stand, with
  // the hash the parser's attribute list computed (lower-cased as they are hashed and compared);
  // element names are lower-cased into `lowered_`. Only a name not met before is copied into the
  // table.
  XmlNameIndex nameIndex_;
  std::string lowered_;
  // Guesses for element names, checked before they are used: the ids of the open elements (as the
  // reader saw them) and of the last element started at each depth.
  std::vector<int32_t> openIds_;
  std::vector<int32_t> lastChildIds_;
  // The same guesses taken without lowering: each element name's last spelling (by id), and the
  // last two attribute names met at each place (the first kAttributeGuesses places, two slots each,
  // the latest first), each with its id. A name spelt exactly as before has the id it had.
  static constexpr size_t kAttributeGuesses = 32;
  std::vector<std::u16string> elementSpellings_;
  struct AttributeGuess {
    std::string spelling;
    int32_t id = -1;
  };
  std::vector<AttributeGuess> attributeGuesses_;
  Array<String> names_;
  int32_t depth_ = 0;
  Array<int32_t> depthStack_;
  XmlNodeKind kind_ = XmlNodeKind::None;
  int32_t elementId_ = -1;
  int32_t attributeCount_ = 0;
  WString text_;
  Array<XmlNameListener> listeners_;
  String source_;
};

// The scoped walk of one element, for a block: pushes on entry; on exit reads what is left of the
// element and pops.
//
//   if (reader.IsElementStart() && reader.ElementId() == levelId) {
//     XmlScope scope(reader);
//     while (reader.NextNode()) { ... }
//   }
class XmlScope {
 public:
  explicit XmlScope(XmlBinReader& reader) : reader_(reader) { reader_.PushScope(); }
  ~XmlScope() {
    reader_.SkipScope();
    reader_.PopScope();
  }
  XmlScope(const XmlScope&) = delete;
  XmlScope& operator=(const XmlScope&) = delete;

 private:
  XmlBinReader& reader_;
};
