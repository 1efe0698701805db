/*
 * Turns a BakedFont into the engine's two font formats. FxmlDocument describes the glyphs and
 * FxmlPage makes the matching picture, and the two must agree on the extra row under the baked
 * page; WriteFxmlFont joins them and adds tinted copies for the button states. MakeFhFont instead
 * copies the glyphs into a new picture, once for each state band, and WriteFhFont writes it with
 * its metrics. Both writers hand their outputs to one OutputSet and return what its Commit
 * returns.
 */
#include "tools/fontbaker/engine_fonts.h"

#include "data/xml_text_writer.h"
#include "tools/common/tool_files.h"
#include "tools/imagegen/imagegen.h"

namespace fontbaker {

namespace {

constexpr int kFhGap = 1;  // transparent columns between the cells of an fh row

// The baked page (white, coverage in alpha) in another colour.
imagegen::Picture Tinted(const imagegen::Picture& page, uint32_t rgb) {
  // Alpha stays as it is, so shapes and soft edges survive; 0xFFDC40 becomes red 255, green 220,
  // blue 64.
  imagegen::Picture out = page;
  for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
    out.rgba[i] = static_cast<uint8_t>(rgb >> 16);
    out.rgba[i + 1] = static_cast<uint8_t>(rgb >> 8);
    out.rgba[i + 2] = static_cast<uint8_t>(rgb);
  }
  return out;
}

// The fxml page: the baked page and one more row of cells' height, transparent.
imagegen::Picture FxmlPage(const BakedFont& font) {
  imagegen::Picture page(font.pageWidth, font.pageHeight + font.lineHeight);
  // Makes the added row white like the transparent pixels of the baked page. The copy then fills
  // the top pageHeight rows, and can do so as one block because both pages have the same width.
  for (size_t i = 0; i < page.rgba.size(); i += 4) page.rgba[i] = page.rgba[i + 1] = page.rgba[i + 2] = 255;
  std::copy(font.rgba.begin(), font.rgba.end(), page.rgba.begin());
  return page;
}

}  // namespace

std::string FxmlDocument(const BakedFont& font, const std::string& name, const std::string& pageName, bool states) {
  XmlTextWriter w;
  w.BeginElement("font");
  w.AttributeUtf8("name", name);
  w.AttributeUtf8("number", "0");
  // GlyphSet sorts the codes, so the last glyph has the highest one; a font without glyphs gets
  // 32.
  w.AttributeUtf8("biggest", std::to_string(font.glyphs.empty() ? 32 : font.glyphs.back().code));
  w.AttributeUtf8("lineSpacing", std::to_string(font.lineHeight));
  w.AttributeUtf8("spacing", "0");
  w.AttributeUtf8("states", states ? "true" : "false");
  w.BeginElement("textures");
  w.BeginElement("page", true);
  w.AttributeUtf8("name", pageName);
  w.AttributeUtf8("width", std::to_string(font.pageWidth));
  w.AttributeUtf8("height", std::to_string(font.pageHeight + font.lineHeight));
  w.EndElement();
  w.EndElement();
  w.BeginElement("symbols");
  for (const Glyph& g : font.glyphs) {
    const bool drawn = g.x >= 0;
    w.BeginElement("s", true);
    w.AttributeUtf8("code", std::to_string(g.code));
    w.AttributeUtf8("tex", "0");
    // A glyph without ink (the space) draws from the transparent row under the baked page.
    w.AttributeUtf8("x", std::to_string(drawn ? g.x : 0));
    w.AttributeUtf8("y", std::to_string(drawn ? g.y : font.pageHeight));
    // With offsetLeft -1, offsetRight -3 and width 7, left is 2 and right is 1, so the pen moves 2
    // + 7 + 1 = 10, the glyph's advance. A glyph without ink moves it by its width alone.
    w.AttributeUtf8("left", std::to_string(drawn ? g.offsetLeft - g.offsetRight : 0));
    w.AttributeUtf8("width", std::to_string(g.width));
    w.AttributeUtf8("right", std::to_string(drawn ? -g.offsetLeft : 0));
    w.AttributeUtf8("height", std::to_string(font.lineHeight));
    w.AttributeUtf8("yOffset", "0");
    w.EndElement();
  }
  w.EndElement();
  w.EndElement();
  return w.Finish();
}

bool WriteFxmlFont(const BakedFont& font, const fs::path& fxmlPath, bool states, std::string* error) {
  // "ui/main.fxml" gives the name "main" and the page "main_0.png" in the same folder.
  const std::string name = fxmlPath.stem().string();
  const std::string pageName = name + "_0.png";
  const std::string document = FxmlDocument(font, name, pageName, states);
  const fs::path folder = fxmlPath.parent_path();
  const imagegen::Picture page = FxmlPage(font);
  toolfiles::OutputSet outputs;
  outputs.Add(fxmlPath, document);
  outputs.Add(folder / pageName, imagegen::PngBytes(page, true));
  if (states) {
    const char* const suffixes[3] = {"_disabled.png", "_selected.png", "_pressed.png"};
    // Index 1, the normal state, is left out: its colour is white, which the page already has.
    const uint32_t colours[3] = {kStateColours[0], kStateColours[2], kStateColours[3]};
    for (int i = 0; i < 3; ++i) {
      outputs.Add(folder / (name + "_0" + suffixes[i]), imagegen::PngBytes(Tinted(page, colours[i]), true));
    }
  }
  return outputs.Commit(error);
}

FhFont MakeFhFont(const BakedFont& font) {
  FhFont out;
  // Every glyph a cell in one row; the glyphs without ink get transparent cells of their width.
  std::vector<int32_t> xs;
  int32_t x = 0;
  for (const Glyph& g : font.glyphs) {
    // Widths 9 and 5 start at 0 and 10 and give a picture 16 wide, the last gap included.
    xs.push_back(x);
    x += g.width + kFhGap;
  }
  out.width = x > 0 ? x : 1;
  out.height = 4 * font.lineHeight;
  imagegen::Picture picture(out.width, out.height);
  for (size_t i = 0; i < font.glyphs.size(); ++i) {
    const Glyph& g = font.glyphs[i];
    // A negative x is no place on the page, so the copy below must not run for it.
    if (g.x < 0) continue;
    for (int band = 0; band < 4; ++band) {
      const uint32_t rgb = kStateColours[band];
      for (int row = 0; row < font.lineHeight; ++row) {
        for (int col = 0; col < g.width; ++col) {
          const uint8_t* from = font.rgba.data() + (static_cast<size_t>(g.y + row) * font.pageWidth + g.x + col) * 4;
          uint8_t* to = picture.At(xs[i] + col, band * font.lineHeight + row);
          to[0] = static_cast<uint8_t>(rgb >> 16);
          to[1] = static_cast<uint8_t>(rgb >> 8);
          to[2] = static_cast<uint8_t>(rgb);
          to[3] = from[3];
        }
      }
    }
  }
  out.rgba = std::move(picture.rgba);
  out.metrics = std::to_string(out.width) + " " + std::to_string(font.lineHeight) + "\n" +
                std::to_string(font.glyphs.size()) + "\n";
  for (size_t i = 0; i < font.glyphs.size(); ++i) {
    const Glyph& g = font.glyphs[i];
    const bool drawn = g.x >= 0;
    // Here left is the offset from the pen, the reverse of fxml: offsets -1 and -3 with width 7
    // give left 1 and right 2, again 10 in all. The positions point into the top band.
    out.metrics += std::to_string(g.code) + " " + std::to_string(xs[i]) + " 0 " +
                   std::to_string(drawn ? -g.offsetLeft : 0) + " " + std::to_string(g.width) + " " +
                   std::to_string(drawn ? g.offsetLeft - g.offsetRight : 0) + "\n";
  }
  return out;
}

bool WriteFhFont(const BakedFont& font, const fs::path& fhPath, std::string* error) {
  FhFont fh = MakeFhFont(font);
  imagegen::Picture picture(fh.width, fh.height);
  // The pixels move out of fh, while its metrics are still needed below.
  picture.rgba = std::move(fh.rgba);
  fs::path picturePath = fhPath;
  picturePath.replace_extension(".png");
  toolfiles::OutputSet outputs;
  outputs.Add(fhPath, fh.metrics);
  outputs.Add(picturePath, imagegen::PngBytes(picture, true));
  return outputs.Commit(error);
}

}  // namespace fontbaker
