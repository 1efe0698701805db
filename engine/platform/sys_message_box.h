#pragma once
// Message boxes without an owner window.
//
// In headless mode (sysHeadless) no box is ever shown: the caption and text go to the log and the
// box answers as if its first button (OK) was chosen. The same happens when no box can be shown.

#include <cstdint>
#include <string>

namespace mb {
// Buttons and icon (flags).
inline constexpr uint32_t kOk = 0x00, kOkCancel = 0x01;
inline constexpr uint32_t kIconError = 0x10, kIconQuestion = 0x20, kIconWarning = 0x30, kIconInformation = 0x40;
// Answers.
inline constexpr int kIdOk = 1, kIdCancel = 2;
}  // namespace mb

// Shows the box (UTF-8 texts) and waits for the answer.
int sysMessageBox(const std::string& text, const std::string& caption, uint32_t flags);
