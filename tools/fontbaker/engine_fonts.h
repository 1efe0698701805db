#pragma once
// The engine's own fonts from a baked font: an "fxml" font (XML glyph table, one page picture and
// the page's button-state pictures) and an "fh" font (a picture of four state bands with a text
// metrics file beside it).
//
// fxml: "<name>.fxml" with the page "<name>_0.png" (the baked page with one more row of cells'
// height, transparent, from which the space draws) and, for a font with button states,
// "<name>_0_selected.png", "_disabled.png", "_pressed.png" (the same glyphs tinted). Without
// states every state draws the page itself (the comics draw their captions in state 0, disabled). A glyph is drawn `right` pixels after
// the pen and advances it by left + width + right, so right = -offsetLeft and
// left = offsetLeft - offsetRight.
//
// fh: "<name>.png" holds every glyph in one row (a band), the space as a transparent cell at the
// end; the bands under each other are the states disabled, normal, selected and pressed.
// "<name>.fh" lists "code x y left width right" per glyph; a glyph is drawn `left` pixels after the
// pen and advances it by left + width + right.

#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/fontbaker/fontbaker.h"

namespace fontbaker {

// The band (and state picture) colours: disabled, normal, selected, pressed (0xRRGGBB).
inline constexpr uint32_t kStateColours[4] = {0x8C8C8Cu, 0xFFFFFFu, 0xFFDC40u, 0xFFA028u};

// The fxml document of a baked font whose page is `pageName`.
std::string FxmlDocument(const BakedFont& font, const std::string& name, const std::string& pageName, bool states);
// Writes `fxmlPath`, its page and, with `states`, the three state pictures; false (and `error`) on
// failure.
bool WriteFxmlFont(const BakedFont& font, const fs::path& fxmlPath, bool states, std::string* error);

// The fh metrics text and the band picture (RGBA, rows top-down) of a baked font.
struct FhFont {
  std::string metrics;
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
};
FhFont MakeFhFont(const BakedFont& font);
// Writes `fhPath` and its picture (the same name with ".png"); false (and `error`) on failure.
bool WriteFhFont(const BakedFont& font, const fs::path& fhPath, std::string* error);

}  // namespace fontbaker
