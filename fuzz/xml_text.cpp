// The XML text parser behind the data reader: any bytes are walked to their end, with scoped walks
// and every attribute through the typed getters. Bad text ends in parse errors or GameError only.
// The parser's fast reading from the bytes is checked against its character-by-character step.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

// The parser takes runs of plain characters and whole tags straight from the bytes of 8-bit and
// UTF-8 input, and must take them exactly as its step takes characters one by one, which is how
// it reads UTF-16: the input read as 8-bit text must tell the same as its characters as UTF-16.
void SameAsTheStep(const uint8_t* data, size_t size) {
  if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) return;
  if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) return;  // not 8-bit text
  std::vector<uint8_t> utf16 = {0xFF, 0xFE};
  for (size_t i = 0; i < size; ++i) utf16.insert(utf16.end(), {data[i], 0});
  XMLParser bytes, units;
  bytes.elementNamesAsViews = true;  // its names as views must read as the other's copies
  bytes.OpenMemory(data, size);
  units.OpenMemory(utf16.data(), utf16.size());
  XmlNode a, b;
  const auto check = [](bool same, const char* what) {
    if (!same) {
      std::fprintf(stderr, "the 8-bit and the UTF-16 reading differ in %s\n", what);
      std::abort();
    }
  };
  // Paths and messages are compared whole at the end only (per node, by length and flag), so that
  // deep input and long names cost the check no more than the parse.
  for (;;) {
    const bool gotA = bytes.NextNode(a), gotB = units.NextNode(b);
    check(gotA == gotB && bytes.HasError() == units.HasError(), "results");
    check(bytes.Line() == units.Line() && bytes.ElementPath().size() == units.ElementPath().size(), "lines or paths");
    if (!gotA) {
      if (!bytes.HasError()) break;
      continue;
    }
    check(a.kind == b.kind && a.nameView == b.name.View() && b.nameView == b.name.View() && a.text.View() == b.text.View(),
          "nodes");
    check(a.parentPath.size() == b.parentPath.size() && a.AttributeCount() == b.AttributeCount(), "nodes");
    for (int32_t i = 0; i < a.AttributeCount(); ++i) {
      check(a.attributes.NameAt(i) == b.attributes.NameAt(i) && a.attributes.ValueAt(i) == b.attributes.ValueAt(i),
            "attributes");
    }
  }
  check(bytes.ElementPath() == units.ElementPath(), "paths");
  check(bytes.ErrorMessage().View() == units.ErrorMessage().View(), "messages");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SameAsTheStep(data, size);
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
