// bin2xml <input.bin> [<output.xml>]: prints a binary XML document as XML text (to the output file,
// or to standard output).
#include <cstdio>
#include <vector>

#include "engine/platform/sys_files.h"
#include "runtime/error.h"
#include "tools/bin2xml/bin2xml.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: bin2xml <input.bin> [<output.xml>]\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (!sysReadFile(argv[1], bytes)) {
    std::fprintf(stderr, "bin2xml: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text;
  try {
    text = bin2xml::Convert(bytes.data(), bytes.size(), argv[1]);
  } catch (const GameError& e) {
    std::fprintf(stderr, "bin2xml: %s\n", e.what());
    return 1;
  }
  if (argc == 2) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  if (!sysWriteFileAtomic(argv[2], text.data(), text.size())) return 1;
  return 0;
}
