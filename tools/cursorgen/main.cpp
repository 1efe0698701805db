// cursorgen: turns a cursor recipe (see cursorgen.h) into a Windows cursor file.
#include <cstdio>

#include "tools/cursorgen/cursorgen.h"

int main(int argc, char** argv) {
  if (argc == 3) return cursorgen::ConvertRecipe(argv[1], argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: cursorgen RECIPE-FILE OUT.cur\n");
  return 2;
}
