#pragma once
// The building blocks of the metadata records (data/metadata/metadata_records.h): the node header
// every record and list starts with, the value types of fields, record lists and value lists, and
// the enumerations read by name.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/string.h"

namespace MetadataNative {

// The header of every record and of every list.
struct Node {
  uint8_t reserved = 0;    // 0 when built; the loaders leave it alone
  uint8_t valid = 1;       // 1 when built; the Level record's tells whether a level's file was read
  Node* parent = nullptr;  // the enclosing record's node (a list's node for a list item); null at the root
  // Change stamp, 1 when built. Followers remember the stamp they saw and rebuild what they derived
  // from the record when it differs. A list's stamp moves whenever its items are replaced.
  uint32_t stamp = 1;
};

struct IntPoint {
  int32_t x = 0;
  int32_t y = 0;
  void Set(int32_t newX, int32_t newY) {
    x = newX;
    y = newY;
  }
  friend bool operator==(const IntPoint&, const IntPoint&) = default;
};

// The value types of fields, by the names the record tables use.
namespace FieldType {
using String = ::String;     // the text, each 16-bit unit cut to its low byte
using Int32 = int32_t;       // decimal digits with an optional leading '-'
using Float = float;         // the first ',' taken as '.'; a text that is no number reads 0
using Bool = bool;           // "true"/"1", "false"/"0" in any case
using IntPoint = ::MetadataNative::IntPoint;  // "x;y", both parts trimmed
using Point = ::Point;       // "x;y" of two floats
}  // namespace FieldType

// The shape both kinds of list share: the items, then the list's own node, whose parent is the
// enclosing record's node.
template <class Item>
class ItemList {
 public:
  explicit ItemList(Node* parent = nullptr) { node.parent = parent; }
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

  int32_t Count() const { return items.Count(); }
  // Destroys every item (its strings and lists with it) and frees the storage.
  void Clear() {
    items.Clear();
    ++node.stamp;
  }

  Array<Item> items;  // growth step 16
  Node node;
};

// A list of records: every item is a separately allocated T, owned by the list, whose node's
// parent is the list's node. Items keep their addresses until the list is cleared.
template <class T>
class List : public ItemList<std::unique_ptr<T>> {
 public:
  using ItemList<std::unique_ptr<T>>::ItemList;

  // Checked: GameError outside 0..Count()-1.
  const T& At(int32_t i) const { return *this->items.At(i); }
  T& At(int32_t i) { return *this->items.At(i); }
  // Takes a new item and makes the list its parent.
  T& Append(std::unique_ptr<T> item) {
    item->node.parent = &this->node;
    return **this->items.Append(std::move(item));
  }
};

// One item of a value list.
template <class T>
struct SimpleItem {
  T value{};
  uint8_t reserved = 0;
  uint8_t valid = 1;
};

// A list of values ("LightList", "Points").
template <class T>
class SimpleList : public ItemList<SimpleItem<T>> {
 public:
  using ItemList<SimpleItem<T>>::ItemList;

  // Checked: GameError outside 0..Count()-1.
  const T& At(int32_t i) const { return this->items.At(i).value; }
  T& Append(const T& value) { return this->items.Append(SimpleItem<T>{value})->value; }
};

// The enumerations: enum class E : int32_t, its names in value order, and its parser.
#define KQ_ENUM(kqEnum) enum class kqEnum : int32_t {
#define KQ_NAME(kqName) kqName,
#define KQ_END_ENUM(kqEnum) \
  }                         \
  ;                         \
  int32_t Parse##kqEnum(std::u16string_view text);
#include "data/metadata/metadata_enums.def"

// The names of an enumeration, in value order: EnumNames<TipKind>::names[1] is "Click".
template <class E>
struct EnumNames;
#define KQ_ENUM(kqEnum)         \
  template <>                   \
  struct EnumNames<kqEnum> {    \
    static constexpr std::string_view names[] = {
#define KQ_NAME(kqName) #kqName,
#define KQ_END_ENUM(kqEnum) \
  }                         \
  ;                         \
  }                         \
  ;
#include "data/metadata/metadata_enums.def"

// Field and enumeration names match exactly: same length, same 16-bit units, case counts.
inline bool NameEquals(std::u16string_view text, std::string_view name) {
  return text.size() == name.size() &&
         std::equal(name.begin(), name.end(), text.begin(),
                    [](char a, char16_t b) { return static_cast<char16_t>(static_cast<unsigned char>(a)) == b; });
}

// The value of the name that equals `text`; 0 for any other text.
template <class E>
E ParseEnum(std::u16string_view text) {
  int32_t value = 0;
  for (std::string_view name : EnumNames<E>::names) {
    if (NameEquals(text, name)) return static_cast<E>(value);
    ++value;
  }
  return static_cast<E>(0);
}

}  // namespace MetadataNative
