#pragma once
// minizip over a window of a stream: the archive is the bytes [start, start + size) of an open
// C stream (a pack file, a pack inside a bigger file, or a buffer opened with fmemopen). Positions
// that minizip sees are relative to the window, and nothing outside it is ever read.

#include <unzip.h>

#include <cstdint>
#include <cstdio>

struct ZipWindow {
  FILE* stream = nullptr;  // not owned: whoever opened it closes it after unzClose
  uint64_t start = 0;
  uint64_t size = 0;
  uint64_t position = 0;  // within the window
  uint64_t streamAt = UINT64_MAX;  // where the stream stands, so sequential reads skip the seek
};

// Opens the archive in the window (whose stream and bounds are set); nullptr when minizip cannot
// read it. The window must outlive the returned handle.
unzFile zipOpenWindow(ZipWindow& window);

// Opens an archive held in memory; the buffer must outlive the handle. `window` receives the
// memory stream, which zipCloseMemory closes with the archive.
unzFile zipOpenMemory(const void* data, size_t size, ZipWindow& window);
void zipCloseMemory(unzFile archive, ZipWindow& window);
