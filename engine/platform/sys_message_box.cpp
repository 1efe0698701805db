#include "engine/platform/sys_message_box.h"

#include <SDL.h>

#include "engine/platform/sys_env.h"
#include "engine/platform/sys_message_text.h"
#include "engine/platform/sys_window.h"
#include "runtime/log.h"

namespace {

// A line of a comfortable length, which also fits a small screen in the box's font (at most 10
// pixels a character); the box grows with its lines up to the screen's height (at most 16 pixels a
// line, with its caption, its buttons and their margins).
constexpr int kBoxColumns = 72;
constexpr int kLineHeight = 16;
constexpr int kBoxFrame = 160;
constexpr int kRowsWithoutScreen = 40;

int BoxRows() {
  int width = 0, height = 0;
  if (!sysGetScreenSize(&width, &height) || height <= kBoxFrame) return kRowsWithoutScreen;
  return (height - kBoxFrame) / kLineHeight;
}

}  // namespace

int sysMessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  kqLog("window", "message box \"%s\": %s", caption.c_str(), text.c_str());
  if (sysHeadless()) return mb::kIdOk;
  const std::string shown = sysWrapMessageText(text, kBoxColumns, BoxRows());

  const uint32_t icon = flags & 0xF0;
  Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
  if (icon == mb::kIconError) kind = SDL_MESSAGEBOX_ERROR;
  if (icon == mb::kIconWarning) kind = SDL_MESSAGEBOX_WARNING;
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, mb::kIdOk, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, mb::kIdCancel, "Cancel"},
  };
  const bool okCancel = (flags & 0x0F) == mb::kOkCancel;
  const SDL_MessageBoxData data{kind, nullptr, caption.c_str(), shown.c_str(), okCancel ? 2 : 1, buttons, nullptr};
  int answer = mb::kIdOk;
  if (SDL_ShowMessageBox(&data, &answer) != 0) {
    kqLog("window", "the message box cannot be shown: %s", SDL_GetError());
    return mb::kIdOk;
  }
  // Closing a box without buttons to choose from counts as its escape button.
  if (answer < 0) answer = okCancel ? mb::kIdCancel : mb::kIdOk;
  return answer;
}
