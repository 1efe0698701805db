#pragma once
// fontbaker: renders a TrueType font (stb_truetype) into the game's bitmap-font files: a ".font"
// metric document (XML text) and its page, a ".png" beside it.
//
// Every glyph takes a cell of the full line height (so all glyphs share one baseline) and as wide
// as its ink plus a one-pixel margin on each side; cells are packed in rows on one power-of-two
// page of at most 512 x 512 pixels (a page the device holds in one texture), white with the
// coverage in alpha. The space has no cell (its texture left is -1: it draws nothing). Glyph
// metrics follow the game's layout: a glyph is drawn OffsetLeft pixels left of the pen and the
// pen advances by Width - OffsetRight, which is the font's rounded advance.
//
// The sample data's fonts are listed in sample/fonts.txt, one per line:
//   <data name of the .font>  <TrueType file>  <pixel size>  <glyph sets>
// A name ending in ".fxml" or ".fh" bakes one of the engine's own fonts instead (engine_fonts.h);
// a fifth field "states" gives an fxml font its button-state pictures.
// where the file is looked up in the DejaVu folder (or taken as it stands when it is a path) and
// the sets are a comma-separated choice of "ascii" (32-126), "latin1" (160-255) and "cyrillic"
// (0x401, 0x410-0x44F, 0x451). '#' starts a comment.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fontbaker {

namespace fs = std::filesystem;

inline constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr int kMaxPageSize = 512;
inline constexpr size_t kMaxFontBytes = 64u << 20;  // a large CJK collection is 30 MB

struct Glyph {
  int32_t code = 0;
  int32_t offsetLeft = 0, offsetRight = 0, width = 0, height = 0;
  int32_t x = -1, y = 0;  // its cell on the page; x -1: no cell
};

struct BakedFont {
  int32_t pageWidth = 0, pageHeight = 0;
  int32_t lineHeight = 0, baseline = 0;  // the cell height, and the baseline's row in a cell
  std::vector<uint8_t> rgba;             // the page, rows top-down
  std::vector<Glyph> glyphs;             // ascending codes
};

// The codes of a comma-separated list of glyph sets; empty (and `error` set) for an unknown set.
std::vector<int32_t> GlyphSet(const std::string& sets, std::string* error);

// Checks a TrueType file before stb_truetype reads it: the header (of the first font of a
// collection), the table directory, every table lying inside the file, the tables the font set-up
// needs ('glyf' outlines: CFF fonts are refused) and the fields it reads at fixed places in them.
// False with `error` set for a truncated or broken file; else the first font's start.
bool CheckTrueType(const std::vector<uint8_t>& ttf, int* fontStart, std::string* error);

// Renders the codes the font has (the space always) at `pixelSize` pixels per em. False, with
// `error` set, when the font cannot be read or the glyphs do not fit one page.
bool Bake(const std::vector<uint8_t>& ttf, float pixelSize, const std::vector<int32_t>& codes, BakedFont* out,
          std::string* error);

// The ".font" document of a baked font.
std::string FontDocument(const BakedFont& font);
// Writes `fontPath` and the page (the same name with ".png"); false on failure.
bool WriteFont(const BakedFont& font, const fs::path& fontPath, std::string* error);

// Bakes one font file from a TrueType file, of the kind the name's extension says (".fxml", with
// the button-state pictures when `states`; ".fh"; else ".font"): false (and `error`) on failure.
bool BakeFile(const fs::path& ttfPath, float pixelSize, const std::string& sets, const fs::path& fontPath,
              std::string* error, bool states = false);

// The sample-data step: bakes every font listed in sampleDir/fonts.txt into outDir.
bool BuildStep(const fs::path& sampleDir, const fs::path& outDir);

}  // namespace fontbaker
