/*
 * Feeds minizip from a byte range of an already open C stream, through callbacks that share one
 * ZipWindow. The window's address goes to minizip as the file name, and Open returns it as the
 * stream the other callbacks receive. Seek moves only the window's own position; Read does the
 * real seek, and only when the stream stands elsewhere. Close leaves the C stream open, so closing
 * it is a separate step after unzClose.
 */
#include "engine/files/zip_io.h"

#include <sys/types.h>

namespace {

voidpf Open(voidpf, const void* filename, int) {
  // The "file name" is the window itself: the stream is already open.
  auto* window = static_cast<ZipWindow*>(const_cast<void*>(filename));
  window->position = 0;
  // No known place yet, so the first Read has to seek, wherever the stream stood before.
  window->streamAt = UINT64_MAX;
  return window;
}

uLong Read(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* w = static_cast<ZipWindow*>(stream);
  if (w->position >= w->size) return 0;
  const uint64_t left = w->size - w->position;
  const size_t want = static_cast<size_t>(size < left ? size : left);
  const uint64_t at = w->start + w->position;
  if (at != w->streamAt && fseeko(w->stream, static_cast<off_t>(at), SEEK_SET) != 0) {
    w->streamAt = UINT64_MAX;
    return 0;
  }
  const size_t got = std::fread(buffer, 1, want, w->stream);
  w->position += got;
  // After a short read the stream's place is not relied on, and the next Read seeks again.
  w->streamAt = got == want ? at + got : UINT64_MAX;
  return static_cast<uLong>(got);
}

uLong Write(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T Tell(voidpf, voidpf stream) { return static_cast<ZipWindow*>(stream)->position; }

long Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* w = static_cast<ZipWindow*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = w->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = w->size; break;
    default: return -1;
  }
  // From position 30 in a window of 100, an offset of 70 lands on the end and 71 fails; from the
  // end only 0 passes.
  if (offset > w->size - base) return -1;  // never past the window's end
  w->position = base + offset;
  return 0;
}

int Close(voidpf, voidpf) { return 0; }

int Error(voidpf, voidpf stream) { return std::ferror(static_cast<ZipWindow*>(stream)->stream); }

}  // namespace

unzFile zipOpenWindow(ZipWindow& window) {
  if (!window.stream) return nullptr;
  zlib_filefunc64_def funcs{};
  funcs.zopen64_file = &Open;
  funcs.zread_file = &Read;
  funcs.zwrite_file = &Write;
  funcs.ztell64_file = &Tell;
  funcs.zseek64_file = &Seek;
  funcs.zclose_file = &Close;
  funcs.zerror_file = &Error;
  return unzOpen2_64(&window, &funcs);
}

unzFile zipOpenMemory(const void* data, size_t size, ZipWindow& window) {
  window = ZipWindow{};
  if (!data || size == 0) return nullptr;
  window.stream = fmemopen(const_cast<void*>(data), size, "rb");
  if (!window.stream) return nullptr;
  window.size = size;
  unzFile archive = zipOpenWindow(window);
  if (!archive) {
    std::fclose(window.stream);
    window.stream = nullptr;
  }
  return archive;
}

void zipCloseMemory(unzFile archive, ZipWindow& window) {
  // The archive goes first, because its handle still refers to the window and its stream.
  if (archive) unzClose(archive);
  if (window.stream) std::fclose(window.stream);
  window.stream = nullptr;
}
