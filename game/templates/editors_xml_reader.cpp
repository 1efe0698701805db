/*
 * Turns the name ids of a parsed document into the family's own enum and its attribute values into
 * typed fields. OnName fills two tables, name to id and id to name, and the loads then switch on
 * NameOf. ReadRecord runs a record's Load inside a scope and may be re-entered by layouts, so it
 * keeps a depth count. Conversion errors gain the attribute's name first and the record's name on
 * the way out.
 */
#include "game/templates/editors_xml_reader.h"

#include <algorithm>
#include <iterator>

#include "game/templates/editor.h"
#include "runtime/error.h"

namespace Game {

namespace {

// The order must match enum Name, since a position here is cast to Name: "x" is entry 3, as kX is.
// A forgotten string would still compile and leave a null at the end.
constexpr const char* kNames[EditorsXmlReader::kNameCount] = {
    "editor", "name", "type", "x", "y", "hotspotx", "hotspoty", "touchx", "touchy", "touchwidth", "touchheight",
    "depth", "rotation", "size", "index", "used", "workerpoint", "enterpoint", "flip", "hidden", "snow", "stone",
    "moss", "order", "range", "tag", "refreshtime", "deltarefreshtime", "broken", "decor", "alpha", "colorr",
    "colorg", "colorb", "orientation", "delay", "selectionx", "selectiony", "selectionsize",
    "selectionoverlap", "lock", "building", "treasure", "treasurelist"};

}  // namespace

EditorsXmlReader::EditorsXmlReader() { std::fill(std::begin(ids), std::end(ids), -1); }

// Delegating first fills ids with -1 before LoadFile runs, and OnName depends on that mark to tell
// whether a name has an id yet.
EditorsXmlReader::EditorsXmlReader(const String& path) : EditorsXmlReader() { LoadFile(path, false); }

void EditorsXmlReader::OnName(const String& name, int32_t id) {
  if (id < 0) return;
  const auto* found = std::find_if(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; });
  if (found == std::end(kNames)) return;
  const int32_t which = static_cast<int32_t>(found - std::begin(kNames));
  // A name announced again under another id keeps only the newer id.
  if (ids[which] >= 0) nameOfId_[static_cast<size_t>(ids[which])] = kUnknown;
  ids[which] = id;
  // Ids may arrive with gaps: id 5 on an empty table makes six entries, 0 to 4 kUnknown and 5 the
  // name found.
  if (static_cast<size_t>(id) >= nameOfId_.size()) nameOfId_.resize(static_cast<size_t>(id) + 1, kUnknown);
  nameOfId_[static_cast<size_t>(id)] = static_cast<int8_t>(which);
}

const char* EditorsXmlReader::NameText(Name name) { return name >= 0 && name < kNameCount ? kNames[name] : "?"; }

template <class Get>
auto EditorsXmlReader::Convert(const XmlBinValue& value, Get get) const -> decltype(get()) {
  try {
    return get();
  } catch (const GameError& error) {
    ThrowGameError("attribute \"%s\": %s", NameText(NameOf(value.nameId)), error.what());
  }
}

int32_t EditorsXmlReader::Int(const XmlBinValue& value) const {
  return Convert(value, [&] { return value.AsInt(); });
}

float EditorsXmlReader::Float(const XmlBinValue& value) const {
  return Convert(value, [&] { return value.AsFloat(); });
}

bool EditorsXmlReader::Bool(const XmlBinValue& value) const {
  return Convert(value, [&] { return value.AsBool(); });
}

String EditorsXmlReader::Text(const XmlBinValue& value) const {
  return Convert(value, [&] { return value.AsString().ToString(); });
}

EditorsXmlReader::RecordHeader EditorsXmlReader::ReadHeader() {
  RecordHeader header;
  // Reads attributes by index without moving the reader, so the record's Load can go over the same
  // attributes afterwards. A repeated attribute leaves its last value.
  for (int32_t i = 0; i < AttributeCount(); ++i) {
    const XmlBinValue& value = *GetAttribute(i);
    switch (NameOf(value.nameId)) {
      case kName: header.name = Text(value); break;
      case kType: header.type = Int(value); break;
      default: break;
    }
  }
  return header;
}

void EditorsXmlReader::ReadRecord(Editor& record, const String& name) {
  // Tested before the count is raised, so a refusal leaves it unchanged: 32 nested records pass,
  // the 33rd throws.
  if (recordDepth_ >= kMaxRecordDepth) {
    ThrowGameError("record \"%s\": records nested deeper than %d", name.CStr(), kMaxRecordDepth);
  }
  ++recordDepth_;
  try {
    // The scope ends the node loops in Load at this record's element; without it they would run on
    // into the records that follow.
    XmlScope scope(*this);
    record.Load(*this);
  } catch (const GameError& error) {
    --recordDepth_;
    ThrowGameError("record \"%s\": %s", name.CStr(), error.what());
  }
  --recordDepth_;
}

}  // namespace Game
