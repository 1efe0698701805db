/*
 * Reads a font's text metrics file, then measures and draws text with glyphs cut from the font's
 * picture. Load brings in the picture, lets ParseMetrics fill two tables indexed by character
 * code, and derives from the picture's height how many state bands it holds. TextWidth and Draw
 * walk a text by the same rules, so that alignment agrees with what is drawn. cWrappedFontFH is
 * the counted handle over a font: its getters load the font on demand, while its setters change
 * the loaded tables directly.
 */
#include "engine/graphics/font_fh.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "engine/app/log.h"
#include "engine/files/file_manager.h"
#include "engine/graphics/render_batch.h"
#include "engine/graphics/sprite_names.h"
#include "runtime/log.h"
#include "runtime/text.h"

namespace {

// Text is handled as 16-bit units, so a larger code could never be looked up.
constexpr int kMaxCode = 0xFFFF;
constexpr size_t kMaxLineRead = 256;
// A glyph's bearings lie within the 16-bit range (pictures are smaller still), so that widths add
// up to finite numbers.
constexpr double kMaxBearing = 0x7FFF;

// A '.' does not start a number, so ".5" is read as 5.
bool IsNumberStart(char c) { return (c >= '0' && c <= '9') || c == '-'; }
// A '-' inside a token does not end it: "3-4" is one token, which AsInteger reads as 3.
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

// The numbers of one line: each starts at a digit or '-' and runs over digits, '.' and '-'.
class NumberReader {
 public:
  explicit NumberReader(std::string_view line) : s_(line) {}
  // Skips anything that cannot start a number, so separators are free: "x=12, y=-3" gives "12" and
  // then "-3". At the end of the line it returns false and leaves the token unchanged.
  bool Next(std::string_view* token) {
    while (pos_ < s_.size() && !IsNumberStart(s_[pos_])) ++pos_;
    if (pos_ >= s_.size()) return false;
    const size_t start = pos_;
    while (pos_ < s_.size() && IsNumberChar(s_[pos_])) ++pos_;
    *token = s_.substr(start, pos_ - start);
    return true;
  }
  // The next character that is neither a space nor a tab ('\0' at the end of the line).
  char NextNonBlank() const {
    // Works on a copy of the position, so looking ahead consumes nothing.
    size_t p = pos_;
    while (p < s_.size() && (s_[p] == ' ' || s_[p] == '\t')) ++p;
    return p < s_.size() ? s_[p] : '\0';
  }

 private:
  // A view only: the text of the line must outlive the reader, and so must it for the tokens
  // handed out.
  std::string_view s_;
  size_t pos_ = 0;
};

// An integer token read as far as it is one ("12.5" is 12); 0 when it is none, LLONG_MAX when it
// does not fit.
long long AsInteger(std::string_view t) {
  long long v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // A negative number that is too large also ends here and comes out as LLONG_MAX.
  if (r.ec == std::errc::result_out_of_range) return LLONG_MAX;
  return r.ec == std::errc() ? v : 0;
}

double AsNumber(std::string_view t) {
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // A lone "-" or a number beyond the range of a double gives 0.
  return r.ec == std::errc() && std::isfinite(v) ? v : 0.0;
}

// The file split in lines ('\n', with a '\r' before it dropped).
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // The "<=" gives an empty text one empty line, and a text ending in '\n' a last empty line. The
  // loop ends because start moves past the end after the last piece.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool HasNumber(std::string_view line) { return std::any_of(line.begin(), line.end(), IsNumberStart); }

}  // namespace

// ---- reading

bool cFontFH::ParseMetrics(std::string_view text, std::string_view fileName) {
  const std::string file(fileName.substr(0, 512));
  // Everything is reset before the first exit, so a file that fails to parse leaves a font without
  // glyphs rather than the tables of an earlier one. A spacing of -1 means that none was given.
  lineSpacing = -1;
  tableSize = 0;
  lineCount = 0;
  largestY = 0;
  lineHeight = 0;
  spaceAdvance = 0;
  positions.clear();
  metrics.clear();

  const std::vector<std::string_view> lines = Lines(text);
  size_t at = 0;
  while (at < lines.size() && !HasNumber(lines[at])) ++at;
  if (at >= lines.size()) {
    kqLog("font", "%s: no picture width and line height: no glyphs", file.c_str());
    return false;
  }
  // First line: picture width, line height and, when a digit follows on the line, line spacing.
  long long pictureWidth = 0, height = 0;
  {
    NumberReader first(lines[at++]);
    std::string_view t;
    if (first.Next(&t)) pictureWidth = AsInteger(t);
    if (first.Next(&t)) height = AsInteger(t);
    // "256 20 24" sets the spacing to 24. In "256 20 ; 24" the next character is ';', so the
    // spacing stays -1.
    const char next = first.NextNonBlank();
    if (next >= '0' && next <= '9' && first.Next(&t)) {
      const long long s = AsInteger(t);
      lineSpacing = s > INT16_MAX ? INT16_MAX : static_cast<int32_t>(s);
    }
  }
  if (height < 0 || height > INT16_MAX) {
    kqLog("font", "%s: line height %lld out of range: taken as 0", file.c_str(), height);
    height = 0;
  }
  lineHeight = static_cast<int16_t>(height);
  // The advance of a space or control code without a glyph of its own: a line height of 21 gives
  // 10.
  spaceAdvance = static_cast<int16_t>(lineHeight / 2);

  // The number of glyph lines.
  while (at < lines.size() && !HasNumber(lines[at])) ++at;
  long long count = 0;
  if (at < lines.size()) {
    NumberReader n(lines[at++]);
    std::string_view t;
    if (n.Next(&t)) count = AsInteger(t);
  }
  // Without a usable count no glyph line is read, but parsing still succeeds with empty tables.
  if (count < 0) count = 0;

  struct Entry {
    int code;
    Position position;
    Metrics metrics;
  };
  // Entries are collected first, because the table size is known only after the highest code. The
  // list grows with the lines actually found, so a huge count in the file reserves nothing.
  std::vector<Entry> entries;
  int skipped = 0, cleared = 0, clamped = 0, highest = -1;
  for (long long read = 0; read < count && at < lines.size(); ++at) {
    const std::string_view line = lines[at].substr(0, kMaxLineRead);
    if (!HasNumber(line)) continue;  // blank lines between glyph lines
    // Counted before the checks: a malformed glyph line uses up one of the declared lines, a line
    // without numbers does not.
    ++read;
    NumberReader r(line);
    std::string_view tokens[6];
    int n = 0;
    while (n < 6 && r.Next(&tokens[n])) ++n;
    const long long code = n > 0 ? AsInteger(tokens[0]) : -1;
    if (n < 5 || code < 0 || code > kMaxCode) {
      // Only the first bad line is logged in full; the rest appear as a total after the loop.
      if (skipped++ == 0) {
        kqLog("font", "%s: glyph line \"%.*s\" is not \"code x y left width right\" (codes 0 to %d): skipped",
              file.c_str(), static_cast<int>(std::min<size_t>(line.size(), 80)), line.data(), kMaxCode);
      }
      continue;
    }
    const long long x = AsInteger(tokens[1]), y = AsInteger(tokens[2]);
    double left = 0, width = 0, right = 0;
    // "65 10 0 1.5 12 0.5" means x 10, y 0, left 1.5, width 12, right 0.5. The short "65 10 0 12
    // 13" gives width 12 and no bearings.
    if (n >= 6) {
      left = AsNumber(tokens[3]);
      width = AsNumber(tokens[4]);
      right = AsNumber(tokens[5]);
    } else {
      width = AsNumber(tokens[3]);  // the short form: width and a number that is not used
    }
    // Clamped before rounding so that the result fits the integer; the range check below then
    // turns away widths beyond 16 bits. A width of 12.5 becomes 13.
    const long long w = std::llround(std::clamp(width, -1e9, 1e9));
    for (double* bearing : {&left, &right}) {
      const double cut = std::clamp(*bearing, -kMaxBearing, kMaxBearing);
      if (cut != *bearing) ++clamped;
      *bearing = cut;
    }
    // Taken before the glyph is checked, so even a glyph that is cleared for its x or width counts
    // towards the band height in Load.
    if (y > largestY && y <= INT16_MAX) largestY = static_cast<int32_t>(y);
    // Starts with an empty position and metrics. A glyph that fails the check below is still
    // stored that way, so its code exists in the table but HasGlyph is false. The limits on x and
    // w are tested before their sum, which therefore cannot overflow.
    Entry e{static_cast<int>(code), {}, {}};
    // A glyph must lie in the picture's width (and at a place the tables can hold).
    if (x < 0 || y < 0 || w < 0 || x > INT16_MAX || y > INT16_MAX || w > INT16_MAX || x + w > pictureWidth) {
      ++cleared;
    } else {
      e.position = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
      e.metrics = {static_cast<int16_t>(w), static_cast<float>(left), static_cast<float>(right)};
    }
    entries.push_back(e);
    highest = std::max(highest, e.code);
    // Makes room for the second copy of the Cyrillic letters stored below: code 192 also goes to
    // 192 + 848 = 1040, and 255 to 1103. Without this the copies would be written past the end of
    // the tables.
    if (e.code >= 192 && e.code <= 255) highest = std::max(highest, e.code + 848);
    if (e.code == 168) highest = std::max(highest, 1025);
  }
  if (skipped > 1) kqLog("font", "%s: %d glyph lines skipped in all", file.c_str(), skipped);
  if (clamped > 0) {
    kqLog("font", "%s: %d glyph bearing(s) beyond +-%d: cut to it", file.c_str(), clamped,
          static_cast<int>(kMaxBearing));
  }
  if (cleared > 0) {
    kqLog("font", "%s: %d glyph(s) outside the picture's width %lld: cleared", file.c_str(), cleared, pictureWidth);
  }
  lineCount = static_cast<int32_t>(count);
  // With no entries, highest is still -1 and the tables are empty. Both tables have exactly this
  // size, which is what MetricsOf and PositionOf check against.
  tableSize = highest + 1;
  positions.assign(static_cast<size_t>(tableSize), Position{});
  metrics.assign(static_cast<size_t>(tableSize), Metrics{});
  auto set = [this](int code, const Entry& e) {
    positions[static_cast<size_t>(code)] = e.position;
    metrics[static_cast<size_t>(code)] = e.metrics;
  };
  // Runs in file order, so the last line for a code wins. That includes the copies: a line for 192
  // replaces an earlier line for 1040.
  for (const Entry& e : entries) {
    set(e.code, e);
    if (e.code >= 192 && e.code <= 255) set(e.code + 848, e);  // U+0410 .. U+044F
    if (e.code == 168) set(1025, e);                           // U+0401
  }
  return true;
}

void cFontFH::Load(int q) {
  if (loaded) return;
  // The picture is loaded first, since its full size decides whether the metrics are read at all
  // and later gives the number of bands.
  CBaseSprite::Load(q);
  if (fullWidth == 0 || fullHeight == 0) return;  // no picture: the sprite is refused
  const std::string file = strReplaceExtension(fileName, "fh");
  std::vector<uint8_t> bytes;
  // The size is checked before loading, so an oversized file is never read into memory.
  if (cFileManager::Instance()->GetFileSize(file) > kFhFileMaxBytes) {
    kqLog("font", "%s: larger than a metrics file may be: no glyphs", file.c_str());
  } else if (fileLoad(file, bytes) == 0) {
    kqLog("font", "%s: metrics file not found: no glyphs", file.c_str());
  }
  // Also runs when nothing was loaded: the empty text resets the tables and the font goes on
  // without glyphs. The result can be ignored because the tables are consistent either way.
  ParseMetrics(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
  // The picture holds as many state bands as bands of the line height plus the largest glyph y.
  const int bandHeight = lineHeight + largestY;
  // Rounding absorbs a few spare rows: a picture 41 high with a line height of 20 and largest y 0
  // gives 2.05, so 2 bands. A band height of 0 means one band and avoids a division by zero.
  long bands = bandHeight > 0 ? std::lround(static_cast<double>(fullHeight) / bandHeight) : 1;
  bands = std::clamp(bands, 1L, static_cast<long>(UINT16_MAX));
  SetFrames(static_cast<int>(bands), 1);
}

// ---- metrics

bool cFontFH::HasGlyph(int code) const {
  const Metrics* m = MetricsOf(code);
  return m && m->width != 0;
}

// Returns null outside the table, which covers every code while the font is not loaded. The
// pointer goes into a vector, so it must not be kept across another ParseMetrics.
const cFontFH::Metrics* cFontFH::MetricsOf(int code) const {
  return code >= 0 && code < tableSize ? &metrics[static_cast<size_t>(code)] : nullptr;
}

const cFontFH::Position* cFontFH::PositionOf(int code) const {
  return code >= 0 && code < tableSize ? &positions[static_cast<size_t>(code)] : nullptr;
}

// Measures up to count units or the terminating zero, whichever comes first, without any scale.
// Soft hyphens and codes outside the table add nothing.
float cFontFH::TextWidth(const char16_t* text, int count) {
  EnsureLoaded();
  if (!text) return 0.0f;
  float width = 0.0f;
  for (int i = 0; i < count && text[i] != 0; ++i) {
    const int code = text[i];
    if (code == kSoftHyphen) continue;
    if (code <= 32 && !HasGlyph(code)) {
      width += static_cast<float>(spaceAdvance);
    } else if (const Metrics* m = MetricsOf(code)) {
      // Bearings are part of the advance: width 12 with left 1.5 and right 0.5 adds 14. Fractions
      // are kept while summing and only the total is rounded.
      width += static_cast<float>(m->width) + m->left + m->right;
    }
  }
  return std::round(width);
}

// ---- drawing

void cFontFH::Draw(const GrStateBlock& block, int x, int y, float scaleX, float scaleY, const char16_t* text,
                   uint32_t colour, int state, int horizontalAlignment, int verticalAlignment) {
  EnsureLoaded();
  if (scaleX == 0.0f || scaleY == 0.0f) return;
  // The state's band: one band serves every state; two are normal (states 0, 1) and selected
  // (2, 3); three are disabled-or-normal, selected and pressed; more give each state its own.
  const int bands = BandCount();
  int band = bands == 1 ? 0 : bands == 2 ? state / 2 : bands == 3 ? (state == 0 ? 0 : state - 1) : state;
  // Keeps a state without a band of its own inside the picture: with four bands, state 7 uses band
  // 3.
  band = std::clamp(band, 0, bands - 1);

  float penX = static_cast<float>(x);
  // A negative alignment starts the text at x, 0 centres it on x, and a positive one ends it at x.
  // A width of 100 at scale 2 moves the pen back by 100 or by 200.
  if (horizontalAlignment >= 0) {
    const float width = std::trunc(TextWidth(text, INT_MAX));
    penX -= horizontalAlignment == 0 ? width * 0.5f * scaleX : width * scaleX;
  }
  // Rounded once for the whole row, so all glyphs get the same height: line height 21 at scale 1.5
  // gives 32.
  const int rowHeight = static_cast<int>(std::lround(static_cast<float>(lineHeight) * scaleY));
  int penY = y;
  // This shift of one pixel is not scaled and applies whatever band was chosen.
  if (state == 3) penY += 1;
  if (verticalAlignment == 0) {
    penY -= rowHeight / 2;
  } else if (verticalAlignment > 0) {
    penY -= rowHeight;
  }
  // There is no count here, so the text must be a valid string ending in zero.
  for (const char16_t* c = text; *c; ++c) {
    const int code = *c;
    if (code == kSoftHyphen) continue;
    // The same test as in TextWidth; if the two differed, centred and right-aligned text would be
    // misplaced.
    if (code <= 32 && !HasGlyph(code)) {
      penX += static_cast<float>(spaceAdvance) * scaleX;
      continue;
    }
    // A code outside the table gets empty metrics: it is drawn with no width and does not move the
    // pen.
    static const Metrics kNone{};
    static const Position kNowhere{};
    const Metrics& m = MetricsOf(code) ? *MetricsOf(code) : kNone;
    const Position& p = PositionOf(code) ? *PositionOf(code) : kNowhere;
    if (m.width == 0 && m.left == 0 && m.right == 0) dbgPrint(2, "Glyph was not found for code %d\n", code);
    // The left bearing shifts the glyph but not its source rectangle. For band 1, line height 20
    // and glyph y 0, the source starts at picture row 20.
    grDrawSpriteRect(block, penX + m.left * scaleX, static_cast<float>(penY), static_cast<float>(m.width) * scaleX,
                     static_cast<float>(rowHeight), this, static_cast<float>(p.x),
                     static_cast<float>(band * lineHeight + p.y), static_cast<float>(m.width),
                     static_cast<float>(lineHeight), colour, 0.0f);
    penX += (static_cast<float>(m.width) + m.left + m.right) * scaleX;
  }
}

// ---- the wrapper

cWrappedFontFH::cWrappedFontFH(cFontFH* f) : font(f) { refCount = 1; }

void cWrappedFontFH::OnLastRelease() {
  // The manager may already be gone; if it exists, it has to drop its entry before the wrapper is
  // deleted.
  if (cFontManager::Exists()) cFontManager::Instance()->Forget(this);
  grReleaseSprite(font);
  delete this;
}

// This and the other symbol getters load the font first, because the tables are empty until then.
// A code outside the table reads as 0.
float cWrappedFontFH::GetSymbolLeft(int code) {
  font->EnsureLoaded();
  const cFontFH::Metrics* m = font->MetricsOf(code);
  return m ? m->left : 0.0f;
}
int cWrappedFontFH::GetSymbolWidth(int code) {
  font->EnsureLoaded();
  const cFontFH::Metrics* m = font->MetricsOf(code);
  return m ? m->width : 0;
}
float cWrappedFontFH::GetSymbolRight(int code) {
  font->EnsureLoaded();
  const cFontFH::Metrics* m = font->MetricsOf(code);
  return m ? m->right : 0.0f;
}
int cWrappedFontFH::GetSymbolX(int code) {
  font->EnsureLoaded();
  const cFontFH::Position* p = font->PositionOf(code);
  return p ? p->x : 0;
}
int cWrappedFontFH::GetSymbolY(int code) {
  font->EnsureLoaded();
  const cFontFH::Position* p = font->PositionOf(code);
  return p ? p->y : 0;
}
// The setters do not load the font: a code that is not in the table is silently ignored. A change
// reaches everyone who uses this font, but only the one code: setting 192 leaves its copy at 1040
// as it was.
void cWrappedFontFH::SetSymbolLeft(int code, float value) {
  if (auto* m = const_cast<cFontFH::Metrics*>(font->MetricsOf(code))) m->left = value;
}
void cWrappedFontFH::SetSymbolWidth(int code, int value) {
  if (auto* m = const_cast<cFontFH::Metrics*>(font->MetricsOf(code))) m->width = static_cast<int16_t>(value);
}
void cWrappedFontFH::SetSymbolRight(int code, float value) {
  if (auto* m = const_cast<cFontFH::Metrics*>(font->MetricsOf(code))) m->right = value;
}
void cWrappedFontFH::SetSymbolX(int code, int value) {
  if (auto* p = const_cast<cFontFH::Position*>(font->PositionOf(code))) p->x = static_cast<int16_t>(value);
}
void cWrappedFontFH::SetSymbolY(int code, int value) {
  if (auto* p = const_cast<cFontFH::Position*>(font->PositionOf(code))) p->y = static_cast<int16_t>(value);
}

int16_t cWrappedFontFH::GetLineSpacing() {
  font->EnsureLoaded();
  // Both a missing spacing (-1) and a spacing of 0 fall back to the line height.
  return static_cast<int16_t>(font->lineSpacing > 0 ? font->lineSpacing : font->lineHeight);
}

float cWrappedFontFH::GetTextWidth(std::string_view utf8, int count) {
  const std::u16string wide = wideFromUtf8(utf8);
  // The count applies to the converted 16-bit units, not to the UTF-8 bytes: a Cyrillic letter of
  // two bytes counts as one.
  return font->TextWidth(wide.c_str(), count);
}

float cWrappedFontFH::GetTextWidthW(const char16_t* text, int count) { return font->TextWidth(text, count); }

void cWrappedFontFH::DrawText(const GrStateBlock& block, int x, int y, float scaleX, float scaleY,
                              const char16_t* text, uint32_t colour, int state, int horizontalAlignment,
                              int verticalAlignment) {
  font->Draw(block, x, y, scaleX, scaleY, text, colour, state, horizontalAlignment, verticalAlignment);
}
