// odswriter <folder of .tsv sheets> <output.ods>: builds a spreadsheet, one sheet per .tsv file.
#include <cstdio>

#include "tools/odswriter/ods_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: odswriter <folder of .tsv sheets> <output.ods>\n");
    return 2;
  }
  return odswriter::ConvertFolder(argv[1], argv[2]) ? 0 : 1;
}
