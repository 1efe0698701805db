// Reading a level's metadata: a binary document of tutorial tips, bonuses and path splines, read
// into a Level record the way each level load does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/metadata/metadata_reader.h"
#include "data/metadata/metadata_records.h"
#include "data/xml_bin_writer.h"

namespace {

// Writes one SimpleField that is opened and closed here, so the writer stays at the depth the
// caller left it. Every value goes in as text, so callers turn numbers into strings first.
void Value(XmlBinWriter& w, const char* name, const WString& value) {
  w.BeginElement("SimpleField");
  w.WriteStringAttribute("Name", WString::FromString(name));
  w.WriteStringAttribute("Value", value);
  w.EndElement();
}

// Leaves the element open so that the caller can fill it. Each call therefore needs its own
// EndElement after the content, or everything written later would nest inside this element.
void BeginNamed(XmlBinWriter& w, const char* element, const char* name) {
  w.BeginElement(element);
  w.WriteStringAttribute("Name", WString::FromString(name));
}

const std::vector<uint8_t>& LevelDocument() {
  // The lambda runs on the first call only and the bytes live as long as the program, so the
  // returned reference stays valid.
  static const std::vector<uint8_t> bytes = [] {
    XmlBinWriter w("bench.bin");
    w.BeginElement("Level");
    BeginNamed(w, "List", "Tutorial");
    for (int32_t i = 0; i < 500; ++i) {
      w.BeginElement("Field");
      Value(w, "Text", WString(u"tutorial_tip_") + WString::FromInt(i).View());
      Value(w, "Type", u"Click");
      Value(w, "ZoneID", WString::FromInt(i % 7));
      Value(w, "Delay", u"1,5");
      Value(w, "Trigger", u"WoodGE");
      Value(w, "TriggerValue", WString::FromInt(i));
      Value(w, "IsImportant", u"true");
      w.EndElement();
    }
    w.EndElement();
    BeginNamed(w, "List", "Bonuses");
    for (int32_t i = 0; i < 100; ++i) {
      w.BeginElement("Field");
      Value(w, "Bonus", u"ResourcesGenerationSpeed");
      Value(w, "TimeOffset", WString::FromInt(i * 10));
      w.EndElement();
    }
    w.EndElement();
    BeginNamed(w, "Field", "LevelMap");
    BeginNamed(w, "List", "Splines");
    for (int32_t i = 0; i < 100; ++i) {
      w.BeginElement("Field");
      Value(w, "Name", WString(u"path_") + WString::FromInt(i).View());
      Value(w, "Directed", u"false");
      BeginNamed(w, "SimpleList", "Points");
      for (int32_t p = 0; p < 20; ++p) {
        w.BeginElement("SimpleField");
        // Both coordinates share one string: point 3 becomes "39 ; -21" and the last, point 19,
        // "247 ; -133".
        w.WriteStringAttribute("Value", WString::FromInt(p * 13) + u" ; " + WString::FromInt(-p * 7).View());
        w.EndElement();
      }
      // Closes Points, and the next call closes the spline's Field.
      w.EndElement();
      w.EndElement();
    }
    // Closes Splines, then LevelMap, so that LevelSoundSettings becomes a sibling of LevelMap
    // under Level.
    w.EndElement();
    w.EndElement();
    BeginNamed(w, "Field", "LevelSoundSettings");
    Value(w, "Ambient", u"Forest");
    Value(w, "Music", u"Music2");
    w.EndElement();
    w.EndElement();
    return w.ToBytes();
  }();
  return bytes;
}

void BM_ReadLevelMetadata(benchmark::State& state) {
  // Fetched before the loop so that building the document is not timed.
  const std::vector<uint8_t>& doc = LevelDocument();
  // One record serves all iterations, so from the second pass on Read works on a record that an
  // earlier pass has filled.
  auto level = std::make_unique<MetadataNative::Level>();
  for (auto _ : state) {
    // A new reader each pass puts its setup and the loading of the bytes inside the measure, along
    // with Read.
    MetadataNative::MetadataReader reader;
    reader.LoadMemory(doc.data(), doc.size(), "bench");
    reader.SeekFirstElement();
    level->Read(reader);
    benchmark::DoNotOptimize(level->Tutorial.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_ReadLevelMetadata)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
