/*
 * Finds localized texts by key and draws text in rotated boxes, on one line or wrapped. A
 * container holds each text in two lists: one in order of adding, whose index is the item number
 * handed out, and one sorted for binary search. FindText loads a text on its first request, and
 * GetText turns the item number into characters. For drawing, DrawTextBox shrinks a single line
 * itself or asks WrapText for lines and a scale; WrapText tries WrapTextBalanced first and uses a
 * layout based on the box's shape when that does not fit.
 */
#include "presentation/comic_text.h"

#include <algorithm>
#include <cmath>

#include "engine/app/ini.h"
#include "engine/graphics/graph_font.h"
#include "engine/graphics/render_batch.h"
#include "runtime/geometry.h"
#include "runtime/globals.h"

namespace {

constexpr std::string_view kComics = "Comics";

// The first container constructed becomes g_current. g_global is set only when Current has to make
// one itself, and is the one DestroyGlobal deletes.
CGlobalTextContainer* g_current = nullptr;
CGlobalTextContainer* g_global = nullptr;

// Orders texts by key, then section, byte by byte as unsigned values (a common prefix puts the
// shorter first): negative when the text sorts before (key, section).
int Compare(const CGlobalText& text, std::string_view key, std::string_view section) {
  if (const int c = std::string_view(text.key).compare(key)) return c;
  return std::string_view(text.section).compare(section);
}

// Words cut at spaces: each keeps the space that ends it, the last what is left.
std::vector<std::u16string_view> Words(std::u16string_view text) {
  // The pieces are views into the given text, which must outlive them. "to  be" with two spaces
  // gives "to ", " " and "be"; joined in order they give the text back unchanged.
  std::vector<std::u16string_view> words;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u' ') {
      words.push_back(text.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < text.size()) words.push_back(text.substr(start));
  return words;
}

// Fills `count` lines from the words: every line but the last takes words while they stay within
// `target` at scale s, and one more that still fits by more than half; the last takes the rest.
// Lines without words are not made.
std::vector<std::u16string> FillLines(CGraphFont* font, const std::vector<std::u16string_view>& words, double count,
                                      float target, float s) {
  std::vector<std::u16string> lines;
  size_t next = 0;
  for (double line = 1; line < count && next < words.size(); ++line) {
    std::u16string text;
    float run = 0.0f;
    while (next < words.size()) {
      const float w = TextWidth(font, words[next]) * s;
      const bool whole = run + w <= target;
      // With target 100 and run 80, a word of width 30 does not fit, but the 20 left exceed half
      // of it, so it is taken and the line reaches 110. A word of width 50 waits for the next
      // line. Either way the line ends here, and ShrinkToWidth later deals with the excess.
      if (whole || target - run > w * 0.5f) {
        text += words[next++];
        run += w;
      }
      if (!whole) break;
    }
    // A word at least twice as wide as the target is refused even by an empty line. Such a pass
    // adds nothing, and the word moves on until the last line takes it with all that follows.
    if (!text.empty()) lines.push_back(std::move(text));
  }
  std::u16string rest;
  for (; next < words.size(); ++next) rest += words[next];
  if (!rest.empty()) lines.push_back(std::move(rest));
  return lines;
}

// Lowers the scale until every line fits the width.
float ShrinkToWidth(CGraphFont* font, const std::vector<std::u16string>& lines, float width, float s) {
  // At width 200, a line measuring 250 lowers scale 1 to 0.8. The scale only falls, so lines
  // checked earlier still fit.
  for (const std::u16string& line : lines) {
    const float w = TextWidth(font, line);
    if (w * s > width) s = s * width / (w * s);
  }
  return s;
}

// How many of n characters a reveal shows.
size_t Revealed(float reveal, size_t n) {
  const float shown = reveal * static_cast<float>(n);
  if (!(shown > 0.0f)) return 0;  // NaN too
  // The full count is returned before the cast, so a large reveal is never converted out of range.
  // Fractions round down: 0.5 of 9 characters shows 4.
  return shown >= static_cast<float>(n) ? n : static_cast<size_t>(shown);
}

}  // namespace

// ---- texts

void CGlobalText::Load(std::string_view fileName) {
  // Reset first, so a failed reload leaves no old text behind. An empty value in the file is
  // treated like a missing key, and the section "NULL" is looked up as an empty name.
  text.reset();
  const std::string_view useSection = section == "NULL" ? std::string_view() : std::string_view(section);
  std::u16string value = iniGetLocalizedText(fileName, useSection, key, u"");
  if (!value.empty()) text = std::move(value);
}

CGlobalTextContainer::CGlobalTextContainer() {
  if (!g_current) g_current = this;
}

CGlobalTextContainer::~CGlobalTextContainer() {
  // Both lists hold the same pointers, so the texts are deleted through one and the other is only
  // emptied; deleting through both would free each text twice.
  texts.DeleteAll();
  sorted.Clear();
  if (g_current == this) g_current = nullptr;
}

CGlobalTextContainer* CGlobalTextContainer::Current() {
  if (!g_current) {
    // The static makes the registration happen once, even if the global container is destroyed and
    // made again.
    static const bool exitStep = (RegisterExitStep("comic_texts", &CGlobalTextContainer::DestroyGlobal), true);
    (void)exitStep;
    // The new container's constructor puts it in g_current, which is why that is returned below.
    if (!g_global) g_global = new CGlobalTextContainer;
  }
  return g_current;
}

void CGlobalTextContainer::DestroyGlobal() {
  delete g_global;
  g_global = nullptr;
}

// Returns -1 only for an empty key. A key not seen before is added even if the file has no text
// for it, so later calls find the entry and do not read the file again.
int32_t CGlobalTextContainer::FindText(std::string_view key) {
  if (key.empty()) return -1;
  const auto place = std::lower_bound(sorted.begin(), sorted.end(), key, [](const CGlobalText* t, std::string_view k) {
    return Compare(*t, k, kComics) < 0;
  });
  if (place != sorted.end() && Compare(**place, key, kComics) == 0) return (*place)->item;
  return AddText(key);
}

int32_t CGlobalTextContainer::AddText(std::string_view key) {
  auto* text = new CGlobalText(key, kComics);
  text->Load(fileName);
  // The item number is the index the text gets from the Push below, so it must be taken before it.
  // Inserting into the sorted list never changes item numbers.
  text->item = texts.Count();
  // Must use the same order as the search in FindText; a text inserted elsewhere would not be
  // found and would be added again.
  const auto place = std::lower_bound(sorted.begin(), sorted.end(), text, [](const CGlobalText* a, const CGlobalText* b) {
    return Compare(*a, b->key, b->section) < 0;
  });
  sorted.InsertAt(static_cast<int32_t>(place - sorted.begin()), text);
  texts.Push(text);
  return text->item;
}

const char16_t* CGlobalTextContainer::GetText(int32_t item) const {
  return item >= 0 && item < texts.Count() ? texts[item]->Text() : nullptr;
}

// ---- measuring and lines

float TextWidth(CGraphFont* font, std::u16string_view text) {
  // Measured at scale 1, so callers multiply by their own scale. Without a font the width is 0,
  // which the wrapping code treats as nothing to measure.
  if (!font) return 0.0f;
  const std::u16string copy(text);  // the fonts read up to a NUL
  return static_cast<float>(grGetTextWidth(font, copy.c_str(), 0x0FFFFFFF));
}

float TextLineSpacing(CGraphFont* font) { return font ? static_cast<float>(grGetLineSpacing(font)) : 0.0f; }

void DrawTextLine(const GrStateBlock& block, CGraphFont* font, float x, float y, float scale,
                  std::u16string_view text, uint32_t colour, int32_t horizontalAlignment) {
  if (!font || text.empty()) return;
  const std::u16string copy(text);
  // A box from a file may be wider than any screen: its places are held to the integer range.
  grDrawText(block, font, SaturateToInt32(x), SaturateToInt32(y), scale, scale, copy.c_str(), colour, 0,
             horizontalAlignment, -1);
}

WrappedText WrapTextBalanced(CGraphFont* font, std::u16string_view text, float width, float height, float scale) {
  WrappedText out;
  out.scale = scale;
  if (text.empty() || width <= 0.00001f || height <= 0.00001f) return out;
  const std::vector<std::u16string_view> words = Words(text);
  const float total = TextWidth(font, text), spacing = TextLineSpacing(font);
  if (total <= 0.0f || spacing <= 0.0f) {  // nothing to measure: one line as it is
    out.lines.emplace_back(text);
    out.fits = true;
    return out;
  }
  // Lines that fit the height, and lines wanted at 80 % fill.
  const double fitting = std::floor(static_cast<double>(height) / spacing);
  // With total 1000, width 300, height 100 and spacing 20, five lines fit the height and ceil(1000
  // / 240) = 5 are wanted.
  double count = std::ceil(static_cast<double>(total) / (0.8 * width));
  out.fits = true;
  // Unless at least one spare line remains, the 80 % margin is given up. In the example 5 - 1 < 5,
  // so the count becomes ceil(1000 / 300) = 4, which fits the height.
  if (fitting - 1 < count) {
    count = std::ceil(static_cast<double>(total) / width);
    if (fitting < count) out.fits = false;
  }
  count = std::max(count, 1.0);
  // The largest scale at which the count fills neither height nor width, capped at the given one.
  // The example allows 1.25 by height and 1.2 by width, so a given scale of 1 stays and the target
  // line is 250 wide.
  float s = std::min({static_cast<float>(height / (count * spacing)), static_cast<float>(count * width / total), scale});
  const float target = std::min(total, static_cast<float>(total / count)) * s;
  out.lines = FillLines(font, words, count, target, s);
  out.scale = ShrinkToWidth(font, out.lines, width, s);
  // Shrinking below 1 counts as not fitting. A given scale under 1 therefore sends WrapText on to
  // its second layout.
  out.fits = out.fits && out.scale >= 1.0f;
  return out;
}

WrappedText WrapText(CGraphFont* font, std::u16string_view text, float width, float height, float scale,
                     float lineFactor) {
  WrappedText out;
  out.scale = scale;
  if (text.empty() || !(width > 0.0f) || !(height > 0.0f)) return out;
  // Paragraphs broken at "<>", each wrapped for itself; the given scale stands.
  if (text.find(u"<>") != std::u16string_view::npos) {
    size_t start = 0;
    // In "ab<><>cd" the pieces are "ab", an empty one and "cd"; the empty one adds no line. At the
    // end of the text, start moves past its size and the loop stops.
    while (start <= text.size()) {
      size_t end = text.find(u"<>", start);
      if (end == std::u16string_view::npos) end = text.size();
      if (end > start) {
        WrappedText paragraph = WrapTextBalanced(font, text.substr(start, end - start), width, height, scale);
        for (std::u16string& line : paragraph.lines) out.lines.push_back(std::move(line));
      }
      start = end + 2;
    }
    out.fits = true;
    return out;
  }
  out = WrapTextBalanced(font, text, width, height, scale);
  if (out.fits) return out;
  // It does not fit at the given scale: as many lines as the box's shape asks for, shrunk.
  const std::vector<std::u16string_view> words = Words(text);
  const float total = TextWidth(font, text), spacing = TextLineSpacing(font);
  if (total <= 0.0f || spacing <= 0.0f) return out;
  // Solves for the line count at which height and width limit the scale equally. Total 1200,
  // factor 1, height 60, spacing 20 and width 100 give sqrt(36) = 6 lines, and both limits then
  // give scale 0.5. A larger lineFactor asks for more lines.
  const double shape = std::sqrt(static_cast<double>(total) * lineFactor * height / (static_cast<double>(spacing) * width));
  // Capped at the number of words, since a line needs at least one. A shape that is not a number
  // fails the comparison and gives one line.
  const double count = shape >= 1.0 ? std::min(std::trunc(shape), static_cast<double>(words.size())) : 1.0;
  const float s = std::min({static_cast<float>(height / (count * spacing)), static_cast<float>(count * width / total), scale});
  const float target = std::min(total, static_cast<float>(total / count)) * s;
  out.lines = FillLines(font, words, count, target, s);
  out.scale = ShrinkToWidth(font, out.lines, width, s);
  out.fits = false;
  return out;
}

// ---- the box

void DrawTextBox(CGraphFont* font, const char16_t* text, float centreX, float centreY, float width, float height,
                 float scale, uint32_t colour, const GrStateBlock& block, int32_t horizontalAlignment,
                 int32_t verticalAlignment, int32_t wrap, float rotation, float reveal, float lineFactor) {
  if (!font || !text || !(width > 0.0f) || !(height > 0.0f)) return;
  const std::u16string_view all(text);
  // Text coordinates are relative to the box centre, turned with the node.
  const float c = std::cos(rotation), s = std::sin(rotation);
  const float place[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, centreX, centreY, 0, 1};
  // Nothing between here and grPopMatrix may return, or the box's matrix would stay in force for
  // later drawing.
  grPushMatrix();
  grMultMatrix(place);

  // The anchor is the left edge, right edge or centre: -100, 100 or 0 for a width of 200. The same
  // alignment goes to the draw call, so the two must agree.
  const float x0 = horizontalAlignment < 0 ? -0.5f * width : horizontalAlignment > 0 ? 0.5f * width : 0.0f;
  const float spacing = TextLineSpacing(font);
  if (!wrap) {
    float size = scale;
    const float textWidth = TextWidth(font, all);
    // Width is fitted first, then height; both steps can only shrink, so a small text is not
    // enlarged to fill the box.
    if (textWidth * size > width) size = size * width / (textWidth * size);
    float lineHeight = size * spacing;
    if (lineHeight > height) {
      size = size * height / lineHeight;
      lineHeight = height;
    }
    const float y0 = verticalAlignment < 0   ? -0.5f * height
                     : verticalAlignment > 0 ? 0.5f * height - lineHeight
                                             : -0.5f * lineHeight;
    // Size and height were worked out from the whole text, so they do not change while more of it
    // is revealed.
    const size_t shown = reveal < 1.0f ? Revealed(reveal, all.size()) : all.size();
    DrawTextLine(block, font, x0, y0, size, all.substr(0, shown), colour, horizontalAlignment);
  } else {
    const WrappedText wrapped = WrapText(font, all, width, height, scale, lineFactor);
    const float lineHeight = wrapped.scale * spacing;
    const float lines = static_cast<float>(wrapped.lines.size());
    float y = verticalAlignment < 0   ? -0.5f * height
              : verticalAlignment > 0 ? 0.5f * height - lineHeight * lines
                                      : -0.5f * lineHeight * lines;
    size_t total = 0;
    for (const std::u16string& line : wrapped.lines) total += line.size();
    // The reveal counts characters across all lines. For lines of 10 and 6 at 0.75, 12 are shown:
    // the whole first line and 2 of the second.
    size_t left = reveal < 1.0f ? Revealed(reveal, total) : total;
    for (const std::u16string& line : wrapped.lines) {
      if (left == 0) break;
      const size_t n = std::min(left, line.size());
      DrawTextLine(block, font, x0, y, wrapped.scale, std::u16string_view(line).substr(0, n), colour,
                   horizontalAlignment);
      left -= n;
      y += lineHeight;
    }
  }
  grPopMatrix();
}
