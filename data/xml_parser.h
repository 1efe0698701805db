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

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/array.h"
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

// A node as the parser delivers it. The caller owns it and hands it to every NextNode call.
struct XmlNode {
  XmlNodeKind kind = XmlNodeKind::None;
  WString parentPath;  // the open elements when the node began, joined by '/'
  // Element starts and ends: the element's name; text: the text; declarations: the target ("xml");
  // comments: "!--".
  WString name;
  // Declarations: everything after the target up to "?>" (from the blank after the target, quotes
  // kept, no entities decoded); comments: their text.
  WString text;
  // The attributes in document order. A name given twice appears twice, both with the last value.
  Array<XmlAttribute> attributes;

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
  // Reads from a block in memory; the block is not copied and must outlive the parser.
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
  const String& ErrorMessage() const { return errorMessage_; }
  bool HasError() const { return error_; }
  int32_t Line() const { return line_; }
  // The open elements, joined by '/' ("data/levels/level"); empty at the top level.
  const WString& ElementPath() const { return elementPath_; }

  // Comments become nodes when set; nothing in the game sets it.
  bool keepComments = false;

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

  String fileName_;
  String errorMessage_;
  int32_t line_ = 0;
  // The input: a block and the read position; `owned_` holds it when the parser keeps the bytes.
  std::vector<uint8_t> owned_;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  bool error_ = false;
  std::u16string pushBack_;  // read from its end
  WString elementPath_;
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
