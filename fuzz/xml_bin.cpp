// The binary XML reader: "BIN" and any bytes after it. A broken document must end in GameError,
// never in a read outside the data; a loaded one is walked with every typed getter. Then the round
// trip of the data tools: what bin2xml prints (unless it refuses the document) must be text that
// xml2bin converts without complaint, whose text values are those of the document, and printing
// and converting that again gives the same bytes.
// Last, the bytes become the middle of the records of a large document (where its reading from the
// middle begins), which must load and walk exactly as a plain reading of it record by record says.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Every text value of the document, converted from its printed text, is there as it was: same
// records, same attribute counts, each text value the same units.
void SameTextValues(const std::vector<uint8_t>& doc, const std::vector<uint8_t>& converted, const std::string& text) {
  XmlBinReader original, back;
  original.LoadMemory(doc.data(), doc.size(), "fuzz");
  back.LoadMemory(converted.data(), converted.size(), "fuzz");
  for (;;) {
    const bool more = original.NextNode();
    if (more != back.NextNode()) Broken("the converted text has another number of records", text, "");
    if (!more) return;
    if (original.IsElementStart() != back.IsElementStart() || original.AttributeCount() != back.AttributeCount()) {
      Broken("a record of the converted text differs", text, "");
    }
    for (int32_t i = 0; original.IsElementStart() && i < original.AttributeCount(); ++i) {
      const XmlBinValue* was = original.GetAttribute(i);
      const XmlBinValue* is = back.GetAttribute(i);
      if (was->kind == XmlValueKind::Text && (is->kind != XmlValueKind::Text || is->text.View() != was->text.View())) {
        Broken("a text value changed on the way", text, "");
      }
    }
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
  SameTextValues(doc, first, text);
  const std::string again = ToText(first, text);
  if (ToBinary(again) != first) Broken("the second conversion differs", again, "");
}

// A large document: names a, b, c, d; elements <a b="x"/> before and after `middle`, which is
// taken as records as it stands; a record count of all the elements and 8 records more.
std::vector<uint8_t> LargeDocument(const uint8_t* middle, size_t size) {
  std::vector<uint8_t> doc = {'B', 'I', 'N'};
  const auto u8 = [&](uint32_t v) { doc.push_back(static_cast<uint8_t>(v)); };
  const auto u16 = [&](uint32_t v) { u8(v & 0xFF), u8(v >> 8 & 0xFF); };
  const auto i32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  constexpr uint32_t kElements = 1200;  // on each side: 4,800 records in all
  i32(4);
  for (const char name : {'a', 'b', 'c', 'd'}) u16(static_cast<uint8_t>(name)), u16(0), u16(name - 'a');
  i32(4 * kElements + 8);
  const auto elements = [&] {
    for (uint32_t k = 0; k < kElements; ++k) u16(0), u8(0), u8(1), u16(1), u8(0), u16('x'), u16(0), u16(0), u8(1);
  };
  elements();
  doc.insert(doc.end(), middle, middle + size);
  elements();
  return doc;
}

// One record as a plain reading finds it: name id, end flag, and per attribute its name id, kind
// and value bytes.
struct PlainRecord {
  uint32_t nameId = 0;
  bool isEnd = false;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> attributes;  // name id and kind, bytes
};

// The records of a binary document read one after the other, or false when it is broken.
bool ReadPlainly(const std::vector<uint8_t>& doc, std::vector<PlainRecord>& records) {
  size_t at = 3;
  const auto need = [&](size_t n) { return doc.size() - at >= n; };
  const auto u16 = [&] { return static_cast<uint32_t>(doc[at] | doc[at + 1] << 8); };
  if (!need(4)) return false;
  int32_t names = 0;
  std::memcpy(&names, &doc[at], 4);
  at += 4;
  uint32_t nameCount = 0;
  for (int32_t n = 0; n < names; ++n) {
    for (;;) {
      if (!need(2)) return false;
      const bool last = doc[at] == 0;
      at += 2;
      if (last) break;
    }
    if (!need(2)) return false;
    nameCount = std::max(nameCount, u16() + 1);
    at += 2;
  }
  if (!need(4)) return false;
  int32_t count = 0;
  std::memcpy(&count, &doc[at], 4);
  at += 4;
  if (count > 0 && static_cast<size_t>(count) > (doc.size() - at) / 3) return false;
  static constexpr size_t kBytes[] = {0, 2, 4, 4, 2, 1};
  for (int32_t r = 0; r < count; ++r) {
    PlainRecord record;
    if (!need(3) || u16() >= nameCount) return false;
    record.nameId = u16();
    record.isEnd = doc[at + 2] != 0;
    at += 3;
    if (!record.isEnd) {
      if (!need(1)) return false;
      const uint32_t attributes = doc[at++];
      for (uint32_t a = 0; a < attributes; ++a) {
        if (!need(3) || u16() >= nameCount || doc[at + 2] > 5) return false;
        const uint32_t key = u16() << 8 | doc[at + 2];
        const uint8_t kind = doc[at + 2];
        at += 3;
        const size_t from = at;
        if (kind == 0) {
          for (;;) {
            if (!need(2)) return false;
            const bool zero = doc[at] == 0 && doc[at + 1] == 0;
            at += 2;
            if (zero) break;
          }
        } else {
          if (!need(kBytes[kind])) return false;
          at += kBytes[kind];
        }
        record.attributes.emplace_back(key, std::vector<uint8_t>(doc.begin() + from, doc.begin() + at));
      }
    }
    records.push_back(std::move(record));
  }
  return true;
}

// The reader's loading and walk of `doc` against the plain reading.
void CompareWithPlainReading(const std::vector<uint8_t>& doc) {
  std::vector<PlainRecord> expected;
  const bool plain = ReadPlainly(doc, expected);
  XmlBinReader reader;
  try {
    reader.LoadMemory(doc.data(), doc.size(), "fuzz");
  } catch (const GameError&) {
    if (plain) Broken("a large document that reads plainly was refused", "", "");
    return;
  }
  if (!plain) Broken("a large document that is broken was loaded", "", "");
  size_t r = 0;
  for (; reader.NextNode(); ++r) {
    if (r == expected.size()) Broken("a large document gave more records than it holds", "", "");
    const PlainRecord& record = expected[r];
    const bool sameAttributes = static_cast<size_t>(reader.AttributeCount()) == record.attributes.size();
    if (reader.ElementId() != static_cast<int32_t>(record.nameId) || reader.IsElementEnd() != record.isEnd ||
        !sameAttributes) {
      Broken("a record of a large document differs from its plain reading", "record " + std::to_string(r), "");
    }
    for (int32_t i = 0; !record.isEnd && i < reader.AttributeCount(); ++i) {
      const XmlBinValue* v = reader.GetAttribute(i);
      const auto& [key, bytes] = record.attributes[static_cast<size_t>(i)];
      bool same = static_cast<uint32_t>(v->nameId) == key >> 8 && static_cast<uint32_t>(v->kind) == (key & 0xFF);
      uint32_t bits = 0;
      for (size_t k = 0; k < bytes.size() && k < 4; ++k) bits |= static_cast<uint32_t>(bytes[k]) << (8 * k);
      switch (v->kind) {
        case XmlValueKind::Text: {
          std::u16string units;
          for (size_t k = 0; k + 2 < bytes.size(); k += 2) units.push_back(static_cast<char16_t>(bytes[k] | bytes[k + 1] << 8));
          same = same && v->text.View() == units;
          break;
        }
        case XmlValueKind::Float: same = same && std::memcmp(&v->floatValue, &bits, 4) == 0; break;
        case XmlValueKind::Int16: same = same && v->intValue == static_cast<int16_t>(bits); break;
        default: same = same && v->intValue == static_cast<int32_t>(bits);
      }
      if (!same) Broken("an attribute of a large document differs from its plain reading", "record " + std::to_string(r), "");
    }
  }
  if (r != expected.size()) Broken("a large document gave fewer records than it holds", "", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  CompareWithPlainReading(LargeDocument(data, size));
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
