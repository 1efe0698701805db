#pragma once
// Engine fonts: one interface, CGraphFont, over two kinds of font, shared by name.
//
// An "fxml" font (cFontNG, font_ng.cpp) is an XML file that lists page pictures and, per
// character code, a glyph rectangle on a page with its bearings; it may carry pictures for the
// button states beside each page ("<page>_selected.png", "_disabled.png", "_pressed.png"). An
// "fh" font (cFontFH, font_fh.cpp) is a sprite whose picture holds the glyphs in one or more state
// bands, with a text metrics file ("<picture>.fh") beside it; cWrappedFontFH presents it as a
// CGraphFont. Codes 192-255 of an fh font also serve U+0410-U+044F and code 168 U+0401.
//
// The font manager shares fonts by key (letter case and slash direction do not matter) without
// holding references of its own; a font leaves it when its last reference goes. grLoadFont asks the
// resource manager for the key's font properties (quality, localized) and the file manager for the
// font's file, "fxml" before "fh". The soft hyphen (U+00AD) is neither measured nor drawn.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/graphics/managed_resource.h"
#include "runtime/singleton.h"

struct GrStateBlock;

// Every getter answers 0 for a code beyond the font's table; setters ignore such codes.
class CGraphFont : public gRefCounter {
 public:
  virtual float GetSymbolLeft(int code) = 0;
  virtual int GetSymbolWidth(int code) = 0;
  virtual float GetSymbolRight(int code) = 0;
  virtual int GetSymbolX(int code) = 0;
  virtual int GetSymbolY(int code) = 0;
  virtual void SetSymbolLeft(int code, float value) = 0;
  virtual void SetSymbolWidth(int code, int value) = 0;
  virtual void SetSymbolRight(int code, float value) = 0;
  virtual void SetSymbolX(int code, int value) = 0;
  virtual void SetSymbolY(int code, int value) = 0;
  virtual int16_t GetLineSpacing() = 0;
  virtual int16_t GetSpacing() = 0;
  // The width of the first `count` characters (up to a NUL) of a UTF-8 text.
  virtual float GetTextWidth(std::string_view utf8, int count) = 0;
  // The same for a UTF-16 text.
  virtual float GetTextWidthW(const char16_t* text, int count) = 0;
  virtual bool IsNativeFont() = 0;
  // The glyph drawer of the font's kind (grDrawText has checked font, text and scale).
  virtual void DrawText(const GrStateBlock& block, int x, int y, float scaleX, float scaleY, const char16_t* text,
                        uint32_t colour, int state, int horizontalAlignment, int verticalAlignment) = 0;
};

class cFontManager : public cSingleton<cFontManager> {
 public:
  ~cFontManager() override;
  // The fxml font under the key, with one more reference; else a new one loaded from the path
  // (quality -1: the default sprite quality) and stored under the key; null when it cannot load.
  CGraphFont* LoadFont(std::string_view key, std::string_view path, int quality);
  // One reference less (the last one removes the font and destroys it).
  void ReleaseFont(CGraphFont* font);
  // Erases the entry that holds the font.
  void Forget(CGraphFont* font);
  CGraphFont* FindFont(std::string_view key);
  // Sets the entry of the key, replacing any.
  void AddFont(std::string_view key, CGraphFont* font);
  size_t Count() const { return fonts_.size(); }

 private:
  std::unordered_map<std::string, CGraphFont*> fonts_;
};

template <>
cFontManager* cSingleton<cFontManager>::Create();

// The font of a name (an fxml or fh file found through the file manager), shared under the key
// (the name when empty), with one reference for the caller; null when it cannot be loaded.
CGraphFont* grLoadFont(std::string_view name, std::string_view alphaFileName = {}, std::string_view key = {});
void grReleaseFont(CGraphFont* font);
// The font under a key, without adding a reference.
CGraphFont* grFindFont(std::string_view key);
CGraphFont* grAddFontRef(CGraphFont* font);
// The width of the first `maxCount` characters, cut toward zero; 0 without a font.
int grGetTextWidth(CGraphFont* font, const char16_t* text, int maxCount);
int grGetLineSpacing(CGraphFont* font);
// Draws a text. State: 0 disabled, 1 normal, 2 selected, 3 pressed (button pictures). Horizontal
// alignment: 0 centred on x, above 0 ending at x, below 0 starting at x; vertical: 0 centred on y,
// above 0 bottom at y, below 0 top at y. The colour (ARGB) goes to every vertex; the block to every
// glyph's draw.
void grDrawText(const GrStateBlock& block, CGraphFont* font, int x, int y, float scaleX, float scaleY,
                const char16_t* text, uint32_t colour, int state, int horizontalAlignment, int verticalAlignment);

// The soft hyphen, which fonts skip.
inline constexpr char16_t kSoftHyphen = 0xAD;
