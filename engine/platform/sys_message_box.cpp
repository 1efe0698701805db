#include "engine/platform/sys_message_box.h"

#include <SDL.h>

#include "engine/platform/sys_env.h"
#include "runtime/log.h"

int sysMessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
  kqLog("window", "message box \"%s\": %s", caption.c_str(), text.c_str());
  if (sysHeadless()) return mb::kIdOk;

  const uint32_t icon = flags & 0xF0;
  Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
  if (icon == mb::kIconError) kind = SDL_MESSAGEBOX_ERROR;
  if (icon == mb::kIconWarning) kind = SDL_MESSAGEBOX_WARNING;
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, mb::kIdOk, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, mb::kIdCancel, "Cancel"},
  };
  const bool okCancel = (flags & 0x0F) == mb::kOkCancel;
  const SDL_MessageBoxData data{kind, nullptr, caption.c_str(), text.c_str(), okCancel ? 2 : 1, buttons, nullptr};
  int answer = mb::kIdOk;
  if (SDL_ShowMessageBox(&data, &answer) != 0) {
    kqLog("window", "the message box cannot be shown: %s", SDL_GetError());
    return mb::kIdOk;
  }
  // Closing a box without buttons to choose from counts as its escape button.
  if (answer < 0) answer = okCancel ? mb::kIdCancel : mb::kIdOk;
  return answer;
}
