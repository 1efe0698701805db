#pragma once
// A count of the changes to what the device shows that no draw of a frame tells: texture pixels
// written through a lock, a reset device, a window exposed, resized or restored. A frame that would
// draw what the last presented one drew, with this count unchanged, would show the same picture.

#include <cstdint>

namespace gfx {
// Counts one change.
void NoteContentChange();
// The changes counted since the program started.
uint64_t ContentChanges();
}  // namespace gfx
