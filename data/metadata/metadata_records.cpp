// The resets and readers of every record kind, generated from metadata_records.def.
#include "data/metadata/metadata_records.h"

#include <string_view>
#include <type_traits>

#include "data/metadata/metadata_reader.h"

namespace MetadataNative {

namespace {

// Reset by field type: numbers, truth values and points to zero, lists cleared, sub-records reset;
// strings and enumerations keep their values.
void ResetField(String&) {}
void ResetField(int32_t& field) { field = 0; }
void ResetField(float& field) { field = 0.0f; }
void ResetField(bool& field) { field = false; }
void ResetField(IntPoint& field) { field = {}; }
void ResetField(::Point& field) { field = {}; }
template <class E>
  requires std::is_enum_v<E>
void ResetField(E&) {}
template <class Item>
void ResetField(ItemList<Item>& list) {
  list.Clear();
}
template <class R>
  requires requires(R& record) { record.Reset(); }
void ResetField(R& record) {
  record.Reset();
}

// Reading by field type: the element must fit the field's shape (see metadata_reader.h).
template <class T>
void ReadField(MetadataReader& reader, T& field) {
  if constexpr (requires(MetadataReader& r) { field.Read(r); }) {
    ReadRecord(reader, field);
  } else {
    ReadValue(reader, field);
  }
}
template <class T>
void ReadField(MetadataReader& reader, List<T>& list) {
  ReadList(reader, list);
}
template <class T>
void ReadField(MetadataReader& reader, SimpleList<T>& list) {
  ReadSimpleList(reader, list);
}

// The walk over a record's children, up to the end of its element. A child whose first attribute
// is "Name" is a field: `readField` reads it and returns true when the record has a field of that
// name, else the child is skipped whole. A child without a "Name" is not consumed: its children
// are walked as the record's own, and its end ends the record.
template <class ReadNamedField>
void ReadFields(MetadataReader& reader, ReadNamedField readField) {
  while (reader.Next() && !reader.IsElementEnd()) {
    if (!reader.IsElementStart() || reader.AttributeCount() < 1) continue;
    const XmlBinValue* first = reader.GetAttribute(0);
    if (first->nameId != reader.nameId) continue;
    const WString name = first->AsString();  // GameError when the name is not text
    if (!readField(name.View())) reader.SkipElement();
  }
}

}  // namespace

#define KQ_KIND(kqKind, kqView) void kqKind::Reset() {
#define KQ_FIELD(kqField) ResetField(kqField);
#define KQ_END_KIND }
#include "data/metadata/metadata_records.def"

// The field table is the dispatch table: the first field whose name equals the element's "Name".
#define KQ_KIND(kqKind, kqView)                 \
  void kqKind::Read(MetadataReader& reader) {   \
    Reset();                                    \
    ReadFields(reader, [this, &reader](std::u16string_view name) {
#define KQ_FIELD(kqField)              \
  if (NameEquals(name, #kqField)) {    \
    ReadField(reader, kqField);        \
    return true;                       \
  }
#define KQ_END_KIND \
  return false;     \
  });               \
  }
#include "data/metadata/metadata_records.def"

// The enumeration parsers.
#define KQ_ENUM(kqEnum) \
  int32_t Parse##kqEnum(std::u16string_view text) { return static_cast<int32_t>(ParseEnum<kqEnum>(text)); }
#include "data/metadata/metadata_enums.def"

}  // namespace MetadataNative
