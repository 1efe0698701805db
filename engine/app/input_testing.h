#pragma once
// The window procedure's test hook. Only tests include this header.

#include "engine/app/input.h"

// Forgets touches, typed characters, debug flags and the joystick.
void appResetInput();
