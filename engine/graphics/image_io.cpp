// The image code's file access: data files through the engine's file manager (resource packs,
// language folders, letter case resolved), written files through its safe writer.

#include "engine/files/file_manager.h"
#include "engine/graphics/image_file.h"

bool imgLoadFile(std::string_view name, std::vector<uint8_t>& out) { return fileLoad(name, out) > 0; }

bool imgReadFileChunks(std::string_view name, size_t chunk,
                       const std::function<bool(const uint8_t*, size_t)>& consume) {
  FileHandle file = fileOpen(name, kFileRead);
  if (!file) return false;
  std::vector<uint8_t> buffer(chunk > 0 ? chunk : 1);
  for (;;) {
    const size_t n = fileRead(file.get(), buffer.data(), buffer.size());
    if (n == 0 || !consume(buffer.data(), n)) break;
  }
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
  return cFileManager::Instance()->SaveFile(path, data, size) == size && size > 0;
}
