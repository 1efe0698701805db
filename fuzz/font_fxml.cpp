// The fxml font reader over arbitrary bytes: broken XML, missing elements and attributes, codes and
// page indices out of range, huge "biggest" values. What is read is measured with a few texts.
#include <climits>
#include <cstdint>
#include <string_view>

#include "engine/graphics/font_ng.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();

  cFontNG font("fuzz\\font", 0);
  if (font.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.fxml")) {
    for (const char16_t* text : {u"AB", u"A \u00ADB\n", u"\u0418\uFFFF\u0001"}) font.GetTextWidthW(text, INT_MAX);
    for (int code : {-1, 0, 32, 65, 255, 65535, 70000}) {
      font.SetSymbolWidth(code, 7);
      font.GetSymbolLeft(code);
    }
  }
  return 0;
}
