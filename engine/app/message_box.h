#pragma once
// The engine's message boxes: error reports raised while the engine starts, loads or ends.
//
// The caption and text always go to the log. Headless (sysHeadless(), as in tests and CI), no box
// is shown and an OK/Cancel box answers OK; otherwise the box waits for the player's answer.

#include <functional>
#include <string_view>

// Message-box flags as the engine passes them (an OK box with an error icon, and so on).
inline constexpr unsigned kMbOk = 0x0;
inline constexpr unsigned kMbOkCancel = 0x1;
inline constexpr unsigned kMbIconError = 0x10;
inline constexpr unsigned kMbIconWarning = 0x30;

// A box without owner window; both texts are UTF-8.
void appMessageBox(std::string_view text, std::string_view caption, unsigned flags);

// A failure the program ends on: one log line ("app: <text>") and, outside headless mode, an error
// box with the text.
void appReportFatal(std::string_view text);

// An OK/Cancel box; `onResult`, when given, receives 0 for OK and 1 for Cancel.
void appMessageBoxOkCancel(std::string_view caption, std::string_view text,
                           const std::function<void(int)>& onResult = {});
