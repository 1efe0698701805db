#pragma once
// Comic texts: the localised captions of the keyframe animations' text nodes, and their layout in
// a node's box.
//
// A text node names its text by key; the key is resolved once, when the animation loads, into an
// item number of the current text container, whose texts come from the section [Comics] of
// "data\translation.ini" (a value beginning with '#' is a key of the localisation table). Texts
// load on the first use of their key and stay for the life of the program.
//
// A text is drawn in a box around a centre, rotated with the node: without wrapping on one line,
// shrunk to fit the box; with wrapping in balanced lines (a "<>" in the text breaks it into
// paragraphs), shrunk when the box is too small. A reveal below 1 shows only that part of the
// characters, in reading order. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/keyframe_list.h"

class CGraphFont;
struct GrStateBlock;

class CGlobalText {
 public:
  explicit CGlobalText(std::string_view key, std::string_view section = "Comics") : key(key), section(section) {}
  virtual ~CGlobalText() = default;

  // Reads the text of (section, key) from the file (no section for the section "NULL"); an empty
  // or missing value leaves no text.
  void Load(std::string_view fileName);
  // The text, or null when it has none.
  const char16_t* Text() const { return text ? text->c_str() : nullptr; }

  std::string key;
  std::string section;
  std::optional<std::u16string> text;
  int32_t item = -1;  // its number in the container
};

class CGlobalTextContainer {
 public:
  // Becomes the current container when there is none.
  CGlobalTextContainer();
  // Deletes the texts; stops being the current container.
  virtual ~CGlobalTextContainer();
  CGlobalTextContainer(const CGlobalTextContainer&) = delete;
  CGlobalTextContainer& operator=(const CGlobalTextContainer&) = delete;

  // The current container; the program's own is made on first use when there is none.
  static CGlobalTextContainer* Current();
  // Destroys the program's own container (the exit step; tests start again with it).
  static void DestroyGlobal();

  // The item number of the key's text in the section "Comics", loading it when the key is new;
  // -1 for an empty key.
  int32_t FindText(std::string_view key);
  // Makes, loads and indexes the text of a new key; its item number.
  int32_t AddText(std::string_view key);
  // The text of an item; null outside the list or for a text that was empty or missing.
  const char16_t* GetText(int32_t item) const;
  int32_t Count() const { return texts.Count(); }

  PtrList<CGlobalText> texts{200};   // by item number
  PtrList<CGlobalText> sorted{200};  // by key, then section
  std::string fileName = "data\\translation.ini";
};

// The width of a text (0 without a font), and the line spacing of a font (0 without one).
float TextWidth(CGraphFont* font, std::u16string_view text);
float TextLineSpacing(CGraphFont* font);
// One line with y as its top, aligned on x by the horizontal alignment (below 0 starting there, 0
// centred, above 0 ending there). Nothing without font or text.
void DrawTextLine(const GrStateBlock& block, CGraphFont* font, float x, float y, float scale,
                  std::u16string_view text, uint32_t colour, int32_t horizontalAlignment);

// Lines of a wrapped text and the scale to draw them at.
struct WrappedText {
  std::vector<std::u16string> lines;
  float scale = 1.0f;
  bool fits = false;  // the text fits the box at the given scale
};
// Balanced lines for a box of W x H at scale s0: as many lines as make them about 80 % full, fewer
// when the box is not high enough, the scale lowered until they fit. Empty for an empty text or a
// box without width or height.
WrappedText WrapTextBalanced(CGraphFont* font, std::u16string_view text, float width, float height, float scale);
// The lines of a text: paragraphs broken at "<>" (at the given scale), else balanced lines, else
// as many lines as the box's shape asks (line factor F), shrunk to fit.
WrappedText WrapText(CGraphFont* font, std::u16string_view text, float width, float height, float scale,
                     float lineFactor);

// Draws a text in a box of width x height around (centreX, centreY), rotated by `rotation`
// (radians) about the centre. Alignments: below 0 left/top, 0 centre, above 0 right/bottom. Nothing
// without font or text, or for a box of no width or height.
void DrawTextBox(CGraphFont* font, const char16_t* text, float centreX, float centreY, float width, float height,
                 float scale, uint32_t colour, const GrStateBlock& block, int32_t horizontalAlignment,
                 int32_t verticalAlignment, int32_t wrap, float rotation, float reveal, float lineFactor);
