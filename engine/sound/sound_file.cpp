#include "engine/sound/sound_file.h"

#include "engine/sound/sound_names.h"

int CFileSND::Open(const char* name) {
  Close(0);
  std::unique_ptr<SoundReader> file = name ? sndOpenReader(name) : nullptr;
  if (!file) return 1;
  return Attach(std::move(file), name);
}

int CFileSND::OpenFrom(std::unique_ptr<SoundReader> file, const char* name) {
  Close(0);
  if (!file) return 1;
  return Attach(std::move(file), name ? name : "");
}

uint32_t CFileSND::Read(void*, uint32_t, bool) { return 0; }

int CFileSND::Attach(std::unique_ptr<SoundReader>, const char*) { return 1; }

std::unique_ptr<CFileSND> sndOpenDecoder(const char* name) {
  if (strFindExtension(name, "wav")) return std::make_unique<CFileWAV>();
  if (strFindExtension(name, "ogg")) return std::make_unique<CFileOGG>();
  return nullptr;
}
