/*
 * Rasterises the chosen characters of a TrueType font with stb_truetype onto one RGBA page and
 * writes that page with its glyph table. BuildStep reads fonts.txt and calls BakeFile for its
 * entries; BakeFile loads the font, expands the set names with GlyphSet, has Bake fill a BakedFont
 * and picks the writer by the output's extension. Bake calls CheckTrueType before stb_truetype,
 * because that library is not told the length of the data. A glyph's page position also carries a
 * state: a negative x means that it has no ink.
 */
#include "tools/fontbaker/fontbaker.h"

#include <stb_truetype.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "data/xml_text_writer.h"
#include "tools/common/tool_files.h"
#include "tools/fontbaker/engine_fonts.h"
#include "tools/imagegen/imagegen.h"

namespace fontbaker {

namespace {

constexpr int kMargin = 1;  // transparent columns on each side of a glyph's ink, inside its cell
constexpr int kGap = 1;     // transparent pixels between cells

// Returns false so that a caller can store the message and leave in one statement; with a null
// error the text is dropped.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// std::to_chars gives the shortest text that reads back as the same float and ignores the locale,
// so the decimal mark is a point everywhere.
std::string FloatText(float v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string IntText(int32_t v) { return std::to_string(v); }

// One character as measured, kept until it is drawn. Bake matches these by index with the found
// codes and the packed positions, so the lists must grow together.
struct Ink {
  int glyph = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap box relative to the pen on the baseline, y down
  int advance = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Places cells of the given widths in rows of `rowHeight` on a page of w x h; false when they do
// not fit. Positions go to xs and ys.
bool Pack(const std::vector<int>& widths, int rowHeight, int w, int h, std::vector<int>* xs, std::vector<int>* ys) {
  // With row height 20 on a page 64 wide, the widths 30, 0 and 40 give (0, 0), no place, and (0,
  // 21), since 31 + 40 exceeds 64. A width of 0 takes no room and keeps x at -1.
  int x = 0, y = 0;
  xs->assign(widths.size(), -1);
  ys->assign(widths.size(), 0);
  for (size_t i = 0; i < widths.size(); ++i) {
    if (widths[i] <= 0) continue;
    // Without this test the wrap below would put a too wide cell at x 0, running over the page's
    // edge.
    if (widths[i] > w) return false;
    if (x + widths[i] > w) {
      x = 0;
      y += rowHeight + kGap;
    }
    if (y + rowHeight > h) return false;
    (*xs)[i] = x;
    (*ys)[i] = y;
    x += widths[i] + kGap;
  }
  return true;
}

// The file's numbers are big-endian. Neither reader checks bounds, so callers must first establish
// that the bytes exist.
uint32_t U16At(const std::vector<uint8_t>& b, uint64_t at) { return static_cast<uint32_t>(b[at] << 8 | b[at + 1]); }
uint32_t U32At(const std::vector<uint8_t>& b, uint64_t at) { return U16At(b, at) << 16 | U16At(b, at + 2); }

std::string TagText(uint32_t tag) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>(tag >> shift);
    text.push_back(c >= 0x20 && c < 0x7F ? c : '?');
  }
  return text;
}

// A table tag of four characters as the file stores it.
constexpr uint32_t Tag(std::string_view t) {
  // The first character ends up in the highest byte, which matches what U32At reads from the same
  // four bytes.
  uint32_t tag = 0;
  for (const char c : t.substr(0, 4)) tag = tag << 8 | static_cast<uint8_t>(c);
  return tag;
}

}  // namespace

bool CheckTrueType(const std::vector<uint8_t>& ttf, int* fontStart, std::string* error) {
  const uint64_t size = ttf.size();
  const auto refuse = [&](const std::string& why) { return Fail(error, "not a readable TrueType font: " + why); };
  if (size < 12) return refuse("only " + std::to_string(size) + " bytes");
  // A collection's header leads to its first font.
  uint64_t start = 0;
  if (U32At(ttf, 0) == Tag("ttcf")) {
    const uint32_t version = U32At(ttf, 4);
    if (size < 16 || (version != 0x00010000 && version != 0x00020000) || U32At(ttf, 8) == 0) {
      return refuse("a broken collection header");
    }
    start = U32At(ttf, 12);
    // The size is at least 16 here, so the subtraction cannot wrap. The 12 bytes are the font
    // header read next.
    if (start > size - 12) return refuse("the collection's first font lies past the end of the file");
  }
  const uint32_t version = U32At(ttf, start);
  if (version != 0x00010000 && version != Tag("true") && version != Tag("OTTO") && version != Tag("typ1") &&
      version != 0x31000000) {
    return refuse("no font header");
  }
  // The table directory, and every table inside the file.
  const uint32_t tableCount = U16At(ttf, start + 4);
  // The header takes 12 bytes and each record 16, so 10 tables at start 0 need 172 bytes. Later
  // reads of the directory rely on this test.
  if (start + 12 + 16ull * tableCount > size) {
    return refuse("the file ends inside its table directory (" + std::to_string(tableCount) + " tables, " +
                  std::to_string(size) + " bytes)");
  }
  struct Table {
    uint64_t offset = 0, length = 0;
    bool found = false;
  };
  // Returns the first record with the tag; if there is none, found stays false and the offset is
  // 0, so callers test found before reading.
  const auto find = [&](uint32_t tag) {
    Table t;
    for (uint32_t i = 0; i < tableCount && !t.found; ++i) {
      const uint64_t record = start + 12 + 16ull * i;
      if (U32At(ttf, record) != tag) continue;
      t = {U32At(ttf, record + 8), U32At(ttf, record + 12), true};
    }
    return t;
  };
  for (uint32_t i = 0; i < tableCount; ++i) {
    const uint64_t record = start + 12 + 16ull * i;
    // Both are 32-bit numbers in the file; adding them as 64-bit values keeps a huge pair from
    // wrapping to a small sum.
    const uint64_t offset = U32At(ttf, record + 8), length = U32At(ttf, record + 12);
    if (offset + length > size) {
      return refuse("table '" + TagText(U32At(ttf, record)) + "' (" + std::to_string(length) + " bytes at " +
                    std::to_string(offset) + ") runs past the end of the file (" + std::to_string(size) + " bytes)");
    }
  }
  // The tables the font set-up reads, and the fields it reads at fixed places in them.
  if (!find(Tag("glyf")).found) return refuse("no TrueType outlines (no 'glyf' table)");
  // A minimum of 0 asks only that the table is present. The 4 bytes of 'cmap' cover the encoding
  // count read below.
  const struct {
    const char* tag;
    uint64_t minLength;
  } required[] = {{"cmap", 4}, {"head", 54}, {"hhea", 36}, {"hmtx", 0}, {"loca", 0}};
  for (const auto& r : required) {
    const Table t = find(Tag(r.tag));
    if (!t.found) return refuse(std::string("no '") + r.tag + "' table");
    if (t.length < r.minLength) return refuse(std::string("the '") + r.tag + "' table is too short");
  }
  // The font may lack 'maxp', but a table that is there must reach the glyph count in its bytes 4
  // and 5.
  if (const Table maxp = find(Tag("maxp")); maxp.found && maxp.length < 6) return refuse("the 'maxp' table is too short");
  const Table cmap = find(Tag("cmap"));
  const uint32_t encodings = U16At(ttf, cmap.offset + 2);
  // The records follow a 4-byte header and take 8 bytes each, so 3 encodings need 28 bytes. The
  // last four bytes of a record give its subtable's offset from the start of 'cmap'.
  if (4 + 8ull * encodings > cmap.length) return refuse("the 'cmap' table is too short for its encodings");
  for (uint32_t i = 0; i < encodings; ++i) {
    if (U32At(ttf, cmap.offset + 4 + 8ull * i + 4) >= cmap.length) {
      return refuse("a 'cmap' encoding lies outside the table");
    }
  }
  *fontStart = static_cast<int>(start);
  return true;
}

std::vector<int32_t> GlyphSet(const std::string& sets, std::string* error) {
  std::vector<int32_t> codes;
  std::stringstream list(sets);
  std::string set;
  while (std::getline(list, set, ',')) {
    if (set == "ascii") {
      for (int32_t c = 32; c <= 126; ++c) codes.push_back(c);
    } else if (set == "latin1") {
      for (int32_t c = 160; c <= 255; ++c) codes.push_back(c);
    } else if (set == "cyrillic") {
      codes.push_back(0x401);
      for (int32_t c = 0x410; c <= 0x44F; ++c) codes.push_back(c);
      codes.push_back(0x451);
    } else {
      // One unknown name voids the whole list; BakeFile takes the empty result as the failure.
      if (error) *error = "unknown glyph set \"" + set + "\"";
      return {};
    }
  }
  // The space joins whatever was asked for, so a successful result is not empty. Sorting must come
  // before unique, which removes only neighbouring duplicates, and it puts the highest code last,
  // where the font documents look for their maximum.
  codes.push_back(32);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

bool Bake(const std::vector<uint8_t>& ttf, float pixelSize, const std::vector<int32_t>& codes, BakedFont* out,
          std::string* error) {
  *out = BakedFont();
  stbtt_fontinfo info;
  int offset = 0;
  if (!CheckTrueType(ttf, &offset, error)) return false;
  if (!stbtt_InitFont(&info, ttf.data(), offset)) return Fail(error, "not a TrueType font fontbaker can read");
  // Written as a negated range so that NaN is refused too.
  if (!(pixelSize >= 4.0f && pixelSize <= 200.0f)) return Fail(error, "pixel size outside 4..200");
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, pixelSize);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

  // The glyphs the font has, and the line box that holds every one of them.
  std::vector<int32_t> found;
  std::vector<Ink> inks;
  // Y grows downwards from the baseline, so top is negative: a scaled ascent of 14.3 and descent
  // of -3.6 give top -15 and bottom 4, hence line height 19 and baseline 15. Ink that reaches
  // further widens the box in the loop.
  int top = -static_cast<int>(std::ceil(static_cast<float>(ascent) * scale));
  int bottom = static_cast<int>(std::ceil(static_cast<float>(-descent) * scale));
  for (const int32_t code : codes) {
    Ink ink;
    ink.glyph = stbtt_FindGlyphIndex(&info, code);
    // Index 0 is the font's missing-character glyph. The space is kept even then and takes its
    // advance from that glyph.
    if (ink.glyph == 0 && code != 32) continue;  // the font has no such character
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, ink.glyph, &advance, &bearing);
    ink.advance = static_cast<int>(std::lround(static_cast<float>(advance) * scale));
    stbtt_GetGlyphBitmapBox(&info, ink.glyph, scale, scale, &ink.x0, &ink.y0, &ink.x1, &ink.y1);
    // Emptying the box also keeps a missing-character shape from being drawn for the space.
    if (code == 32) ink.x0 = ink.x1 = 0;  // the space draws nothing
    if (!ink.empty()) {
      top = std::min(top, ink.y0);
      bottom = std::max(bottom, ink.y1);
    }
    found.push_back(code);
    inks.push_back(ink);
  }
  out->lineHeight = bottom - top;
  out->baseline = -top;

  std::vector<int> widths;
  // A glyph without ink gets width 0, which makes Pack give it no place.
  for (const Ink& ink : inks) widths.push_back(ink.empty() ? 0 : ink.x1 - ink.x0 + 2 * kMargin);
  std::vector<int> xs, ys;
  bool packed = false;
  // Tries 64 x 64, 128 x 64, 128 x 128, 256 x 128 and so on, and keeps the first page that holds
  // the cells. The break leaves only the inner loop; packed ends the outer one.
  for (int size = 64; size <= kMaxPageSize && !packed; size *= 2) {
    for (const int h : {size / 2, size}) {
      if (h >= 64 && Pack(widths, out->lineHeight, size, h, &xs, &ys)) {
        out->pageWidth = size;
        out->pageHeight = h;
        packed = true;
        break;
      }
    }
  }
  if (!packed) return Fail(error, "the glyphs do not fit a page of " + std::to_string(kMaxPageSize) + " pixels");

  // White everywhere, the coverage in alpha.
  out->rgba.assign(static_cast<size_t>(out->pageWidth) * out->pageHeight * 4, 255);
  for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 0;
  std::vector<uint8_t> bitmap;
  for (size_t i = 0; i < inks.size(); ++i) {
    const Ink& ink = inks[i];
    Glyph g;
    g.code = found[i];
    g.height = out->lineHeight;
    if (ink.empty()) {
      // With no ink there is no margin either: the width is the advance itself, so the pen still
      // moves correctly.
      g.width = ink.advance;
    } else {
      const int w = ink.x1 - ink.x0, h = ink.y1 - ink.y0;
      // Ink from x 2 to 7 with advance 10 gives width 7, offsetLeft -1 and offsetRight -3: the
      // cell starts 1 pixel after the pen, and width - offsetRight is the advance again.
      g.width = w + 2 * kMargin;
      g.offsetLeft = kMargin - ink.x0;
      g.offsetRight = g.width - ink.advance;
      g.x = xs[i];
      g.y = ys[i];
      bitmap.assign(static_cast<size_t>(w) * h, 0);
      stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, ink.glyph);
      for (int row = 0; row < h; ++row) {
        // The line box was widened to hold this glyph's y0 and y1, so the row stays inside its
        // cell.
        const int py = g.y + out->baseline + ink.y0 + row;
        for (int col = 0; col < w; ++col) {
          const int px = g.x + kMargin + col;
          out->rgba[(static_cast<size_t>(py) * out->pageWidth + px) * 4 + 3] = bitmap[static_cast<size_t>(row) * w + col];
        }
      }
    }
    out->glyphs.push_back(g);
  }
  return true;
}

std::string FontDocument(const BakedFont& font) {
  XmlTextWriter w;
  w.BeginElement("Font");
  w.AttributeUtf8("MaximumSymbolIndex", IntText(font.glyphs.empty() ? 32 : font.glyphs.back().code));
  // Places and sizes on the page are written as fractions of it: x 64 on a page 256 wide becomes
  // 0.25.
  const auto pw = static_cast<float>(font.pageWidth), ph = static_cast<float>(font.pageHeight);
  for (const Glyph& g : font.glyphs) {
    w.BeginElement("Symbol");
    w.AttributeUtf8("Name", IntText(g.code));
    w.AttributeUtf8("Width", IntText(g.width));
    w.AttributeUtf8("Height", IntText(g.height));
    w.AttributeUtf8("OffsetLeft", IntText(g.offsetLeft));
    w.AttributeUtf8("OffsetRight", IntText(g.offsetRight));
    const bool drawn = g.x >= 0;
    w.AttributeUtf8("TextureLeft", drawn ? FloatText(static_cast<float>(g.x) / pw) : "-1");
    w.AttributeUtf8("TextureTop", drawn ? FloatText(static_cast<float>(g.y) / ph) : "0");
    w.AttributeUtf8("TextureWidth", drawn ? FloatText(static_cast<float>(g.width) / pw) : "0");
    w.AttributeUtf8("TextureHeight", drawn ? FloatText(static_cast<float>(g.height) / ph) : "0");
    w.EndElement();
  }
  w.EndElement();
  return w.Finish();
}

bool WriteFont(const BakedFont& font, const fs::path& fontPath, std::string* error) {
  imagegen::Picture page(font.pageWidth, font.pageHeight);
  // Replaces the picture's pixels whole, so rgba must hold exactly pageWidth x pageHeight pixels,
  // as Bake leaves it.
  page.rgba = font.rgba;
  fs::path pagePath = fontPath;
  pagePath.replace_extension(".png");
  toolfiles::OutputSet outputs;
  outputs.Add(fontPath, FontDocument(font));
  outputs.Add(pagePath, imagegen::PngBytes(page, true));
  return outputs.Commit(error);
}

bool BakeFile(const fs::path& ttfPath, float pixelSize, const std::string& sets, const fs::path& fontPath,
              std::string* error, bool states) {
  std::vector<uint8_t> ttf;
  if (!toolfiles::ReadFile(ttfPath, kMaxFontBytes, &ttf, error)) return false;
  const std::vector<int32_t> codes = GlyphSet(sets, error);
  if (codes.empty()) return false;
  BakedFont font;
  // The message is joined before Fail overwrites it, which puts the path in front of Bake's
  // reason. This needs a non-null error.
  if (!Bake(ttf, pixelSize, codes, &font, error)) return Fail(error, ttfPath.string() + ": " + *error);
  // The name's extension picks the kind: the engine's "fxml" or "fh" font, else the game's ".font".
  const std::string kind = fontPath.extension().string();
  if (kind == ".fxml") return WriteFxmlFont(font, fontPath, states, error);
  if (kind == ".fh") return WriteFhFont(font, fontPath, error);
  return WriteFont(font, fontPath, error);
}

bool BuildStep(const fs::path& sampleDir, const fs::path& outDir) {
  std::error_code ec;
  if (!fs::exists(sampleDir / "fonts.txt", ec)) return true;  // no fonts in this sample
  std::string text, error;
  if (!toolfiles::ReadText(sampleDir / "fonts.txt", 1 << 20, &text, &error)) {
    std::fprintf(stderr, "fontbaker: %s\n", error.c_str());
    return false;
  }
  std::istringstream list(text);
  std::string line;
  int number = 0;
  while (std::getline(list, line)) {
    ++number;
    // Cutting at '#' may leave nothing on the line; the test for a name then skips it.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string name, face, size, sets, option;
    if (!(fields >> name)) continue;
    // Without a fifth word option stays empty and is accepted; a fifth word must be "states".
    if (!(fields >> face >> size >> sets) || ((fields >> option) && option != "states")) {
      std::fprintf(stderr, "fontbaker: fonts.txt line %d: want <font> <ttf> <size> <sets> [states]\n", number);
      return false;
    }
    float pixelSize = 0.0f;
    // Text that is no number leaves pixelSize at 0, which Bake refuses as outside 4..200.
    std::from_chars(size.data(), size.data() + size.size(), pixelSize);
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
      return c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    // A face with a slash is a path of its own; a bare file name is looked up in kDejaVuFolder.
    const fs::path ttf = face.find('/') != std::string::npos ? fs::path(face) : fs::path(kDejaVuFolder) / face;
    // The first failing line ends the step; the fonts of earlier lines have been written by then.
    if (!BakeFile(ttf, pixelSize, sets, outDir / name, &error, option == "states")) {
      std::fprintf(stderr, "fontbaker: fonts.txt line %d: %s\n", number, error.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace fontbaker
