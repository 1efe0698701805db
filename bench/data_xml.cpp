// Reading a data file: a 1 MB binary XML document and the same tree as XML text, loaded and walked
// the way the game's readers do (every node, every attribute through a typed getter).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/xml_bin_reader.h"
#include "data/xml_bin_writer.h"
#include "tools/bin2xml/bin2xml.h"

namespace {

// Level-like objects until the binary form passes 1 MB.
const std::vector<uint8_t>& BinaryDocument() {
  static const std::vector<uint8_t> bytes = [] {
    XmlBinWriter writer("bench.bin");
    writer.BeginElement("Level");
    for (int32_t i = 0; i < 10000; ++i) {
      writer.BeginElement("Object");
      writer.WriteStringAttribute("Name", WString(u"Objects\\Trees\\Oak_") + WString::FromInt(i).View());
      writer.WriteIntAttribute("X", i % 1024);
      writer.WriteIntAttribute("Y", i % 768);
      writer.WriteFloatAttribute("Scale", 0.5f + static_cast<float>(i % 7) * 0.25f);
      writer.WriteBoolAttribute("Flip", i % 2 == 0);
      writer.BeginElement("Property");
      writer.WriteStringAttribute("Value", u"food");
      writer.EndElement();
      writer.EndElement();
    }
    writer.EndElement();
    return writer.ToBytes();
  }();
  return bytes;
}

const std::string& TextDocument() {
  static const std::string text = bin2xml::Convert(BinaryDocument().data(), BinaryDocument().size(), "bench.bin");
  return text;
}

void ReadAll(benchmark::State& state, const void* data, size_t size) {
  int64_t sum = 0;
  for (auto _ : state) {
    XmlBinReader reader;
    reader.LoadMemory(data, size);
    while (reader.NextNode()) {
      if (!reader.IsElementStart()) continue;
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* v = reader.GetAttribute(i);
        switch (i) {
          case 0: sum += v->AsString().Length(); break;
          case 1:
          case 2: sum += v->AsInt(); break;
          case 3: sum += static_cast<int64_t>(v->AsFloat()); break;
          default: sum += v->AsBool(); break;
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
  state.counters["bytes"] = static_cast<double>(size);
}

void BM_ReadBinaryXml(benchmark::State& state) {
  ReadAll(state, BinaryDocument().data(), BinaryDocument().size());
}
BENCHMARK(BM_ReadBinaryXml)->Unit(benchmark::kMillisecond);

void BM_ReadTextXml(benchmark::State& state) { ReadAll(state, TextDocument().data(), TextDocument().size()); }
BENCHMARK(BM_ReadTextXml)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
