#pragma once
// Key codes of the engine: the Windows virtual-key numbers the engine and the game were written
// against, with the set-1 keyboard scan codes that key messages carry in their parameter.
//
// Letters, digits and punctuation follow the active keyboard layout (a key that types 'q' is VK
// 'Q' wherever it sits); a layout without Latin letters falls back to the key's US position, as
// the Windows layouts do. Every other key is known by its position. Keypad keys give the digit
// codes while Num Lock is on and the navigation codes (with the extended bit off) while it is off.

#include <cstdint>

namespace vk {
inline constexpr uint8_t kLButton = 0x01, kRButton = 0x02, kMButton = 0x04;
inline constexpr uint8_t kBack = 0x08, kTab = 0x09, kClear = 0x0C, kReturn = 0x0D;
inline constexpr uint8_t kShift = 0x10, kControl = 0x11, kMenu = 0x12, kPause = 0x13, kCapital = 0x14;
inline constexpr uint8_t kEscape = 0x1B, kSpace = 0x20, kPrior = 0x21, kNext = 0x22, kEnd = 0x23;
inline constexpr uint8_t kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
inline constexpr uint8_t kSnapshot = 0x2C, kInsert = 0x2D, kDelete = 0x2E;
inline constexpr uint8_t k0 = 0x30, kA = 0x41;  // '0'..'9' and 'A'..'Z' are their own codes
inline constexpr uint8_t kLWin = 0x5B, kRWin = 0x5C, kApps = 0x5D;
inline constexpr uint8_t kNumpad0 = 0x60, kMultiply = 0x6A, kAdd = 0x6B, kSubtract = 0x6D;
inline constexpr uint8_t kDecimal = 0x6E, kDivide = 0x6F, kF1 = 0x70, kF10 = 0x79, kF13 = 0x7C;
inline constexpr uint8_t kNumLock = 0x90, kScroll = 0x91;
inline constexpr uint8_t kOem1 = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD;
inline constexpr uint8_t kOemPeriod = 0xBE, kOem2 = 0xBF, kOem3 = 0xC0, kOem4 = 0xDB;
inline constexpr uint8_t kOem5 = 0xDC, kOem6 = 0xDD, kOem7 = 0xDE, kOem102 = 0xE2;
}  // namespace vk

struct SysKey {
  uint8_t vk = 0;       // 0: a key the engine has no code for
  uint8_t scan = 0;     // set-1 scan code
  bool extended = false;  // the E0-prefixed keys (right Ctrl and Alt, the arrow block, ...)
};

// The engine's code for a key, from SDL's scan code and key code (passed as plain integers so that
// callers outside the platform layer need no SDL header) and whether Num Lock is on.
SysKey sysKeyFromSdl(int sdlScancode, int sdlKeycode, bool numLock);
