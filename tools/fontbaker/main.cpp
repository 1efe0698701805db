// fontbaker: bakes a TrueType font into a ".font" metric file and its ".png" page (or, for an OUT
// ending in ".fxml" or ".fh", into one of the engine's own fonts).
//   fontbaker FONT.ttf PIXEL_SIZE OUT [SETS [states]]
// SETS: ascii,latin1,cyrillic (default ascii); "states" gives an fxml font its button-state pictures.

#include <charconv>
#include <cstdio>
#include <string>

#include "tools/fontbaker/fontbaker.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: fontbaker FONT.ttf PIXEL_SIZE OUT.font|OUT.fxml|OUT.fh [SETS [states]]\n");
    return 2;
  }
  const std::string size = argv[2];
  float pixelSize = 0.0f;
  std::from_chars(size.data(), size.data() + size.size(), pixelSize);
  std::string error;
  const bool states = argc > 5 && std::string(argv[5]) == "states";
  if (!fontbaker::BakeFile(argv[1], pixelSize, argc > 4 ? argv[4] : "ascii", argv[3], &error, states)) {
    std::fprintf(stderr, "fontbaker: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
