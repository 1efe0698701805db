#include <cstdio>

#include "engine/graphics/image_file.h"
#include "engine/platform/sys_files.h"

bool imgLoadFile(std::string_view name, std::vector<uint8_t>& out) {
  out.clear();
  return sysReadFile(name, out) && !out.empty();
}

bool imgReadFileChunks(std::string_view name, size_t chunk,
                       const std::function<bool(const uint8_t*, size_t)>& consume) {
  FILE* f = sysOpenFile(name, "rb");
  if (!f) return false;
  std::vector<uint8_t> buffer(chunk > 0 ? chunk : 1);
  for (;;) {
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
    if (n == 0 || !consume(buffer.data(), n)) break;
  }
  std::fclose(f);
  return true;
}

bool imgReadFileStart(std::string_view name, size_t limit, std::vector<uint8_t>& out) {
  out.clear();
  return imgReadFileChunks(name, limit, [&](const uint8_t* data, size_t size) {
    out.assign(data, data + size);
    return false;
  });
}

bool imgWriteFile(std::string_view path, const void* data, size_t size) {
  return sysWriteFileAtomic(path, data, size);
}
