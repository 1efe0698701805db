/*
 * Collects an element tree as a flat list of start and end records, then turns it into binary XML
 * bytes and saves them. Names go through one lower-casing table, so records and attributes hold
 * only ids, while a stack of open ids supplies the name of each end. An attribute attaches to the
 * last record, so it must be written straight after its element's start. Nothing is encoded until
 * ToBytes runs, and saving encodes the whole document before it touches the disk.
 */
#include "data/xml_bin_writer.h"

#include <cstring>
#include <string>

#include "engine/app/settings.h"
#include "engine/platform/sys_files.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace {

class ByteSink {
 public:
  explicit ByteSink(std::vector<uint8_t>& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(v); }
  // Low byte first whatever the host's byte order; bits above 16 are dropped. U32 builds on this,
  // so 258 comes out as 02 01 00 00.
  void U16(uint32_t v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void Units(std::u16string_view units) {
    for (char16_t u : units) U16(u);
    U16(0);
  }

 private:
  std::vector<uint8_t>& out_;
};

}  // namespace

XmlBinWriter::XmlBinWriter(const String& path, int32_t) : path_(path) {}

// The next id is the current name count, which keeps ids dense from 0. Names differing only in
// case share one id.
int32_t XmlBinWriter::InternName(const String& name) {
  if (name.View().find('\0') != std::string_view::npos) {
    ThrowGameError("xml: the name \"%s...\" holds a zero byte, which ends a name in the binary form", name.CStr());
  }
  const String lower = name.ToLower();
  if (const int32_t* id = nameIds_.Find(lower)) return *id;
  const int32_t id = nameIds_.Count();
  // Ids are saved in 16 bits, so 65,535 is the last that fits.
  if (id > 0xFFFF) ThrowGameError("xml: more than 65,536 names in one document");
  nameIds_.Insert(lower, id);
  return id;
}

void XmlBinWriter::BeginElement(const String& name) {
  Record record;
  record.nameId = InternName(name);
  records_.push_back(std::move(record));
  // The id is read back from the stored record because `record` has just been moved from.
  open_.Append(records_.back().nameId);
}

void XmlBinWriter::EndElement() {
  if (open_.IsEmpty()) ThrowGameError("xml: an element end without an open element");
  Record record;
  record.nameId = open_.PopBack();
  record.isEnd = true;
  records_.push_back(std::move(record));
}

// All checks and the interning come before the append, so a refused attribute leaves the element's
// list unchanged. The returned reference points into that list: fill it in before adding another
// attribute.
XmlBinValue& XmlBinWriter::NewAttribute(const String& name, XmlValueKind kind) {
  if (records_.empty()) ThrowGameError("xml: attribute \"%s\" written before any element", name.CStr());
  Record& record = records_.back();
  if (record.isEnd) ThrowGameError("xml: attribute \"%s\" written after an element's end", name.CStr());
  // The count is saved in one byte.
  if (record.attributes.Count() >= 255) ThrowGameError("xml: attribute \"%s\" is one more than 255", name.CStr());
  XmlBinValue value;
  value.nameId = InternName(name);
  value.kind = kind;
  return *record.attributes.Append(std::move(value));
}

void XmlBinWriter::WriteBoolAttribute(const String& name, bool value) {
  NewAttribute(name, XmlValueKind::Bool).intValue = value ? 1 : 0;
}

void XmlBinWriter::WriteIntAttribute(const String& name, int32_t value) {
  NewAttribute(name, XmlValueKind::Int32).intValue = value;
}

void XmlBinWriter::WriteStringAttribute(const String& name, const WString& value) {
  if (value.View().find(u'\0') != std::u16string_view::npos) {
    ThrowGameError("xml: the text of attribute \"%s\" holds U+0000, which ends a text in the binary form",
                   name.CStr());
  }
  NewAttribute(name, XmlValueKind::Text).text = value;
}

void XmlBinWriter::WriteFloatAttribute(const String& name, float value) {
  NewAttribute(name, XmlValueKind::Float).floatValue = value;
}

std::vector<uint8_t> XmlBinWriter::ToBytes() const {
  std::vector<uint8_t> bytes;
  ByteSink out(bytes);
  for (char c : {'B', 'I', 'N'}) out.U8(static_cast<uint8_t>(c));
  out.U32(static_cast<uint32_t>(nameIds_.Count()));
  // The table's order is not id order, so each id is written beside its name: after "Players",
  // "Player", "Name" the sorted table holds name 2, player 1, players 0.
  for (const auto& entry : nameIds_) {
    out.Units(WString::FromString(entry.key).View());
    out.U16(static_cast<uint32_t>(entry.value));
  }
  // Starts and ends both count, so one childless element gives 2.
  out.U32(static_cast<uint32_t>(records_.size()));
  for (const Record& record : records_) {
    out.U16(static_cast<uint32_t>(record.nameId));
    out.U8(record.isEnd ? 1 : 0);
    if (record.isEnd) continue;
    out.U8(static_cast<uint8_t>(record.attributes.Count()));
    for (const XmlBinValue& value : record.attributes) {
      out.U16(static_cast<uint32_t>(value.nameId));
      out.U8(static_cast<uint8_t>(value.kind));
      switch (value.kind) {
        case XmlValueKind::Text: out.Units(value.text.View()); break;
        case XmlValueKind::UInt16: out.U16(static_cast<uint32_t>(value.intValue) & 0xFFFF); break;
        case XmlValueKind::Int32: out.U32(static_cast<uint32_t>(value.intValue)); break;
        case XmlValueKind::Float: {
          uint32_t bits = 0;
          // Copies the bit pattern without converting the number: 1.0f becomes 0x3F800000, saved
          // as 00 00 80 3F.
          std::memcpy(&bits, &value.floatValue, sizeof bits);
          out.U32(bits);
          break;
        }
        case XmlValueKind::Bool: out.U8(value.intValue != 0 ? 1 : 0); break;
        default: ThrowGameError("xml: value kind %d cannot be saved", static_cast<int>(value.kind));
      }
    }
  }
  return bytes;
}

void XmlBinWriter::SaveToPath(std::string_view diskPath) const {
  const std::vector<uint8_t> bytes = ToBytes();
  if (!sysWriteFileAtomic(diskPath, bytes.data(), bytes.size())) {
    kqLog("xml", "%.*s: the document was not saved; the previous file stays", static_cast<int>(diskPath.size()),
          diskPath.data());
    ThrowGameError("xml: cannot save %.*s", static_cast<int>(diskPath.size()), diskPath.data());
  }
}

void XmlBinWriter::Save() const { SaveToPath(OwnedCString::JoinPath(appGetUserFolder(), path_).View()); }
