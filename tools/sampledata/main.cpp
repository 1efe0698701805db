// sampledata <sample folder> <output folder>: builds the sample data tree.
#include <cstdio>

#include "tools/sampledata/sampledata.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sampledata <sample folder> <output folder>\n");
    return 2;
  }
  return sampledata::Build(argv[1], argv[2]) ? 0 : 1;
}
