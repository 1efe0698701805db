#pragma once
// The test hook of the application shell's state. Only tests include this header.

#include "engine/app/window_state.h"

// Back to the start values (a process runs the shell once; tests run it again and again). Frees
// cursor and icons.
void appResetState();
