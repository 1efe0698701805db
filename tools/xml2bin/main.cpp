// xml2bin <input.xml> <output.bin>: writes the binary form of a text XML document.
#include <cstdio>

#include "tools/xml2bin/xml2bin.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xml2bin <input.xml> <output.bin>\n");
    return 2;
  }
  return xml2bin::ConvertFile(argv[1], argv[2]) ? 0 : 1;
}
