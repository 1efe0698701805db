/*
 * Turns documents into text that tests can compare and builds binary ones by hand. Walk drains a
 * reader, passing its UTF-16 values through Narrow. The BinBuilder methods append little-endian
 * fields to one byte string and return the builder, so the order of chained calls is the byte
 * order.
 */
#include "tests/data/xml_test_util.h"

#include <cstdio>

namespace data_test {

std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t u : text) {
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else {
      char buf[12];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(u));
      out += buf;
    }
  }
  return out;
}

std::vector<std::string> Walk(XmlBinReader& reader) {
  std::vector<std::string> out;
  while (reader.NextNode()) {
    if (reader.IsElementStart()) {
      std::string line = "<" + reader.GetElementName().Std();
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* v = reader.GetAttribute(i);
        line += " " + v->GetName().Std() + "=";
        switch (v->kind) {
          case XmlValueKind::Text: line += Narrow(v->text.View()); break;
          // std::to_string prints six decimals, so 1.5 reads 1.500000.
          case XmlValueKind::Float: line += std::to_string(v->floatValue); break;
          case XmlValueKind::Bool: line += v->AsBool() ? "true" : "false"; break;
          default: line += std::to_string(v->intValue); break;
        }
      }
      out.push_back(line + ">");
    } else if (reader.IsElementEnd()) {
      out.push_back("</" + reader.GetElementName().Std() + ">");
    } else {
      out.push_back("'" + Narrow(reader.NodeText().View()) + "'");
    }
  }
  return out;
}

BinBuilder& BinBuilder::I32(int32_t v) {
  // Shifting as unsigned keeps a negative's two's complement bits, low byte first: -2 becomes FE
  // FF FF FF.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
  return *this;
}

BinBuilder& BinBuilder::U16(uint32_t v) {
  bytes_.push_back(static_cast<char>(v & 0xFF));
  bytes_.push_back(static_cast<char>((v >> 8) & 0xFF));
  return *this;
}

BinBuilder& BinBuilder::U8(uint32_t v) {
  bytes_.push_back(static_cast<char>(v));
  return *this;
}

BinBuilder& BinBuilder::Units(std::u16string_view text) {
  for (char16_t u : text) U16(u);
  return U16(0);
}

BinBuilder& BinBuilder::Name(std::string_view name, uint32_t id) {
  // Without the cast, a signed char holding 0xE9 would widen to the unit 0xFFE9.
  for (char c : name) U16(static_cast<uint8_t>(c));
  return U16(0).U16(id);
}

// The 0 sits where End writes its flag, 1 by default; the attribute count follows in one byte.
BinBuilder& BinBuilder::Start(uint32_t nameId, uint32_t attributes) { return U16(nameId).U8(0).U8(attributes); }

BinBuilder& BinBuilder::End(uint32_t nameId, uint32_t flag) { return U16(nameId).U8(flag); }

}  // namespace data_test
