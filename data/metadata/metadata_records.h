#pragma once
// The metadata records: the hand-tuned placement and behaviour data of buildings, level objects
// and levels. One plain structure per record kind, generated from metadata_records.def: a Node,
// then the kind's fields in the table's order, each named exactly as the field name of the files
// (misspellings included: "DecorationsOffest", "FogControlers", "LokRay").
//
// Sub-records are embedded in place, so the whole tree (MetadataNative::Metadata, see
// data/metadata/metadata.h) is one block; only list items are allocated. A record is never copied:
// its node and its lists point into it.
//
// Reset() zeroes the record's numbers, truth values and points, clears its lists and resets its
// sub-records alike; strings and enumerations keep their values. Read() runs Reset() and then
// fills the record from the children of the reader's current element (metadata_reader.h).

#include "data/metadata/metadata_types.h"

namespace MetadataNative {

class MetadataReader;

#define KQ_KIND(kqKind, kqView)                               \
  struct kqKind {                                             \
    kqKind() = default;                                       \
    explicit kqKind(Node* parent) { node.parent = parent; }   \
    kqKind(const kqKind&) = delete;                           \
    kqKind& operator=(const kqKind&) = delete;                \
    void Reset();                                             \
    void Read(MetadataReader& reader);                        \
    Node node;
#define KQ_VALUE(kqField, kqType) ::MetadataNative::FieldType::kqType kqField{};
#define KQ_ENUM_VALUE(kqField, kqEnum) ::MetadataNative::kqEnum kqField{};
#define KQ_RECORD(kqField, kqKind) ::MetadataNative::kqKind kqField{&node};
#define KQ_LIST(kqField, kqKind) ::MetadataNative::List<::MetadataNative::kqKind> kqField{&node};
#define KQ_VALUES(kqField, kqType) ::MetadataNative::SimpleList<::MetadataNative::FieldType::kqType> kqField{&node};
#define KQ_ANIMATED(kqField) KQ_RECORD(kqField, Animation)
#define KQ_END_KIND \
  }                 \
  ;
#include "data/metadata/metadata_records.def"

}  // namespace MetadataNative
