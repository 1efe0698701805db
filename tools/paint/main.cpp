// paint: turns a picture recipe (see recipe.h) into a PNG or JPEG file.
#include <cstdio>

#include "tools/paint/recipe.h"

int main(int argc, char** argv) {
  if (argc == 3) return paint::ConvertPicture(argv[1], argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: paint RECIPE.picture OUT.png|OUT.jpg\n");
  return 2;
}
