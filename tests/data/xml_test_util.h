#pragma once
// Helpers of the data tests: readable forms of texts and of whole documents.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/xml_bin_reader.h"
#include "runtime/string.h"

namespace data_test {

// ASCII as it is, every other unit as \uXXXX.
std::string Narrow(std::u16string_view text);

// Every node the reader gives until NextNode returns false, one line each: "<a b=1 c=x>", "</a>",
// "'text'"; attribute values as their text, or their number or truth value for binary kinds.
std::vector<std::string> Walk(XmlBinReader& reader);

// A document in the binary form, written field by field.
class BinBuilder {
 public:
  BinBuilder() { bytes_ = "BIN"; }
  BinBuilder& I32(int32_t v);
  BinBuilder& U16(uint32_t v);
  BinBuilder& U8(uint32_t v);
  BinBuilder& Units(std::u16string_view text);  // and a zero unit
  BinBuilder& Name(std::string_view name, uint32_t id);
  BinBuilder& Start(uint32_t nameId, uint32_t attributes);
  BinBuilder& End(uint32_t nameId, uint32_t flag = 1);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace data_test
