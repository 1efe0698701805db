// dirlist <data tree> <output.xml>: writes the tree's list of folders and files
// ("data\directories.xml" of the data tree).
#include <cstdio>

#include "tools/dirlist/dirlist.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dirlist <data tree> <output.xml>\n");
    return 2;
  }
  return dirlist::WriteList(argv[1], argv[2]) ? 0 : 1;
}
