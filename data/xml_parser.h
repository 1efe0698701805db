#pragma once
// XMLParser: the game's own tokenizer for XML text.
//
// It turns bytes (a file read whole, or a block in memory) into nodes, one per NextNode call:
// element starts with their attributes, element ends, text, declarations (<?...?>) and comments.
// The input is decoded as 8-bit text (ISO 8859-1), UTF-8 or UTF-16, chosen by the byte-order mark
// and later by the document's declaration (SetEncoding); seven named entities are decoded; every
// end tag must match the open element. There are no document types, CDATA sections or namespaces
// ("table:" is part of a name).
//
// Its quirks are those of the data files it reads, and the readers rely on them:
// - only double quotes quote; single quotes are ordinary characters;
// - a double quote in text starts a quoted run up to the next one, inside which '<', '>' and
//   blanks are ordinary characters;
// - runs of blanks in text collapse to one space, leading blanks vanish, blanks before a tag leave
//   one space;
// - a start tag whose last attribute value ends in '/' is an empty element (the '/' is dropped);
// - a comment needs a blank after "<!--"; comments are dropped.
//
// Errors never throw: NextNode returns false and keeps the message ("Illegal Character",
// "Unexpected End of File", "Unexpected '<'", "Unexpected '>'", "Unexpected End",
// "End 'x' Doesn't Match Start 'y'"). The next call goes on after the offending character; only the
// end of the input ends the document for good.
//
// Cost: time in proportion to the input, however deep the nesting, however many the attributes of
// one element and however long the names. Where the input is read byte by byte (8-bit and UTF-8,
// ASCII runs), plain runs and tags of the common form are taken straight from the bytes, sixteen
// at a time, with exactly the outcome of the character-by-character step that reads everything
// else (UTF-16, quirks); entities are decoded only where an '&' stands; the open elements are kept
// as a stack; the node's texts and the attribute list keep their storage from call to call, and a
// node's views (parent path, attribute names and values) stay valid until the next NextNode call.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/string.h"

enum class XmlNodeKind : int32_t {
  None = 0,
  ElementStart = 1,
  ElementEnd = 2,
  Text = 3,
  Declaration = 4,  // any <?...?> processing instruction
  Comment = 5,
};

// One attribute of an element start: its name reduced to 8 bits and its value.
struct XmlAttribute {
  String name;
  WString value;
};

// The attributes of an element start, in document order. A name given twice is one entry listed
// twice, so both places show the value the name was given last. Names given again are found by
// their hash (see kScanned), so an element's attributes cost time in proportion to their size
// however many there are. Names and values are kept in two buffers that the list reuses from node
// to node; NameAt and ValueAt show them as they are, ElementAt as records built on first use.
class XmlAttributeList {
 public:
  class Iterator {
   public:
    using value_type = XmlAttribute;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const XmlAttributeList* list, int32_t at) : list_(list), at_(at) {}
    const XmlAttribute& operator*() const { return list_->ElementAt(at_); }
    const XmlAttribute* operator->() const { return &**this; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++at_;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

   private:
    const XmlAttributeList* list_ = nullptr;
    int32_t at_ = 0;
  };

  int32_t Count() const { return static_cast<int32_t>(order_.size()); }
  bool IsEmpty() const { return order_.empty(); }
  // The name (reduced to 8 bits) and the value of attribute i of 0..Count()-1 (not checked); views
  // valid until the list changes.
  std::string_view NameAt(int32_t i) const { return NameOf(EntryAt(i)); }
  // XmlNameHash<true> of attribute i's name (the hash of its String::ToLower form), as the list
  // computed it for its own index: the reader's name lookups take it from here.
  uint32_t FoldedHashAt(int32_t i) const { return EntryAt(i).hash; }
  std::u16string_view ValueAt(int32_t i) const {
    const Entry& e = EntryAt(i);
    if (e.heldValue) Widen(e);
    return {values_.data() + e.value, e.valueLength};
  }
  // Puts attribute i's value into `out` (one copy, straight from the input where it stands there).
  void CopyValueTo(int32_t i, WString& out) const {
    const Entry& e = EntryAt(i);
    if (e.heldValue) {
      out.AssignBytes(e.heldValue, e.valueLength);
    } else {
      out.Assign({values_.data() + e.value, e.valueLength});
    }
  }
  // Attribute i as a record (not checked).
  const XmlAttribute& ElementAt(int32_t i) const;
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, Count()); }

 private:
  friend class XMLParser;
  friend struct XmlNode;

  struct Entry {
    size_t name = 0;  // offset and length in names_, or the name's own place when `held`
    size_t nameLength = 0;
    size_t value = 0;  // offset and length in values_
    size_t valueLength = 0;
    uint32_t hash = 0;  // XmlNameHash<true> of the name
    const char* held = nullptr;  // a name read straight from the input, which outlives the node
    // A value read straight from the input as 8-bit characters: its room in values_ is kept and
    // filled when the value is first asked for as 16-bit units (most readers copy it once instead).
    mutable const uint8_t* heldValue = nullptr;
  };

  // Up to this many distinct names a name is compared with the earlier ones as it is listed (when a
  // bit of its hash says it may have been given). Beyond, names are listed unchecked and the
  // element's names are matched all at once when the tag ends (Resolve): sorted by hash, which
  // keeps the work in order through memory however many there are.
  static constexpr size_t kScanned = 16;

  const Entry& EntryAt(int32_t i) const { return entries_[static_cast<size_t>(order_[static_cast<size_t>(i)])]; }
  std::string_view NameOf(const Entry& e) const { return {e.held ? e.held : names_.data() + e.name, e.nameLength}; }
  // Writes a held value into its room.
  void Widen(const Entry& e) const;
  // Room for n more units of value; the place where they go.
  char16_t* GrowValues(size_t n);
  void Clear();
  // Lists name=value: a new entry, or the entry of a name already given, which takes the new value.
  // The name as read (reduced to its low bytes here), or already in 8 bits; the value as read, or
  // as bytes of 8-bit characters.
  void Add(std::u16string_view name, std::u16string_view value);
  void Add(std::string_view name, std::u16string_view value);
  // The same with a name and a value in the input, which stays while the node does: the name is
  // not copied.
  void Add(std::string_view name, const uint8_t* value, size_t valueLength);
  Entry& Place(std::string_view name, bool held = false);
  // Makes every name given more than once one entry, with the value given last.
  void Resolve();
  // Whether the value of the last attribute listed ends in '/', and the same value without its last
  // unit (both resolved).
  bool LastValueEndsInSlash() const;
  void DropLastUnitOfLastValue();

  std::vector<Entry> entries_;  // one per distinct name (once resolved)
  std::vector<int32_t> order_;  // entry per attribute, in document order
  uint64_t seen_ = 0;           // a bit of the hash of each name given, while names are checked
  bool unresolved_ = false;     // names were listed unchecked
  std::vector<uint64_t> keys_, sorted_;  // Resolve's hashes and entries, and its sorting space
  std::vector<int32_t> sameAs_;
  std::vector<char> names_;
  size_t namesUsed_ = 0;
  mutable std::vector<char16_t> values_;
  size_t valuesUsed_ = 0;
  std::string key_;  // a name being reduced to 8 bits
  mutable std::vector<XmlAttribute> records_;  // ElementAt's records, one per entry
  mutable bool recordsBuilt_ = false;
};

// A node as the parser delivers it. The caller owns it and hands it to every NextNode call, which
// refills it (its texts keep their storage).
struct XmlNode {
  XmlNodeKind kind = XmlNodeKind::None;
  // The open elements when the node began, joined by '/': a view of the parser's path, valid until
  // the parser's next NextNode call.
  std::u16string_view parentPath;
  // Element starts and ends: the element's name; text: the text; declarations: the target ("xml");
  // comments: "!--".
  WString name;
  // The same text as a view, valid until the parser's next NextNode call. With the parser's
  // elementNamesAsViews, an element's name is only here: a view of the parser's path (or of `name`
  // where entities were decoded).
  std::u16string_view nameView;
  // Declarations: everything after the target up to "?>" (from the blank after the target, quotes
  // kept, no entities decoded); comments: their text.
  WString text;
  XmlAttributeList attributes;

  int32_t AttributeCount() const { return attributes.Count(); }
  void Reset();
};

class XMLParser {
 public:
  XMLParser();
  virtual ~XMLParser();
  XMLParser(const XMLParser&) = delete;
  XMLParser& operator=(const XMLParser&) = delete;

  // Reads a data file (or, with `inUserFolder`, a file of the user's folder) through the file
  // manager. A file that cannot be opened is an empty document: false, line 0, the error
  // "Unable to open file <path>".
  bool OpenFile(const String& path, bool inUserFolder);
  // Reads from a block in memory; the block is not copied and must outlive the parser and the nodes
  // it fills.
  void OpenMemory(const void* data, size_t size);
  // Reads from bytes the parser keeps (a file read whole). `name` is what messages call it.
  void OpenBuffer(std::vector<uint8_t> bytes, const String& name);
  // A document that could not be opened: no input, line 0, "Unable to open file <path>".
  void FailOpen(const String& path);

  // 1: the rest of the input is UTF-8; 2: UTF-16 (byte order as detected). Any other code keeps
  // the decoder. Either way the encoding counts as chosen: a later open keeps it.
  void SetEncoding(int32_t code);

  // Fills `node` with the next node; false at the end of the document or on an error (then
  // HasError() is set until the next call, and ErrorMessage() tells the last error; the node is
  // incomplete).
  bool NextNode(XmlNode& node);

  const String& FileName() const { return fileName_; }
  const String& ErrorMessage() const;
  bool HasError() const { return error_; }
  int32_t Line() const { return line_; }
  // The open elements, joined by '/' ("data/levels/level"); empty at the top level. Valid until
  // the next NextNode call.
  std::u16string_view ElementPath() const { return {path_.data(), pathLength_}; }

  // Comments become nodes when set; nothing in the game sets it.
  bool keepComments = false;
  // Element starts and ends leave XmlNode::name empty and show their name in nameView only, which
  // saves its copy (the data file reader sets it).
  bool elementNamesAsViews = false;

 private:
  enum class Decoder : uint8_t { Byte, Utf8, Utf16 };
  enum class Got : uint8_t { Char, End, Illegal };

  void Reset();
  void ChooseDecoderByMark();
  Got NextChar(char16_t& c);
  Got Decode(char16_t& c);
  Got DecodeUtf8(char16_t& c);
  Got DecodeUtf16(char16_t& c);
  bool Fail(const char* message);
  void PushBack(std::u16string_view text);

  // Runs of characters that need no decision one by one, read straight from the bytes.
  bool CanTakeRuns() const { return pushBack_.empty() && pendingUnit_ == 0 && decoder_ != Decoder::Utf16; }
  void TakeRun(XmlNodeKind kind);
  bool TakeTag(XmlNode& node, bool& result);
  // `name`: name_, or the name StageName put in place.
  bool CompleteStartTag(XmlNode& node, std::u16string_view name);
  bool OpenElement(XmlNode& node, std::u16string_view name, bool empty);
  bool CompleteEndTag(XmlNode& node);
  // The node's name from the name as read; `inPath` when `raw` is a view of the path.
  void GiveName(XmlNode& node, std::u16string_view raw, bool inPath);
  void SkipBlanks();
  size_t AppendRun(uint8_t stopMask, std::u16string& target);

  // The element starts so far: the buffer from 0 to the path length holds the open elements' names
  // joined by '/' (the buffer only grows, so what lies past the length stays until overwritten);
  // `slashes_` holds the place of every '/' in it, the last one on top.
  void PushPath(std::u16string_view name);
  // Writes a start tag's name, read as 8-bit characters, where PushPath puts the next name (nothing
  // is pushed yet, and the open path stays as it is); a view of it there, which PushPath then
  // takes without a copy.
  std::u16string_view StageName(const uint8_t* from, const uint8_t* to);
  void PopPath();
  std::u16string_view LastPathPart() const;
  void ReportMismatch(std::u16string_view endName);
  void WriteMismatchMessage() const;

  // The node being read: its pieces as read, before entity decoding.
  void StartAttribute();
  void AddAttribute(XmlNode& node);
  std::u16string name_;  // element name, end name or text
  std::u16string text_;  // a declaration's body or a comment
  std::u16string attrName_;
  std::u16string attrValue_;
  std::u16string decoded_;
  bool inQuotes_ = false;
  bool pendingBlank_ = false;
  bool attributePart_ = false;  // a blank after the element name has opened the attributes
  bool inValue_ = false;        // '=' seen
  bool valueBegun_ = false;     // a value character or a closing quote seen

  String fileName_;
  mutable String errorMessage_;
  int32_t line_ = 0;
  // The input: a block and the read position; `owned_` holds it when the parser keeps the bytes.
  std::vector<uint8_t> owned_;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  bool error_ = false;
  std::u16string pushBack_;  // read from its end
  // An empty element's end, due at the next call (in place of reading "</name>" pushed back).
  bool pendingEnd_ = false;
  std::vector<char16_t> path_;
  size_t pathLength_ = 0;
  std::vector<size_t> slashes_;
  // An end that did not match keeps the places of the open name; its message is written when asked
  // for, or before those places can change (every mismatch then costs only what it read).
  mutable bool mismatchPending_ = false;
  std::string mismatchEnd_;
  size_t mismatchOpenStart_ = 0;
  size_t mismatchOpenEnd_ = 0;
  Decoder decoder_ = Decoder::Utf8;
  bool encodingFixed_ = false;
  bool atStart_ = false;
  bool bigEndian_ = false;
  char16_t pendingUnit_ = 0;  // the second half of a surrogate pair still to deliver
};

// The whole of a data file (or a file of the user's folder) read through the game's file stream;
// false when it cannot be opened. A read that fails after the open throws GameError.
bool XmlReadWholeFile(const String& path, bool inUserFolder, std::vector<uint8_t>& out);

// Replaces the named entities &lt; &amp; &gt; &quot; &apos; &nbsp; (a space) and &cr; (a line
// feed). An unknown or numeric reference becomes "&"; an '&' without a later ';' stays, with the
// rest of the text.
WString DecodeXmlEntities(std::u16string_view text);
