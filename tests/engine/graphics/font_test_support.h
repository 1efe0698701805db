#pragma once
// Small engine fonts for tests, written in code: glyphs are solid blocks of one colour each, so a
// drawn text can be recognised pixel by pixel.
//
// The fxml font "<name>.fxml" has one 64 x 16 page "<name>_0.png": 'A' red, 'B' green, 'C' blue,
// each an 8 x 16 block at x 0, 8 and 16 (left 1, right 2: advance 11), and the space (width 4, no
// ink, at x 24). With states, "<name>_0_selected.png", "_disabled.png" and "_pressed.png" hold the
// same glyphs in yellow, grey and white.
//
// The fh font "<name>.fh" with its picture "<name>.png" (48 wide, `bands` bands of 8 rows): 'A'
// at x 0, 'B' at x 8 and code 200 at x 16, each 6 wide (left 1, right 1: advance 8), of the colours
// in kFhBandColours for each band. Its line height is 8; the space has no glyph (advance 4).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/graph_font.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/gr_test_support.h"
#include "tools/imagegen/imagegen.h"

namespace font_test {

inline constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;
inline constexpr uint32_t kYellow = 0xFFFFFF00u, kGrey = 0xFF808080u, kWhite = 0xFFFFFFFFu;
// The colours of the three fh glyphs in each band (ARGB).
inline constexpr uint32_t kFhBandColours[4][3] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu},
                                                  {0xFF800000u, 0xFF008000u, 0xFF000080u},
                                                  {0xFFFF8000u, 0xFF80FF00u, 0xFF0080FFu},
                                                  {0xFFFFFF80u, 0xFF80FFFFu, 0xFFFF80FFu}};

inline uint32_t Rgba(uint32_t argb) { return argb << 8 | argb >> 24; }

inline bool WriteText(const std::filesystem::path& path, const std::string& text) {
  return imagegen::WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

struct FxmlOptions {
  int spacing = 0;
  int lineSpacing = 16;
  bool states = false;
  std::string extraSymbols;  // more <s .../> elements
};

inline std::string FxmlText(const std::string& name, const FxmlOptions& o) {
  std::string s = "<?xml version=\"1.0\"?>\n<font name=\"" + name + "\" number=\"1\" biggest=\"255\" lineSpacing=\"" +
                  std::to_string(o.lineSpacing) + "\" spacing=\"" + std::to_string(o.spacing) + "\" states=\"" +
                  (o.states ? "true" : "false") + "\">\n<textures><page name=\"" + name +
                  "_0.png\" width=\"64\" height=\"16\"/></textures>\n<symbols>\n";
  for (int i = 0; i < 3; ++i) {
    s += "<s code=\"" + std::to_string('A' + i) + "\" tex=\"0\" x=\"" + std::to_string(8 * i) +
         "\" y=\"0\" left=\"1\" width=\"8\" right=\"2\" height=\"16\" yOffset=\"0\"/>\n";
  }
  s += "<s code=\"32\" tex=\"0\" x=\"24\" y=\"0\" left=\"0\" width=\"4\" right=\"0\" height=\"16\" yOffset=\"0\"/>\n";
  s += o.extraSymbols + "</symbols>\n</font>\n";
  return s;
}

inline imagegen::Picture Blocks(int width, int height, int blockWidth, const uint32_t* colours, int count) {
  imagegen::Picture p(width, height);
  for (int i = 0; i < count; ++i) {
    for (int y = 0; y < height; ++y) {
      for (int x = i * 8; x < i * 8 + blockWidth; ++x) p.Set(x, y, Rgba(colours[i]));
    }
  }
  return p;
}

// Writes the fxml font into `folder` (made when missing); false when a file cannot be written.
inline bool WriteFxmlFont(const std::filesystem::path& folder, const std::string& name, const FxmlOptions& o = {}) {
  std::filesystem::create_directories(folder);
  const uint32_t normal[3] = {kRed, kGreen, kBlue};
  bool ok = WriteText(folder / (name + ".fxml"), FxmlText(name, o)) &&
            imagegen::WriteBytes(folder / (name + "_0.png"), imagegen::PngBytes(Blocks(64, 16, 8, normal, 3)));
  if (o.states) {
    const uint32_t selected[3] = {kYellow, kYellow, kYellow}, disabled[3] = {kGrey, kGrey, kGrey},
                   pressed[3] = {kWhite, kWhite, kWhite};
    ok = ok && imagegen::WriteBytes(folder / (name + "_0_selected.png"), imagegen::PngBytes(Blocks(64, 16, 8, selected, 3)));
    ok = ok && imagegen::WriteBytes(folder / (name + "_0_disabled.png"), imagegen::PngBytes(Blocks(64, 16, 8, disabled, 3)));
    ok = ok && imagegen::WriteBytes(folder / (name + "_0_pressed.png"), imagegen::PngBytes(Blocks(64, 16, 8, pressed, 3)));
  }
  return ok;
}

inline std::string FhText(const std::string& extraLines = {}, int extraCount = 0) {
  return "48 8\n" + std::to_string(3 + extraCount) + "\n65 0 0 1 6 1\n66 8 0 1 6 1\n200 16 0 1 6 1\n" + extraLines;
}

// Writes the fh font (picture of `bands` bands) into `folder`.
inline bool WriteFhFont(const std::filesystem::path& folder, const std::string& name, int bands = 1,
                        const std::string& metrics = FhText()) {
  std::filesystem::create_directories(folder);
  imagegen::Picture p(48, 8 * bands);
  for (int b = 0; b < bands; ++b) {
    for (int i = 0; i < 3; ++i) {
      for (int y = 8 * b; y < 8 * b + 8; ++y) {
        for (int x = i * 8; x < i * 8 + 6; ++x) p.Set(x, y, Rgba(kFhBandColours[b % 4][i]));
      }
    }
  }
  return WriteText(folder / (name + ".fh"), metrics) && imagegen::WriteBytes(folder / (name + ".png"), imagegen::PngBytes(p));
}

// Fonts drawn on the OpenGL device: fonts loaded by data name from "data\\fonts", released at the end.
class FontGraphics : public gr_test::GlGraphics {
 protected:
  void TearDown() override {
    for (CGraphFont* f : fonts) grReleaseFont(f);
    GlGraphics::TearDown();
  }
  CGraphFont* Load(const std::string& name) {
    CGraphFont* f = grLoadFont("data\\fonts\\" + name);
    EXPECT_NE(f, nullptr) << name;
    if (f) fonts.push_back(f);
    return f;
  }
  std::filesystem::path Folder() const { return std::filesystem::path(env.program()) / "data" / "fonts"; }

  testing_support::EngineEnv env;
  std::vector<CGraphFont*> fonts;
};

}  // namespace font_test
