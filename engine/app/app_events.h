#pragma once
// Application events: what the game's input routine receives, as (message, argument, value).
//
// A position in a value holds the game x in its low 16 bits and the game y (signed) in its high
// 16 bits. Key events carry Windows virtual-key codes (engine/platform/sys_keys.h) and the key
// message's own parameter; characters are UTF-16 units.

#include <cstdint>

namespace appevent {
// Messages.
inline constexpr int32_t kWindow = 0;       // argument: one of the window events below
inline constexpr int32_t kPress = 256;      // mouse button 1, 2, 4 (position) or key code (key parameter)
inline constexpr int32_t kRelease = 257;
inline constexpr int32_t kChar = 258;       // character code, character message parameter
inline constexpr int32_t kMove = 512;       // mouse key-state flags, position
inline constexpr int32_t kWheel = 522;      // wheel delta (high 16 bits, steps of 120) | flags, pointer
inline constexpr int32_t kTouchBegin = 769;  // touch id, position (simulated touches)
inline constexpr int32_t kTouchMove = 770;
inline constexpr int32_t kTouchEnd = 771;
// Mouse buttons (argument of kPress and kRelease with a position).
inline constexpr int32_t kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
// Window events (argument of kWindow).
inline constexpr int32_t kPointerOver = 3;   // value 1: over the window; 0: over its frame
inline constexpr int32_t kActivity = 4;      // value: the new active flag
inline constexpr int32_t kMaximised = 6;
inline constexpr int32_t kSuspend = 7;
inline constexpr int32_t kResume = 8;
inline constexpr int32_t kGraphicsReset = 788;  // the device was reset and its resources re-created
// Joystick buttons and axes arrive as key presses and releases with these codes.
inline constexpr int32_t kJoyButton1 = 10, kJoyButton2 = 11, kJoyButton3 = 14, kJoyButton4 = 15;
inline constexpr int32_t kJoyRight = 58, kJoyLeft = 59, kJoyUp = 60, kJoyDown = 61;
}  // namespace appevent

// Hands an event to the game's input routine while the message loop runs; before that (during
// window creation and the game's start-up) the event is dropped.
void appPostEvent(int32_t message, int32_t argument, int32_t value);

// A position value: game x in the low 16 bits, game y in the high 16 bits.
inline int32_t appPackPosition(int x, int y) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                              (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
