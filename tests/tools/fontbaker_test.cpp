// The font baker's check of a TrueType file before stb_truetype reads it: cut or broken files are
// refused with the reason (under AddressSanitizer, nothing is read outside the file).
#include "tools/fontbaker/fontbaker.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "tools/common/tool_files.h"

namespace {

// TrueType numbers are big-endian, so the high byte goes first.
void PutU16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  PutU16(b, at, v >> 16);
  PutU16(b, at + 2, v & 0xFFFF);
}

// Reads back what PutU32 writes; the test uses it to follow a table's offset into the file.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at] << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3]);
}

// The table record of `tag` in a font whose directory starts at 0, or 0.
size_t Record(const std::vector<uint8_t>& b, const char* tag) {
  // The number of tables is at byte 4 of the directory, and the 16-byte records start at byte 12,
  // so the third one is at 44. No record can start at 0, which leaves 0 free to mean absent.
  const size_t count = static_cast<size_t>(b[4] << 8 | b[5]);
  for (size_t i = 0; i < count; ++i) {
    if (std::equal(tag, tag + 4, b.begin() + static_cast<ptrdiff_t>(12 + 16 * i))) return 12 + 16 * i;
  }
  return 0;
}

TEST(FontBaker, BrokenTrueTypeFilesAreRefusedBeforeTheyAreRead) {
  std::vector<uint8_t> face;
  std::string error;
  ASSERT_TRUE(toolfiles::ReadFile(std::string(fontbaker::kDejaVuFolder) + "/DejaVuSans.ttf", fontbaker::kMaxFontBytes,
                                  &face, &error))
      << error;
  ASSERT_NE(Record(face, "head"), 0u);
  // Each edit works on a fresh copy of the intact face, so a case differs from a good font by its
  // one change.
  const auto edited = [&](auto&& edit) {
    std::vector<uint8_t> b = face;
    edit(b);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;  // "" when it bakes
  };
  // In a table record, the offset is at +8 and the length at +12. The offset near 4 GB would wrap
  // round if the length were added in 32 bits. Changing a tag's first letter hides that table from
  // a search by name. The first collection places its font at byte 16 and declares three tables,
  // whose directory would end at 16 + 12 + 48 = 76, but only 28 bytes are there.
  const Case cases[] = {
      {"the whole face", face, ""},
      {"its first 400 bytes", std::vector<uint8_t>(face.begin(), face.begin() + 400), "runs past the end of the file"},
      {"its first 100 bytes", std::vector<uint8_t>(face.begin(), face.begin() + 100), "ends inside its table directory"},
      {"11 bytes", std::vector<uint8_t>(face.begin(), face.begin() + 11), "only 11 bytes"},
      {"a collection cut in its first font's directory",
       {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 16, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0},
       "ends inside its table directory"},
      {"a collection whose font lies past the end",
       {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1, 0x7F, 0xFF, 0xFF, 0xFF}, "past the end of the file"},
      {"no font header", edited([](auto& b) { PutU32(b, 0, 0x12345678); }), "no font header"},
      {"a table at 4 GB", edited([&](auto& b) { PutU32(b, Record(b, "head") + 8, 0xFFFFFFF0u); }), "'head'"},
      {"a head table too short", edited([&](auto& b) { PutU32(b, Record(b, "head") + 12, 20); }), "'head' table is too short"},
      {"no outlines (a CFF font)", edited([&](auto& b) { b[Record(b, "glyf")] = 'x'; }), "no TrueType outlines"},
      {"no cmap", edited([&](auto& b) { b[Record(b, "cmap")] = 'x'; }), "no 'cmap' table"},
      {"too many encodings", edited([&](auto& b) { PutU16(b, U32(b, Record(b, "cmap") + 8) + 2, 0xFFFF); }),
       "too short for its encodings"},
  };
  for (const Case& c : cases) {
    fontbaker::BakedFont font;
    const bool baked = fontbaker::Bake(c.bytes, 12, fontbaker::GlyphSet("ascii", &error), &font, &error);
    // An empty expected error means that the bytes must bake, so the intact face also shows that
    // the check does not refuse good fonts.
    EXPECT_EQ(baked, *c.error == '\0') << c.what << ": " << error;
    if (!baked) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
  }
}

}  // namespace
