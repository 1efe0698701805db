// anm2writer: turns an animation description (see anm2writer.h) into an ".anm2" file with its
// ".apl" track list, or a mask description into a ".raw" mask.
#include <cstdio>
#include <cstring>

#include "tools/anm2writer/anm2writer.h"

int main(int argc, char** argv) {
  if (argc == 3) return anm2writer::ConvertDescription(argv[1], argv[2]) ? 0 : 1;
  if (argc == 4 && std::strcmp(argv[1], "--mask") == 0) return anm2writer::ConvertMask(argv[2], argv[3]) ? 0 : 1;
  std::fprintf(stderr, "usage: anm2writer DESCRIPTION OUT.anm2\n       anm2writer --mask MASK-DESCRIPTION OUT.raw\n");
  return 2;
}
