// mapwriter: turns a walk-grid picture (see mapwriter.h) into a ".map" file.
#include <cstdio>

#include "tools/mapwriter/mapwriter.h"

int main(int argc, char** argv) {
  if (argc == 3) return mapwriter::ConvertPicture(argv[1], argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: mapwriter PICTURE.map.txt OUT.map\n");
  return 2;
}
