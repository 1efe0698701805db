#pragma once
// Helpers of the metadata tests: documents written as short text XML.

#include <string>
#include <string_view>

#include "data/metadata/metadata_reader.h"

namespace metadata_test {

// <SimpleField Name="name" Value="value"/>
inline std::string Value(std::string_view name, std::string_view value) {
  return "<SimpleField Name=\"" + std::string(name) + "\" Value=\"" + std::string(value) + "\"/>";
}
// <Field Name="name">body</Field>
inline std::string Field(std::string_view name, std::string_view body) {
  return "<Field Name=\"" + std::string(name) + "\">" + std::string(body) + "</Field>";
}
// <List Name="name">body</List>
inline std::string List(std::string_view name, std::string_view body) {
  return "<List Name=\"" + std::string(name) + "\">" + std::string(body) + "</List>";
}
// A document whose top element holds `body`.
inline std::string Doc(std::string_view body) { return "<Top>" + std::string(body) + "</Top>"; }

// Reads a document (text or binary) into `record` as the loaders do: its top element is the record.
template <class R>
void ReadInto(R& record, std::string_view document) {
  MetadataNative::MetadataReader reader;
  reader.LoadMemory(document.data(), document.size(), "test");
  reader.SeekFirstElement();
  record.Read(reader);
}

}  // namespace metadata_test
