// Cursor and icon files (".cur", ".ico"): the window's cursor and icons are read from them.
#include <cstddef>
#include <cstdint>

#include "engine/platform/sys_cursor_file.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  SysCursorImage image;
  if (sysDecodeCursorFile(data, size, "fuzz.cur", image)) {
    // A decoded picture is whole: every pixel of its size is there.
    if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) __builtin_trap();
    if (image.hotX < 0 || image.hotX >= image.width || image.hotY < 0 || image.hotY >= image.height) __builtin_trap();
  }
  return 0;
}
