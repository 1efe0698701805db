// animwriter: turns an animation recipe (see animwriter.h) into an animation description file
// with its page images and hit masks, or writes the list of the description files of a tree.
#include <cstdio>
#include <cstring>

#include "tools/animwriter/animwriter.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--list") == 0) return animwriter::BuildList({}, argv[2]) ? 0 : 1;
  if (argc == 3) return animwriter::ConvertRecipe(argv[1], argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: animwriter RECIPE.anim.txt OUT.xml\n       animwriter --list TREE\n");
  return 2;
}
