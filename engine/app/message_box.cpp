/*
 * Hands the engine's texts to the platform's message box; a fatal report goes to the log first.
 */
#include "engine/app/message_box.h"

#include <string>

#include "engine/platform/sys_env.h"
#include "engine/platform/sys_message_box.h"
#include "runtime/log.h"

// The flags are passed on unconverted, so both sets of numbers must agree.
static_assert(kMbOk == mb::kOk && kMbOkCancel == mb::kOkCancel && kMbIconError == mb::kIconError &&
              kMbIconWarning == mb::kIconWarning);

void appMessageBox(std::string_view text, std::string_view caption, unsigned flags) {
  sysMessageBox(std::string(text), std::string(caption), flags);
}

void appReportFatal(std::string_view text) {
  // A string_view need not end in NUL, hence the explicit length.
  kqLogError("app", "%.*s", static_cast<int>(text.size()), text.data());
  if (!sysHeadless()) sysMessageBox(std::string(text), "Error", mb::kOk | mb::kIconError);
}

void appMessageBoxOkCancel(std::string_view caption, std::string_view text,
                           const std::function<void(int)>& onResult) {
  const int answer = sysMessageBox(std::string(text), std::string(caption), kMbOkCancel);
  // Only Cancel gives 1; any other answer counts as OK.
  if (onResult) onResult(answer == mb::kIdCancel ? 1 : 0);
}
