// The binary XML reader: "BIN" and any bytes after it. A broken document must end in GameError,
// never in a read outside the data; a loaded one is walked with every typed getter. Then the round
// trip of the data tools: what bin2xml prints (unless it refuses the document) must be text that
// xml2bin converts without complaint, and printing and converting that again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/xml_bin_reader.h"
#include "data/xml_bin_writer.h"
#include "fuzz/quiet_log.h"
#include "runtime/error.h"
#include "tools/bin2xml/bin2xml.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

[[noreturn]] void Broken(const char* what, const std::string& text, const char* error) {
  std::fprintf(stderr, "round trip broken: %s (%s) in\n%s\n", what, error, text.c_str());
  std::abort();
}

std::vector<uint8_t> ToBinary(const std::string& text) {
  try {
    XmlBinWriter writer("fuzz");
    xml2bin::Convert(std::vector<uint8_t>(text.begin(), text.end()), "fuzz.xml", writer);
    return writer.ToBytes();
  } catch (const GameError& e) {
    Broken("xml2bin refused what bin2xml printed", text, e.what());
  }
}

std::string ToText(const std::vector<uint8_t>& bin, const std::string& from) {
  try {
    return bin2xml::Convert(bin.data(), bin.size(), "fuzz.bin");
  } catch (const GameError& e) {
    Broken("bin2xml refused what xml2bin wrote", from, e.what());
  }
}

void RoundTrip(const std::vector<uint8_t>& doc) {
  std::string text;
  try {
    text = bin2xml::Convert(doc.data(), doc.size(), "fuzz.bin");
  } catch (const GameError&) {
    return;  // a broken document, or one the text form cannot carry: refused, not printed
  }
  const std::vector<uint8_t> first = ToBinary(text);
  const std::string again = ToText(first, text);
  if (ToBinary(again) != first) Broken("the second conversion differs", again, "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  std::vector<uint8_t> doc = {'B', 'I', 'N'};
  doc.insert(doc.end(), data, data + size);
  XmlBinReader reader;
  try {
    reader.LoadMemory(doc.data(), doc.size(), "fuzz");
  } catch (const GameError&) {
    return 0;
  }
  while (reader.NextNode()) {
    (void)reader.GetElementName();
    for (int32_t i = 0; reader.IsElementStart() && i < reader.AttributeCount(); ++i) {
      const XmlBinValue* v = reader.GetAttribute(i);
      (void)v->GetName();
      const auto attempt = [](auto&& get) {
        try {
          (void)get();
        } catch (const GameError&) {
        }
      };
      attempt([&] { return v->AsInt(); });
      attempt([&] { return v->AsFloat(); });
      attempt([&] { return v->AsBool(); });
      attempt([&] { return v->AsString(); });
    }
  }
  RoundTrip(doc);
  return 0;
}
