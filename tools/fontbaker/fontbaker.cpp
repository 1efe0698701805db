#include "tools/fontbaker/fontbaker.h"

#include <stb_truetype.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "data/xml_text_writer.h"
#include "tools/fontbaker/engine_fonts.h"
#include "tools/imagegen/imagegen.h"

namespace fontbaker {

namespace {

constexpr int kMargin = 1;  // transparent columns on each side of a glyph's ink, inside its cell
constexpr int kGap = 1;     // transparent pixels between cells

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

std::string FloatText(float v) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string IntText(int32_t v) { return std::to_string(v); }

struct Ink {
  int glyph = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bitmap box relative to the pen on the baseline, y down
  int advance = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Places cells of the given widths in rows of `rowHeight` on a page of w x h; false when they do
// not fit. Positions go to xs and ys.
bool Pack(const std::vector<int>& widths, int rowHeight, int w, int h, std::vector<int>* xs, std::vector<int>* ys) {
  int x = 0, y = 0;
  xs->assign(widths.size(), -1);
  ys->assign(widths.size(), 0);
  for (size_t i = 0; i < widths.size(); ++i) {
    if (widths[i] <= 0) continue;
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

}  // namespace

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
      if (error) *error = "unknown glyph set \"" + set + "\"";
      return {};
    }
  }
  codes.push_back(32);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

bool Bake(const std::vector<uint8_t>& ttf, float pixelSize, const std::vector<int32_t>& codes, BakedFont* out,
          std::string* error) {
  *out = BakedFont();
  stbtt_fontinfo info;
  const int offset = ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(ttf.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return Fail(error, "not a TrueType font");
  if (!(pixelSize >= 4.0f && pixelSize <= 200.0f)) return Fail(error, "pixel size outside 4..200");
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, pixelSize);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);

  // The glyphs the font has, and the line box that holds every one of them.
  std::vector<int32_t> found;
  std::vector<Ink> inks;
  int top = -static_cast<int>(std::ceil(static_cast<float>(ascent) * scale));
  int bottom = static_cast<int>(std::ceil(static_cast<float>(-descent) * scale));
  for (const int32_t code : codes) {
    Ink ink;
    ink.glyph = stbtt_FindGlyphIndex(&info, code);
    if (ink.glyph == 0 && code != 32) continue;  // the font has no such character
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, ink.glyph, &advance, &bearing);
    ink.advance = static_cast<int>(std::lround(static_cast<float>(advance) * scale));
    stbtt_GetGlyphBitmapBox(&info, ink.glyph, scale, scale, &ink.x0, &ink.y0, &ink.x1, &ink.y1);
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
  for (const Ink& ink : inks) widths.push_back(ink.empty() ? 0 : ink.x1 - ink.x0 + 2 * kMargin);
  std::vector<int> xs, ys;
  bool packed = false;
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
      g.width = ink.advance;
    } else {
      const int w = ink.x1 - ink.x0, h = ink.y1 - ink.y0;
      g.width = w + 2 * kMargin;
      g.offsetLeft = kMargin - ink.x0;
      g.offsetRight = g.width - ink.advance;
      g.x = xs[i];
      g.y = ys[i];
      bitmap.assign(static_cast<size_t>(w) * h, 0);
      stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, ink.glyph);
      for (int row = 0; row < h; ++row) {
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
  page.rgba = font.rgba;
  const std::vector<uint8_t> png = imagegen::PngBytes(page, true);
  const std::string document = FontDocument(font);
  fs::path pagePath = fontPath;
  pagePath.replace_extension(".png");
  std::error_code ec;
  if (fontPath.has_parent_path()) fs::create_directories(fontPath.parent_path(), ec);
  std::ofstream f(fontPath, std::ios::binary), p(pagePath, std::ios::binary);
  f.write(document.data(), static_cast<std::streamsize>(document.size()));
  p.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  f.close();
  p.close();
  if (!f || !p) return Fail(error, "cannot write " + fontPath.string());
  return true;
}

bool BakeFile(const fs::path& ttfPath, float pixelSize, const std::string& sets, const fs::path& fontPath,
              std::string* error, bool states) {
  std::ifstream in(ttfPath, std::ios::binary);
  if (!in) return Fail(error, "cannot read " + ttfPath.string());
  const std::vector<uint8_t> ttf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::vector<int32_t> codes = GlyphSet(sets, error);
  if (codes.empty()) return false;
  BakedFont font;
  if (!Bake(ttf, pixelSize, codes, &font, error)) return Fail(error, ttfPath.string() + ": " + *error);
  // The name's extension picks the kind: the engine's "fxml" or "fh" font, else the game's ".font".
  const std::string kind = fontPath.extension().string();
  if (kind == ".fxml") return WriteFxmlFont(font, fontPath, states, error);
  if (kind == ".fh") return WriteFhFont(font, fontPath, error);
  return WriteFont(font, fontPath, error);
}

bool BuildStep(const fs::path& sampleDir, const fs::path& outDir) {
  std::ifstream list(sampleDir / "fonts.txt");
  if (!list) return true;  // no fonts in this sample
  std::string line;
  int number = 0;
  while (std::getline(list, line)) {
    ++number;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream fields(line);
    std::string name, face, size, sets, option;
    if (!(fields >> name)) continue;
    if (!(fields >> face >> size >> sets) || ((fields >> option) && option != "states")) {
      std::fprintf(stderr, "fontbaker: fonts.txt line %d: want <font> <ttf> <size> <sets> [states]\n", number);
      return false;
    }
    float pixelSize = 0.0f;
    std::from_chars(size.data(), size.data() + size.size(), pixelSize);
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
      return c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    const fs::path ttf = face.find('/') != std::string::npos ? fs::path(face) : fs::path(kDejaVuFolder) / face;
    std::string error;
    if (!BakeFile(ttf, pixelSize, sets, outDir / name, &error, option == "states")) {
      std::fprintf(stderr, "fontbaker: fonts.txt line %d: %s\n", number, error.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace fontbaker
