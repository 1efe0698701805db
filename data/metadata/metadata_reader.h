#pragma once
// MetadataReader: the walker of the metadata documents, and the field readers that the record
// kinds' Read functions are made of.
//
// A metadata document is an element tree (binary or text, see data/xml_bin_reader.h). Its first
// element is the top record, whose name is not looked at; the children of a record's element are
// its fields. A field is an element whose first attribute is "Name", the field name; the element's
// name gives the field's shape:
//   <SimpleField Name="Delay" Value="0,5"/>             a value, the text of its "Value"
//   <Field Name="Light"> ...fields... </Field>           a sub-record
//   <List Name="KeyFrames"> <Field> ... </Field> </List>  a list of records, one child per item
//   <SimpleList Name="LightList"> <SimpleField Value="0;0"/> </SimpleList>   a list of values
// Element and attribute names are matched without regard to case (the reader folds them); field
// names and enumeration names are matched exactly.
//
// Reading is forgiving: a field the record does not have, or whose element does not fit the field
// (a "Field" where a value belongs, a "SimpleField" for a sub-record or a list), is skipped whole;
// a value that does not convert leaves the field as it was. Only a "Name" attribute that is not
// text stops the read (GameError). A document cut short, inside a tag or after a whole element, is
// read as far as it goes, with one error line that says so.

#include <cstdint>
#include <type_traits>

#include "data/metadata/metadata_types.h"
#include "data/xml_bin_reader.h"

namespace MetadataNative {

class MetadataReader : public XmlBinReader {
 public:
  // Learns the ids of "simplefield", "field", "name", "value", "simplelist" and "list".
  void OnName(const String& name, int32_t id) override;

  // NextNode, with a text-parse error logged once per document, or else, at the document's end,
  // the elements still open then (a file cut short after a whole element), named in a text
  // document. Reading goes on with what was read.
  bool Next();
  // Consumes the nodes up to and including the end of the element whose start is current; called
  // on a "SimpleField" it consumes just its end node.
  void SkipElement();
  // Moves to the first element start of the document (the top record); false when there is none.
  bool SeekFirstElement();

  bool IsElement(int32_t id) const { return IsElementStart() && id >= 0 && ElementId() == id; }

  int32_t simpleFieldId = -1;
  int32_t fieldId = -1;
  int32_t nameId = -1;
  int32_t valueId = -1;
  int32_t simpleListId = -1;
  int32_t listId = -1;

 private:
  bool parseErrorLogged_ = false;
};

// The text forms of values. Each leaves `field` as it was when the text does not convert.
void ConvertValue(const WString& text, String& field);
void ConvertValue(const WString& text, int32_t& field);
void ConvertValue(const WString& text, float& field);
void ConvertValue(const WString& text, bool& field);
void ConvertValue(const WString& text, IntPoint& field);
void ConvertValue(const WString& text, ::Point& field);
template <class E>
  requires std::is_enum_v<E>
void ConvertValue(const WString& text, E& field) {
  field = ParseEnum<E>(text.View());
}

// A value from a "SimpleField": each text "Value" attribute in turn, so the last one that converts
// wins. Any other element is skipped.
template <class T>
void ReadValue(MetadataReader& reader, T& field) {
  if (reader.IsElement(reader.simpleFieldId)) {
    for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
      const XmlBinValue* value = reader.GetAttribute(i);
      if (value->nameId == reader.valueId && value->kind == XmlValueKind::Text) ConvertValue(value->text, field);
    }
  }
  reader.SkipElement();
}

// A sub-record from a "Field"; any other element is skipped and the record keeps its values.
template <class R>
void ReadRecord(MetadataReader& reader, R& record) {
  if (reader.IsElement(reader.fieldId)) {
    record.Read(reader);
  } else {
    reader.SkipElement();
  }
}

// The walk of a list element: anything but an element of `listId` is skipped and the list keeps
// its items. Otherwise the list is emptied and `readItem` runs on every child element start.
template <class L, class ReadItem>
void ReadItems(MetadataReader& reader, int32_t listId, L& list, ReadItem readItem) {
  if (!reader.IsElement(listId)) {
    reader.SkipElement();
    return;
  }
  list.Clear();
  while (reader.Next() && !reader.IsElementEnd()) {
    if (reader.IsElementStart()) readItem();
  }
}

// A list from a "List": every child element adds one new item, read from the child when it is a
// "Field" and left at its defaults otherwise.
template <class T>
void ReadList(MetadataReader& reader, List<T>& list) {
  ReadItems(reader, reader.listId, list, [&] {
    auto item = std::make_unique<T>();
    ReadRecord(reader, *item);
    list.Append(std::move(item));
  });
}

// A value list from a "SimpleList": every child element adds one value, (0, 0) unless the child
// is a "SimpleField" whose value converts.
template <class T>
void ReadSimpleList(MetadataReader& reader, SimpleList<T>& list) {
  ReadItems(reader, reader.simpleListId, list, [&] {
    T value{};
    ReadValue(reader, value);
    list.Append(value);
  });
}

}  // namespace MetadataNative
