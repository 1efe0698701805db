// bin2xml <input.bin> [<output.xml>]: prints a binary XML document as XML text (to the output file,
// or to standard output).
#include <cstdio>
#include <vector>

#include "runtime/error.h"
#include "tools/bin2xml/bin2xml.h"
#include "tools/common/tool_files.h"

// Reads the whole input, at most 64 << 20 = 67,108,864 bytes, and converts it in memory before any
// output is touched, so a document that Convert refuses leaves an existing output file as it was;
// the exit status is 2 for wrong arguments and 1 for a failure.
int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: bin2xml <input.bin> [<output.xml>]\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  std::string text, error;
  if (!toolfiles::ReadFile(argv[1], 64u << 20, &bytes, &error)) {
    std::fprintf(stderr, "bin2xml: %s\n", error.c_str());
    return 1;
  }
  try {
    text = bin2xml::Convert(bytes.data(), bytes.size(), argv[1]);
  } catch (const GameError& e) {
    std::fprintf(stderr, "bin2xml: %s\n", e.what());
    return 1;
  }
  if (argc == 2) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // Output is buffered, so a full disk may show only at the flush.
    if (std::fflush(stdout) != 0 || !written) {
      std::fprintf(stderr, "bin2xml: cannot write to standard output\n");
      return 1;
    }
    return 0;
  }
  if (!toolfiles::WriteFile(argv[2], text, &error)) {
    std::fprintf(stderr, "bin2xml: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
