// imagegen: writes the test pattern as PNG, JPEG or TGA (by the file's extension).
//   imagegen WIDTH HEIGHT OUT.png|OUT.jpg|OUT.tga [alpha]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/imagegen/imagegen.h"

// Exit code 2 means bad arguments, 1 a failed encoding or write, and 0 success.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: imagegen WIDTH HEIGHT OUT.png|OUT.jpg|OUT.tga [alpha]\n");
    return 2;
  }
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
  const std::string out = argv[3];
  const bool alpha = argc > 4 && std::string(argv[4]) == "alpha";
  // atoi gives 0 for a word that is no number, so this check refuses it as well.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    std::fprintf(stderr, "imagegen: bad size\n");
    return 2;
  }
  // The comparison is case-sensitive, and a bare ".png" yields an empty extension, which is
  // refused below.
  const std::string ext = out.size() > 4 ? out.substr(out.size() - 4) : "";
  if (ext != ".png" && ext != ".jpg" && ext != ".tga") {
    std::fprintf(stderr, "imagegen: %s: the name must end in .png, .jpg or .tga\n", out.c_str());
    return 2;
  }
  const imagegen::Picture p = imagegen::TestPattern(w, h, alpha);
  std::vector<uint8_t> bytes;
  if (ext == ".png") {
    bytes = imagegen::PngBytes(p, alpha);
  } else if (ext == ".jpg") {
    // JPEG holds no alpha, so the option changes nothing in this file.
    bytes = imagegen::JpegBytes(p);
  } else if (ext == ".tga") {
    imagegen::TgaOptions o;
    o.bits = alpha ? 32 : 24;
    bytes = imagegen::TgaBytes(p, o);
  }
  // An empty vector is how the PNG and JPEG encoders report failure.
  if (bytes.empty()) {
    std::fprintf(stderr, "imagegen: the encoder refused a %d x %d picture\n", w, h);
    return 1;
  }
  if (!imagegen::WriteBytes(out, bytes)) return 1;  // the message names the file
  return 0;
}
