/*
 * Drives the joystick layer with an SDL virtual device and checks that signed axes and separate
 * buttons come back as unsigned positions and one bit mask. The steps build on each other: no
 * device, one attached and opened, its controls moved, then unplugged, and last the layer shut
 * down.
 */
#include "engine/platform/sys_joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(Joystick, AVirtualDeviceReadsAsPositionsAndAButtonMask) {
  ASSERT_TRUE(sysJoystickInit());
  SysJoyInfo info;
  EXPECT_EQ(sysJoyGetNumDevs(), 0);
  EXPECT_FALSE(sysJoyGetPos(0, &info));

  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 6, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* handle = SDL_JoystickOpen(index);
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(sysJoyGetNumDevs(), 1);

  SysJoyCaps caps;
  ASSERT_TRUE(sysJoyGetDevCaps(0, &caps));
  EXPECT_EQ(caps.xMin, 0u);
  EXPECT_EQ(caps.xMax, 65535u);
  EXPECT_EQ(caps.numAxes, 2u);
  EXPECT_EQ(caps.numButtons, 6u);

  SDL_JoystickSetVirtualAxis(handle, 0, -32768);
  SDL_JoystickSetVirtualAxis(handle, 1, 32767);
  SDL_JoystickSetVirtualButton(handle, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(handle, 3, SDL_PRESSED);
  ASSERT_TRUE(sysJoyGetPos(0, &info));
  EXPECT_EQ(info.x, 0u);
  EXPECT_EQ(info.y, 65535u);
  EXPECT_EQ(info.z, 0u) << "no third axis";
  // Button n is bit n, so 0 and 3 held give 1 + 8 = 9, and letting go of 0 leaves 8.
  EXPECT_EQ(info.buttons, 0x9u);

  SDL_JoystickSetVirtualAxis(handle, 0, 0);
  SDL_JoystickSetVirtualButton(handle, 0, SDL_RELEASED);
  ASSERT_TRUE(sysJoyGetPos(0, &info));
  // Positions are the axis value plus 32768: -32768 gives 0, the centre 32768, and 32767 gives
  // 65535.
  EXPECT_EQ(info.x, 32768u);
  EXPECT_EQ(info.buttons, 0x8u);
  EXPECT_FALSE(sysJoyGetPos(1, &info));

  SDL_JoystickClose(handle);
  SDL_JoystickDetachVirtual(index);
  EXPECT_FALSE(sysJoyGetPos(0, &info)) << "unplugged";
  sysJoystickDone();
  EXPECT_EQ(sysJoyGetNumDevs(), 0);
}

}  // namespace
