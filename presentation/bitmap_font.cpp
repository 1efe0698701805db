/*
 * Reads glyph metrics from XML ".font" documents or "fhc" text into one table indexed by character
 * code, and serves glyphs to the text layout and drawing. Both readers drop the old table, build a
 * new one through MakeTable and count the pixel values they had to cut. The XML path gathers each
 * symbol in a scratch glyph and copies it to the table when the element ends; the "fhc" path
 * collects its lines first and sizes the table from them. FinishGlyphs has to follow a read and
 * come before GetGlyph, which assumes that a table with the default glyph exists.
 */
#include "presentation/bitmap_font.h"

#include <algorithm>
#include <vector>

#include "data/xml_schema.h"
#include "presentation/formatted_text.h"
#include "presentation/runtime_atlas.h"
#include "runtime/char_class.h"
#include "runtime/error.h"
#include "runtime/geometry.h"
#include "runtime/log.h"

BitmapFont::~BitmapFont() { Destroy(); }

void BitmapFont::Destroy() {
  glyphs.reset();
  glyphCount = 0;
  page.Release();
}

// Rounds small counts up so that index kDefaultGlyph always exists: 10 gives 33 entries, 256 gives
// 256. New entries start as missing, since Height defaults to -1.
void BitmapFont::MakeTable(int32_t count) {
  if (count > kMaxGlyphCount) {
    kqLog("font", "a table of %d glyphs refused: codes end at %d", count, kMaxGlyphCount - 1);
    ThrowGameError("font: %d glyphs", count);
  }
  glyphCount = std::max(count, kDefaultGlyph + 1);
  glyphs = std::make_unique<BitmapFontGlyph[]>(static_cast<size_t>(glyphCount));
}

void BitmapFont::FinishGlyphs() {
  if (glyphCount == 0) MakeTable(0);  // no table was read: 33 missing glyphs
  maxGlyphHeight = 0;
  for (int32_t i = 0; i < glyphCount; ++i) maxGlyphHeight = std::max(maxGlyphHeight, glyphs[i].Height);
  // With a tallest glyph of 30 pixels the space gets width 10, replacing any width that was read.
  // Its Height is not touched, so a space the metrics did not list still counts as missing.
  glyphs[kDefaultGlyph].Width = maxGlyphHeight / 3;
}

const BitmapFontGlyph& BitmapFont::GetGlyph(int32_t code) const {
  if (code < 0) return glyphs[kDefaultGlyph];
  // The first test must come before glyphs[code], which would otherwise read past the table; the
  // last keeps the CharClassTable index below 65,536. If 'a' is missing and its entry names 'A' as
  // other case, 'A' is returned, even when that glyph is missing too.
  if ((code >= glyphCount || glyphs[code].IsMissing()) && code < kMaxGlyphCount) {
    const CharClassEntry& e = CharClassTable[code];
    if (e.flags & CharClass::kLetter) code = e.otherCase;
  }
  return code < glyphCount ? glyphs[code] : glyphs[kDefaultGlyph];
}

// ---- ".font" documents.

namespace {

// A pixel value within +-kMaxGlyphPixels (truncated); a value beyond it (or not a number) is cut.
int32_t CutPixels(float v, int32_t& cut) {
  constexpr float kMax = static_cast<float>(BitmapFont::kMaxGlyphPixels);
  // Not-a-number fails both comparisons and ends as the negative limit, because v > 0 is false for
  // it as well. 40000 becomes 32767.
  if (v >= -kMax && v <= kMax) return TruncToInt32(v);
  ++cut;
  return v > 0.0f ? BitmapFont::kMaxGlyphPixels : -BitmapFont::kMaxGlyphPixels;
}

int32_t CutPixels(int32_t v, int32_t& cut) {
  if (v >= -BitmapFont::kMaxGlyphPixels && v <= BitmapFont::kMaxGlyphPixels) return v;
  ++cut;
  return v > 0 ? BitmapFont::kMaxGlyphPixels : -BitmapFont::kMaxGlyphPixels;
}

// The field is a template argument, so each attribute gets a plain function pointer without
// captures. Values go to scratch rather than the table because "Name", which gives the index, may
// come after them.
template <int32_t BitmapFontGlyph::*Field>
void OnPixels(void* font, const XmlBinValue& value) {
  auto* f = static_cast<BitmapFont*>(font);
  f->scratch.*Field = CutPixels(value.AsFloat(), f->cutPixelValues);
}
template <float BitmapFontGlyph::*Field>
void OnFraction(void* font, const XmlBinValue& value) {
  static_cast<BitmapFont*>(font)->scratch.*Field = value.AsFloat();
}

}  // namespace

void BitmapFont::LogCutPixelValues(const char* source) const {
  if (cutPixelValues > 0) {
    kqLog("font", "\"%s\": %d glyph value(s) beyond +-%d pixels: cut to it", source, cutPixelValues, kMaxGlyphPixels);
  }
}

// Builds the element rules around this object, then lets the caller's function run them over a
// file or a memory block. The rules hold `this` as a plain pointer and are used only during this
// call.
template <class Read>
void BitmapFont::ReadFont(const char* source, Read&& read) {
  glyphs.reset();
  glyphCount = 0;
  symbolIndex = -1;
  cutPixelValues = 0;
  XmlElementRule root = XmlElementRule::ConstructRoot();
  root.AddAttribute(XmlAttributeRule("MaximumSymbolIndex", {this, nullptr, [](void* font, const XmlBinValue& v) {
                                                              const int32_t max = v.AsInt();
                                                              // Adding 1 turns the highest code into a count: 255
                                                              // makes 256 entries. A maximum of 65,536 or more is
                                                              // passed as one over the limit, so MakeTable refuses
                                                              // it and max + 1 cannot overflow.
                                                              static_cast<BitmapFont*>(font)->MakeTable(
                                                                  max < kMaxGlyphCount ? max + 1 : kMaxGlyphCount + 1);
                                                            }}));
  XmlElementRule* symbol = root.AddChild(XmlElementRule(
      "Symbol",
      {this,
       [](void* font, XmlBinReader&) {
         auto* f = static_cast<BitmapFont*>(font);
         // Without this reset, an attribute that one symbol leaves out would keep the value of the
         // symbol before it.
         f->symbolIndex = -1;
         f->scratch.Init();
       },
       nullptr},
      {this,
       [](void* font, XmlBinReader&) {
         auto* f = static_cast<BitmapFont*>(font);
         // A symbol without a "Name" still has index -1 and is dropped, as is one read while no
         // table exists. When two symbols share a code, the later one stays.
         if (f->symbolIndex >= 0 && f->symbolIndex < f->glyphCount) f->glyphs[f->symbolIndex] = f->scratch;
       },
       nullptr}));
  symbol->AddAttribute(XmlAttributeRule(
      "Name", {this, nullptr, [](void* font, const XmlBinValue& v) { static_cast<BitmapFont*>(font)->symbolIndex = v.AsInt(); }}));
  symbol->AddAttribute(XmlAttributeRule("Width", {this, nullptr, &OnPixels<&BitmapFontGlyph::Width>}));
  symbol->AddAttribute(XmlAttributeRule("Height", {this, nullptr, &OnPixels<&BitmapFontGlyph::Height>}));
  symbol->AddAttribute(XmlAttributeRule("OffsetLeft", {this, nullptr, &OnPixels<&BitmapFontGlyph::OffsetLeft>}));
  symbol->AddAttribute(XmlAttributeRule("OffsetRight", {this, nullptr, &OnPixels<&BitmapFontGlyph::OffsetRight>}));
  symbol->AddAttribute(XmlAttributeRule("TextureLeft", {this, nullptr, &OnFraction<&BitmapFontGlyph::TextureLeft>}));
  symbol->AddAttribute(XmlAttributeRule("TextureTop", {this, nullptr, &OnFraction<&BitmapFontGlyph::TextureTop>}));
  symbol->AddAttribute(XmlAttributeRule("TextureWidth", {this, nullptr, &OnFraction<&BitmapFontGlyph::TextureWidth>}));
  symbol->AddAttribute(XmlAttributeRule("TextureHeight", {this, nullptr, &OnFraction<&BitmapFontGlyph::TextureHeight>}));
  read(root);
  symbolIndex = -1;
  LogCutPixelValues(source);
  // The check matters for a document without "MaximumSymbolIndex", which leaves no table at all;
  // any table that was made reaches index 32.
  if (glyphCount > 0) glyphs[kDefaultGlyph].OffsetLeft = glyphs[kDefaultGlyph].OffsetRight;
}

void BitmapFont::ReadFontFile(const String& name) {
  ReadFont(name.CStr(), [&](XmlElementRule& root) { root.ReadDocument(name); });
}

void BitmapFont::ReadFontMemory(const void* data, size_t size) {
  ReadFont("(memory)", [&](XmlElementRule& root) { root.ReadMemory(data, size); });
}

// ---- "fhc" files.

namespace {

struct FhcLine {
  int32_t code, x, y, left, width, right;
};

bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// Up to six integers separated by runs of blanks; the missing ones are -1, except the first,
// which is read from whatever the line holds (an empty line gives code 0).
FhcLine ParseFhcLine(const String& line) {
  int32_t v[6] = {-1, -1, -1, -1, -1, -1};
  const std::string_view s = line.View();
  size_t at = 0;
  // The line "65 0 0 -1 12" gives code 65, x 0, y 0, left -1, width 12, and right stays -1.
  // Anything after the sixth number is ignored.
  for (int k = 0; k < 6; ++k) {
    while (at < s.size() && IsSeparator(s[at])) ++at;
    if (at >= s.size() && k > 0) break;
    size_t end = at;
    while (end < s.size() && !IsSeparator(s[end])) ++end;
    v[k] = String(s.substr(at, end - at)).ToInt();
    at = end;
  }
  return {v[0], v[1], v[2], v[3], v[4], v[5]};
}

}  // namespace

void BitmapFont::ReadFhc(FileStream& stream) {
  glyphs.reset();
  glyphCount = 0;
  cutPixelValues = 0;
  const String size = stream.ReadLine().Trim();
  int32_t pageWidth = 0, lineHeight = 0;
  // A first line without a space leaves both sizes 0. The glyphs listed then get height 0, which
  // still counts as present, unlike -1.
  if (const int32_t space = size.IndexOfSpace(); space >= 0) {
    pageWidth = size.Substring(0, space).ToInt();
    lineHeight = size.SubstringFrom(space + 1).Trim().ToInt();
  }
  const int32_t count = stream.ReadLine().Trim().ToInt();

  // Lines are held here because the table cannot be sized before the highest code is known.
  std::vector<FhcLine> lines;
  int32_t highest = -1;
  for (int32_t i = 0; i < count; ++i) {
    if (stream.AtEnd()) {
      kqLog("font", "\"%s\": %d of %d glyph lines", stream.Name().CStr(), i, count);
      break;
    }
    const FhcLine line = ParseFhcLine(stream.ReadLine().Trim());
    if (line.code < 0 || line.code >= kMaxGlyphCount) {
      kqLog("font", "\"%s\": glyph line %d names no glyph (code %d): skipped", stream.Name().CStr(), i + 1,
            line.code);
      continue;
    }
    highest = std::max(highest, line.code);
    lines.push_back(line);
  }

  // With no usable line, highest is still -1 and the count 0, which MakeTable raises to 33 missing
  // glyphs.
  MakeTable(highest + 1);
  // A page without a width or a line height has no place for texture coordinates: they stay 0.
  const float w = pageWidth != 0 ? static_cast<float>(pageWidth) : 0.0f;
  const float h = lineHeight != 0 ? static_cast<float>(lineHeight) : 0.0f;
  for (const FhcLine& l : lines) {
    BitmapFontGlyph& g = glyphs[l.code];
    g.OffsetLeft = CutPixels(l.left, cutPixelValues);
    g.OffsetRight = CutPixels(l.right, cutPixelValues);
    g.Width = CutPixels(l.width, cutPixelValues);
    g.Height = CutPixels(lineHeight, cutPixelValues);
    // Texture values are fractions of the page: x 128 and width 64 on a page 512 wide give 0.25
    // and 0.125. They use the width as read, not the cut one.
    g.TextureLeft = w != 0.0f ? static_cast<float>(l.x) / w : 0.0f;
    g.TextureTop = h != 0.0f ? static_cast<float>(l.y) / h : 0.0f;
    g.TextureWidth = w != 0.0f ? static_cast<float>(l.width) / w : 0.0f;
    g.TextureHeight = 1.0f;
  }
  LogCutPixelValues(stream.Name().CStr());
}

void BitmapFont::ReadFhcFile(const String& name) {
  FileStream stream;
  stream.OpenRead(name, false);
  ReadFhc(stream);
}

void BitmapFont::ReadFhcMemory(const void* data, int32_t size) {
  FileStream stream(data, size);
  ReadFhc(stream);
}

// ---- Glyph preparation.

void PrepareTextGlyph(Game::FormattedText& text, int32_t item) {
  if (item < 0 || item >= text.Items.Count())
    ThrowGameError("text: glyph item %d outside 0..%d", item, text.Items.Count() - 1);
  GetRuntimeAtlas();
  Game::FormattedTextItem& g = text.Items[item];
  // An item without a glyph keeps the texture rectangle it had; its image is still replaced below,
  // by an empty reference if the text has no font.
  if (g.glyph) {
    g.texture = TextureRect{g.glyph->TextureLeft, g.glyph->TextureTop, g.glyph->TextureWidth, g.glyph->TextureHeight};
  }
  g.image = text.Font ? text.Font->page : ResourceRef<Image>();
}
