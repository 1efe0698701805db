// The binary XML reader: "BIN" and any bytes after it. A broken document must end in GameError,
// never in a read outside the data; a loaded one is walked with every typed getter.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/xml_bin_reader.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
  return 0;
}
