/*
 * Sets a line of text as a shape whose distance function reads signed distance fields made from a
 * TrueType face. The face is loaded or found in the run's cache, the UTF-8 is decoded, and a pen
 * walks the glyphs, making one field for each distinct glyph. The ink box then fixes where the
 * line's origin falls on the canvas. Three units are in play: field pixels, output pixels (`k` to
 * a field pixel) and canvas units (`pixelSize` to an output pixel).
 */
#include "tools/paint/text.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "tools/common/tool_files.h"
#include "tools/fontbaker/fontbaker.h"

namespace paint {

namespace {

constexpr int kPadding = 16;                    // pixels of distance kept beyond each outline
constexpr unsigned char kEdge = 128;            // the field's value on the outline
// 128 / 16 gives 8 steps a pixel, so the value falls from 128 on the outline to 0 at 16 pixels
// outside it. A change of the padding changes the slope with it.
constexpr float kPerPixel = 128.0f / kPadding;  // field steps per pixel
constexpr double kFieldEm = 128;                // fields are made at most this large, then scaled

struct Face {
  // stb_truetype reads glyphs straight from this buffer through `info`, so it must stay alive and
  // unmoved as long as `info` is used.
  std::vector<uint8_t> bytes;
  stbtt_fontinfo info{};
};

// The faces read so far in this run, by file name.
bool LoadFace(const std::string& name, const Face** out, std::string* error) {
  // The map owns each face through a pointer, so the addresses handed out stay good while further
  // faces are added.
  static std::map<std::string, std::unique_ptr<Face>> faces;
  if (auto it = faces.find(name); it != faces.end()) {
    *out = it->second.get();
    return true;
  }
  // Without a slash or a leading dot the name cannot lead out of the font folder or into a folder
  // below it.
  if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') {
    *error = "face \"" + name + "\" is no file name of the DejaVu folder";
    return false;
  }
  auto face = std::make_unique<Face>();
  int start = 0;
  if (!toolfiles::ReadFile(std::filesystem::path(fontbaker::kDejaVuFolder) / name, fontbaker::kMaxFontBytes,
                           &face->bytes, error) ||
      !fontbaker::CheckTrueType(face->bytes, &start, error)) {
    return false;
  }
  if (!stbtt_InitFont(&face->info, face->bytes.data(), start)) {
    *error = "face \"" + name + "\" cannot be read";
    return false;
  }
  *out = face.get();
  // Stored only after every check has passed, so a name that failed is read anew at the next
  // request. The move passes on ownership and leaves the address in `*out` valid.
  faces[name] = std::move(face);
  return true;
}

// The code points of UTF-8 text; false for a broken sequence.
bool CodePoints(std::string_view text, std::vector<int>* out) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // Refuses a stray continuation byte as the first byte, and a sequence cut off by the end of
    // the text, which keeps `text[i + k]` below in range.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return false;
    // The shift drops the length bits of the first byte. For C3 A9, `extra` is 1 and the mask
    // 0x1F, leaving 3; then 3 << 6 | 0x29 gives 0xE9, "é".
    int code = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = code << 6 | (d & 0x3F);
    }
    out->push_back(code);
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// A glyph's field, made at no more than kFieldEm pixels to the em.
struct GlyphField {
  int w = 0, h = 0;        // field pixels
  int xoff = 0, yoff = 0;  // the field's corner from the pen at the baseline, in field pixels
  std::vector<uint8_t> field;
};

struct PlacedGlyph {
  double x0 = 0, y0 = 0;  // the field's corner from the line's origin, in output pixels
  // Points into Line::fields. A std::map does not move its elements when others are added, so the
  // pointer holds as long as that Line does.
  const GlyphField* field = nullptr;
};

struct Line {
  std::map<int, GlyphField> fields;  // by glyph: a letter met again is not made again
  std::vector<PlacedGlyph> glyphs;
  double k = 1;  // output pixels a field pixel
};

}  // namespace

// Builds everything in a shared Line and sets `*out` last, so a failure leaves the caller's shape
// as it was.
bool TextShape(std::string_view text, const TextLayout& layout, Point centre, double pixelSize, Shape* out,
               std::string* error) {
  const Face* face = nullptr;
  if (!LoadFace(layout.face, &face, error)) return false;
  std::vector<int> codes;
  if (!CodePoints(text, &codes) || codes.empty()) {
    *error = "text \"" + std::string(text) + "\" is no line of UTF-8 letters";
    return false;
  }
  const double sizePx = layout.size / pixelSize;
  if (!(sizePx >= 1.0 && sizePx <= 2000.0)) {
    *error = "a letter size of " + std::to_string(static_cast<int>(sizePx)) + " pixels, not 1 .. 2000";
    return false;
  }
  const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(sizePx));
  const float fieldScale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(std::min(sizePx, kFieldEm)));
  auto line = std::make_shared<Line>();
  // At 32 pixels to the em both scales agree and `k` is 1; at 512 the field is made at 128 and `k`
  // is 4.
  line->k = static_cast<double>(scale) / fieldScale;
  double pen = 0;
  int previous = 0;
  for (int code : codes) {
    const int glyph = stbtt_FindGlyphIndex(&face->info, code);
    // Glyph 0 is the face's "missing" glyph, which would be drawn as a placeholder. A space is let
    // through even then, since it needs no ink.
    if (glyph == 0 && code != ' ') {
      *error = "face \"" + layout.face + "\" has no letter " + std::to_string(code);
      return false;
    }
    // Kerning belongs to the pair, so it moves the pen before this glyph is placed. Font units
    // become output pixels through `scale`.
    if (previous) pen += scale * stbtt_GetGlyphKernAdvance(&face->info, previous, glyph);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, glyph, &advance, &bearing);
    auto [it, made] = line->fields.try_emplace(glyph);
    GlyphField& g = it->second;
    if (made) {
      // The result is null for a glyph without an outline, such as a space. Its field stays empty
      // and it is not placed, but its advance still moves the pen.
      if (unsigned char* field = stbtt_GetGlyphSDF(&face->info, fieldScale, glyph, kPadding, kEdge, kPerPixel, &g.w,
                                                   &g.h, &g.xoff, &g.yoff)) {
        g.field.assign(field, field + static_cast<size_t>(g.w) * g.h);
        stbtt_FreeSDF(field, nullptr);
      }
    }
    if (!g.field.empty()) line->glyphs.push_back({pen + g.xoff * line->k, g.yoff * line->k, &g});
    pen += scale * advance + layout.spacing * sizePx;
    previous = glyph;
  }
  if (line->glyphs.empty()) {
    *error = "text \"" + std::string(text) + "\" has no ink";
    return false;
  }
  // The ink box (fields without their padding), centred on `centre`.
  const double k = line->k, pad = kPadding * k;
  // Reversed extremes, so the first glyph replaces all four; the check above guarantees there is
  // one.
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  for (const PlacedGlyph& g : line->glyphs) {
    x0 = std::min(x0, g.x0 + pad);
    y0 = std::min(y0, g.y0 + pad);
    x1 = std::max(x1, g.x0 + g.field->w * k - pad);
    y1 = std::max(y1, g.y0 + g.field->h * k - pad);
  }
  // With ink from 2 to 42 pixels, a `pixelSize` of 0.5 and a centre at 100, the origin falls at
  // 100 - 22 * 0.5 = 89, and the ink runs from 90 to 110.
  const double ox = centre.x - (x0 + x1) / 2.0 * pixelSize;
  const double oy = centre.y - (y0 + y1) / 2.0 * pixelSize;
  // The padding is added back around the ink, because the distance is still known there for
  // outlines and the like.
  const Box bounds{ox + (x0 - pad) * pixelSize, oy + (y0 - pad) * pixelSize, (x1 - x0 + 2 * pad) * pixelSize,
                   (y1 - y0 + 2 * pad) * pixelSize};
  *out = {bounds, [line, ox, oy, pixelSize](double x, double y) {
            // The shared `line` captured here keeps the fields alive after TextShape returns; the
            // face is no longer needed.
            const double k = line->k;
            const double u = (x - ox) / pixelSize, v = (y - oy) / pixelSize;
            // A point outside every field gets this cap of 16 field pixels, not its true distance.
            double best = kPadding;  // in field pixels
            for (const PlacedGlyph& placed : line->glyphs) {
              const GlyphField& g = *placed.field;
              // Field samples sit at field pixel centres.
              const double fx = (u - placed.x0) / k - 0.5, fy = (v - placed.y0) / k - 0.5;
              if (fx < 0 || fy < 0 || fx > g.w - 1 || fy > g.h - 1) continue;
              // On the last column the index steps back one: for a width of 40, an `fx` of 39
              // gives `ix` 38 and `tx` 1, which reads sample 39 in full.
              const int ix = std::min(static_cast<int>(fx), std::max(g.w - 2, 0));
              const int iy = std::min(static_cast<int>(fy), std::max(g.h - 2, 0));
              const double tx = fx - ix, ty = fy - iy;
              const auto at = [&](int cx, int cy) {
                return static_cast<double>(
                    g.field[static_cast<size_t>(std::min(cy, g.h - 1)) * g.w + std::min(cx, g.w - 1)]);
              };
              const double value = (at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx) * (1 - ty) +
                                   (at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx) * ty;
              // Turns the field's value into a distance that is negative inside: 64 gives (128 -
              // 64) / 8 = 8 pixels outside, 192 gives -8. The least over the glyphs joins them
              // into one shape.
              best = std::min(best, (kEdge - value) / kPerPixel);
            }
            return best * k * pixelSize;
          }};
  return true;
}

}  // namespace paint
