#pragma once
// Joysticks through SDL, seen as the multimedia joystick records the engine polls: positions in
// 0..65535 per axis (32767 at rest) and a mask of up to 32 buttons (bit 0 is the first button).
// Devices are numbered 0, 1, ... in SDL's order.

#include <cstdint>

struct SysJoyInfo {
  uint32_t x = 0, y = 0, z = 0;
  uint32_t buttons = 0;
};

struct SysJoyCaps {
  uint32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
  uint32_t numButtons = 0, numAxes = 0;
};

// SDL's joystick subsystem (reading joysticks also while the window is in the background).
bool sysJoystickInit();
// Closes every device and ends the subsystem.
void sysJoystickDone();

int sysJoyGetNumDevs();
// False when the device does not exist or is unplugged.
bool sysJoyGetPos(int device, SysJoyInfo* out);
bool sysJoyGetDevCaps(int device, SysJoyCaps* out);
