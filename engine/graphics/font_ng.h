#pragma once
// The "fxml" font: an XML file of page pictures and glyph rectangles.
//
//   <font name="comic" number="1" biggest="1103" lineSpacing="24" spacing="2" states="true">
//     <textures> <page name="comic_0.png" width="256" height="256"/> ... </textures>
//     <symbols> <s code="65" tex="0" x="10" y="0" left="1" width="12" right="0" height="24" yOffset="0"/> ...
//     </symbols>
//   </font>
// Page names are relative to the font file's folder. A glyph is drawn `right` pixels after the pen
// and advances the pen by left + width + right, less half the font's spacing. Missing attributes
// read as 0 (text as empty). Codes above "biggest" are ignored, and so are codes beyond 65,535 (no
// text character reaches them); a glyph on a page the font does not list, or whose picture cannot
// be loaded, is measured but not drawn.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/graph_font.h"

class CBaseSprite;

class cFontNG final : public CGraphFont {
 public:
  struct Glyph {
    int32_t width = 0, height = 0, left = 0, right = 0, x = 0, y = 0, tex = 0, yOffset = 0;
  };
  struct Page {
    std::string name;
    int32_t width = 0, height = 0;
    // Borrowed from the sprite library (no reference of their own).
    CBaseSprite* normal = nullptr;
    CBaseSprite* selected = nullptr;
    CBaseSprite* disabled = nullptr;
    CBaseSprite* pressed = nullptr;
    // Set once its picture (or one of its state pictures) could not be loaded: logged once, not
    // asked for again; its glyphs are measured but not drawn (in that state).
    bool missing = false;
    bool statesMissing = false;
  };

  // The font of a path (the name it was loaded under); quality -1 means the default.
  cFontNG(std::string_view path, int quality);

  // Reads the file (the path with the extension "fxml") and page 0's picture. A missing file or
  // one without a "font" element shows an error box; the font stays unloaded.
  bool Load();
  // Reads the font from the file's text (`fileName` names it in log lines); false, with a log
  // line, when the XML is broken or has no "font" element.
  bool Parse(std::string_view xml, std::string_view fileName);
  // The picture of a page, and its three state pictures. A picture that cannot be loaded is named
  // in one log line and the page remembers it: it is not asked for again.
  void LoadTexture(int page);
  void LoadStateTextures(int page);

  void OnLastRelease() override;
  float GetSymbolLeft(int code) override;
  int GetSymbolWidth(int code) override;
  float GetSymbolRight(int code) override;
  int GetSymbolX(int code) override;
  int GetSymbolY(int code) override;
  void SetSymbolLeft(int code, float value) override;
  void SetSymbolWidth(int code, int value) override;
  void SetSymbolRight(int code, float value) override;
  void SetSymbolX(int code, int value) override;
  void SetSymbolY(int code, int value) override;
  int16_t GetLineSpacing() override { return lineSpacing; }
  int16_t GetSpacing() override { return static_cast<int16_t>(spacing); }
  float GetTextWidth(std::string_view utf8, int count) override;
  float GetTextWidthW(const char16_t* text, int count) override;
  bool IsNativeFont() override { return true; }
  void DrawText(const GrStateBlock& block, int x, int y, float scaleX, float scaleY, const char16_t* text,
                uint32_t colour, int state, int horizontalAlignment, int verticalAlignment) override;

  // The glyph of a code; null beyond the table.
  const Glyph* GlyphOf(int code) const;

  std::string name;
  int32_t number = 0;
  int32_t biggest = 0;
  int16_t lineSpacing = 0;
  std::vector<Glyph> glyphs;  // codes 0 .. biggest
  std::vector<Page> pages;
  std::string path;
  int32_t pageCount = 0;
  bool states = false;
  int32_t quality = -1;
  int32_t spacing = 0;
  bool loaded = false;

 private:
  Glyph* MutableGlyph(int code);
  std::string Folder() const;
};

// The largest fxml file read.
inline constexpr size_t kFontFileMaxBytes = 16u << 20;
