/*
 * Translates an SDL key into a virtual-key code, a set-1 scan code and an extended bit.
 * sysKeyFromSdl tries the keypad digit block first, where Num Lock picks the code, and then the
 * table of positions. For keys that type characters it finally lets the layout's character replace
 * the virtual key, while the scan code and extended bit stay those of the position. The functions
 * keep no state, so the result depends on the arguments alone.
 */
#include "engine/platform/sys_keys.h"

#include <SDL.h>

namespace {

struct Row {
  uint8_t vk;
  uint8_t scan;
  bool extended;
};

// The result for a key without a code; sysKeyFromSdl tests vk against 0 to recognise it.
constexpr Row kNone{0, 0, false};

// Keys known by their position: the US layout's virtual key and the set-1 scan code.
Row ByPosition(SDL_Scancode sc) {
  // Letters: SDL numbers them A..Z in alphabet order; scan codes follow the keyboard rows.
  static constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                              0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                              0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
    // The Q key has i = 16, which gives virtual key 0x41 + 16 = 0x51 and scan code 0x10.
    const int i = sc - SDL_SCANCODE_A;
    return {static_cast<uint8_t>(vk::kA + i), kLetterScan[i], false};
  }
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {  // 1..9 then 0, scan codes 2..11
    const int i = sc - SDL_SCANCODE_1;
    // SDL places 0 after 9, but the virtual keys start with 0. Key 1 (i = 0) gives 0x31 and scan
    // code 2; key 0 (i = 9) gives 0x30 and scan code 11.
    return {static_cast<uint8_t>(i == 9 ? vk::k0 : vk::k0 + 1 + i), static_cast<uint8_t>(2 + i), false};
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
    const int i = sc - SDL_SCANCODE_F1;
    // F1..F10 run from 0x3B to 0x44. The next codes belong to Num Lock and Scroll Lock, so F11 and
    // F12 continue at 0x57 and 0x58.
    return {static_cast<uint8_t>(vk::kF1 + i), static_cast<uint8_t>(i < 10 ? 0x3B + i : 0x57 + i - 10), false};
  }
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) {
    // A table, because F24 breaks the run: 0x76 follows 0x6E.
    static constexpr uint8_t kScan[12] = {0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x76};
    const int i = sc - SDL_SCANCODE_F13;
    return {static_cast<uint8_t>(vk::kF13 + i), kScan[i], false};
  }
  switch (sc) {
    case SDL_SCANCODE_RETURN: return {vk::kReturn, 0x1C, false};
    case SDL_SCANCODE_ESCAPE: return {vk::kEscape, 0x01, false};
    case SDL_SCANCODE_BACKSPACE: return {vk::kBack, 0x0E, false};
    case SDL_SCANCODE_TAB: return {vk::kTab, 0x0F, false};
    case SDL_SCANCODE_SPACE: return {vk::kSpace, 0x39, false};
    case SDL_SCANCODE_MINUS: return {vk::kOemMinus, 0x0C, false};
    case SDL_SCANCODE_EQUALS: return {vk::kOemPlus, 0x0D, false};
    case SDL_SCANCODE_LEFTBRACKET: return {vk::kOem4, 0x1A, false};
    case SDL_SCANCODE_RIGHTBRACKET: return {vk::kOem6, 0x1B, false};
    case SDL_SCANCODE_BACKSLASH: return {vk::kOem5, 0x2B, false};
    case SDL_SCANCODE_NONUSHASH: return {vk::kOem5, 0x2B, false};
    case SDL_SCANCODE_SEMICOLON: return {vk::kOem1, 0x27, false};
    case SDL_SCANCODE_APOSTROPHE: return {vk::kOem7, 0x28, false};
    case SDL_SCANCODE_GRAVE: return {vk::kOem3, 0x29, false};
    case SDL_SCANCODE_COMMA: return {vk::kOemComma, 0x33, false};
    case SDL_SCANCODE_PERIOD: return {vk::kOemPeriod, 0x34, false};
    case SDL_SCANCODE_SLASH: return {vk::kOem2, 0x35, false};
    case SDL_SCANCODE_NONUSBACKSLASH: return {vk::kOem102, 0x56, false};
    case SDL_SCANCODE_CAPSLOCK: return {vk::kCapital, 0x3A, false};
    // Shares scan code 0x37 with the keypad's multiply key; only the extended bit separates them
    // in a key message.
    case SDL_SCANCODE_PRINTSCREEN: return {vk::kSnapshot, 0x37, true};
    case SDL_SCANCODE_SCROLLLOCK: return {vk::kScroll, 0x46, false};
    case SDL_SCANCODE_PAUSE: return {vk::kPause, 0x45, false};
    case SDL_SCANCODE_INSERT: return {vk::kInsert, 0x52, true};
    case SDL_SCANCODE_HOME: return {vk::kHome, 0x47, true};
    case SDL_SCANCODE_PAGEUP: return {vk::kPrior, 0x49, true};
    case SDL_SCANCODE_DELETE: return {vk::kDelete, 0x53, true};
    case SDL_SCANCODE_END: return {vk::kEnd, 0x4F, true};
    case SDL_SCANCODE_PAGEDOWN: return {vk::kNext, 0x51, true};
    case SDL_SCANCODE_RIGHT: return {vk::kRight, 0x4D, true};
    case SDL_SCANCODE_LEFT: return {vk::kLeft, 0x4B, true};
    case SDL_SCANCODE_DOWN: return {vk::kDown, 0x50, true};
    case SDL_SCANCODE_UP: return {vk::kUp, 0x48, true};
    // Pause has the same scan code 0x45 without the extended bit.
    case SDL_SCANCODE_NUMLOCKCLEAR: return {vk::kNumLock, 0x45, true};
    case SDL_SCANCODE_KP_DIVIDE: return {vk::kDivide, 0x35, true};
    case SDL_SCANCODE_KP_MULTIPLY: return {vk::kMultiply, 0x37, false};
    case SDL_SCANCODE_KP_MINUS: return {vk::kSubtract, 0x4A, false};
    case SDL_SCANCODE_KP_PLUS: return {vk::kAdd, 0x4E, false};
    // Same virtual key and scan code as the main Enter, so the extended bit is the only way to
    // tell them apart.
    case SDL_SCANCODE_KP_ENTER: return {vk::kReturn, 0x1C, true};
    case SDL_SCANCODE_APPLICATION: return {vk::kApps, 0x5D, true};
    // The modifiers: key messages carry the generic codes; the extended bit tells the right ones.
    case SDL_SCANCODE_LCTRL: return {vk::kControl, 0x1D, false};
    case SDL_SCANCODE_RCTRL: return {vk::kControl, 0x1D, true};
    case SDL_SCANCODE_LSHIFT: return {vk::kShift, 0x2A, false};
    // The exception among the right modifiers: it has its own scan code, 0x36, and no extended
    // bit.
    case SDL_SCANCODE_RSHIFT: return {vk::kShift, 0x36, false};
    case SDL_SCANCODE_LALT: return {vk::kMenu, 0x38, false};
    case SDL_SCANCODE_RALT: return {vk::kMenu, 0x38, true};
    case SDL_SCANCODE_LGUI: return {vk::kLWin, 0x5B, true};
    case SDL_SCANCODE_RGUI: return {vk::kRWin, 0x5C, true};
    // The keypad digits and period also end here, which is why Keypad has to be asked first.
    default: return kNone;
  }
}

// The keypad's digit block: digit codes with Num Lock on, the navigation keys (not extended) off.
bool Keypad(SDL_Scancode sc, bool numLock, Row& out) {
  struct Pad {
    SDL_Scancode sc;
    uint8_t digit;
    uint8_t nav;
    uint8_t scan;
  };
  // The scan codes equal those of the arrow and navigation block in ByPosition; what differs is
  // the extended bit, false here and true there.
  static constexpr Pad kPad[] = {
      {SDL_SCANCODE_KP_7, 7, vk::kHome, 0x47},  {SDL_SCANCODE_KP_8, 8, vk::kUp, 0x48},
      {SDL_SCANCODE_KP_9, 9, vk::kPrior, 0x49}, {SDL_SCANCODE_KP_4, 4, vk::kLeft, 0x4B},
      {SDL_SCANCODE_KP_5, 5, vk::kClear, 0x4C}, {SDL_SCANCODE_KP_6, 6, vk::kRight, 0x4D},
      {SDL_SCANCODE_KP_1, 1, vk::kEnd, 0x4F},   {SDL_SCANCODE_KP_2, 2, vk::kDown, 0x50},
      {SDL_SCANCODE_KP_3, 3, vk::kNext, 0x51},  {SDL_SCANCODE_KP_0, 0, vk::kInsert, 0x52},
  };
  for (const Pad& p : kPad) {
    if (p.sc == sc) {
      // Keypad 7 gives 0x60 + 7 = 0x67 with Num Lock on and kHome (0x24) with it off; the scan
      // code is 0x47 either way.
      out = {numLock ? static_cast<uint8_t>(vk::kNumpad0 + p.digit) : p.nav, p.scan, false};
      return true;
    }
  }
  // Kept out of the table because kDecimal (0x6E) is not kNumpad0 plus a digit.
  if (sc == SDL_SCANCODE_KP_PERIOD) {
    out = {numLock ? vk::kDecimal : vk::kDelete, 0x53, false};
    return true;
  }
  // `out` is left untouched here, so the caller must fill its row another way.
  return false;
}

// The code the layout gives a character key, or 0 when the character is not one the Windows
// layouts give a code of their own.
uint8_t ByCharacter(SDL_Keycode key) {
  // SDL names letter keys by their lowercase character whatever the Shift state, so 'q' gives
  // 0x51.
  if (key >= 'a' && key <= 'z') return static_cast<uint8_t>(vk::kA + (key - 'a'));
  if (key >= '0' && key <= '9') return static_cast<uint8_t>(vk::k0 + (key - '0'));
  switch (key) {
    case ';': return vk::kOem1;
    case '=': return vk::kOemPlus;
    case ',': return vk::kOemComma;
    case '-': return vk::kOemMinus;
    case '.': return vk::kOemPeriod;
    case '/': return vk::kOem2;
    case '`': return vk::kOem3;
    case '[': return vk::kOem4;
    case '\\': return vk::kOem5;
    case ']': return vk::kOem6;
    case '\'': return vk::kOem7;
    default: return 0;
  }
}

bool IsCharacterKey(SDL_Scancode sc) {
  // Relies on the order of SDL's scan codes: A..Z run straight on into 1..0, and minus to slash is
  // a second run. Return, Escape, Backspace, Tab and Space lie between the two and must stay out,
  // as their codes go by position.
  return (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_0) || (sc >= SDL_SCANCODE_MINUS && sc <= SDL_SCANCODE_SLASH) ||
         sc == SDL_SCANCODE_NONUSBACKSLASH;
}

}  // namespace

SysKey sysKeyFromSdl(int sdlScancode, int sdlKeycode, bool numLock) {
  const auto sc = static_cast<SDL_Scancode>(sdlScancode);
  Row row = kNone;
  if (!Keypad(sc, numLock, row)) row = ByPosition(sc);
  if (row.vk != 0 && IsCharacterKey(sc)) {
    // On a French layout the key at the US Q position types 'a': the virtual key becomes 0x41, the
    // scan code stays 0x10. A character that ByCharacter answers with 0, such as '&' or a Cyrillic
    // letter, keeps the US code.
    if (const uint8_t byLayout = ByCharacter(static_cast<SDL_Keycode>(sdlKeycode))) row.vk = byLayout;
  }
  return {row.vk, row.scan, row.extended};
}
