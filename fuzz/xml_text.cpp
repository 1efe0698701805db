// The XML text parser behind the data reader: any bytes are walked to their end, with scoped walks
// and every attribute through the typed getters. Bad text ends in parse errors or GameError only.
#include <cstddef>
#include <cstdint>

#include "data/xml_bin_reader.h"
#include "runtime/error.h"

namespace {

void Attributes(XmlBinReader& reader) {
  for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
    const XmlBinValue* v = reader.GetAttribute(i);
    try {
      (void)v->AsInt();
    } catch (const GameError&) {
    }
    try {
      (void)v->AsBool();
    } catch (const GameError&) {
    }
    (void)v->AsFloat();
    (void)v->GetName();
  }
}

// Descends into every element the way the game's readers do, to a bounded depth.
void Walk(XmlBinReader& reader, int depth) {
  while (reader.NextNode()) {
    if (!reader.IsElementStart()) continue;
    Attributes(reader);
    if (depth < 64) {
      XmlScope scope(reader);
      Walk(reader, depth + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XmlBinReader reader;
  try {
    reader.LoadMemory(data, size, "fuzz");
  } catch (const GameError&) {
    return 0;  // a broken binary document
  }
  // Parse errors end the innermost loop only: go on until the input is used up.
  for (int round = 0; round < 10000; ++round) {
    Walk(reader, 0);
    reader.ClearDepthStack();
    if (!reader.Parser() || !reader.Parser()->HasError()) break;
  }
  return 0;
}
