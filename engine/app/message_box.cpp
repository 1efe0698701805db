#include "engine/app/message_box.h"

#include <string>

#include "runtime/log.h"

namespace {

void LogBox(std::string_view caption, std::string_view text) {
  kqLog("app", "message box \"%.*s\": %.*s", static_cast<int>(caption.size()), caption.data(),
        static_cast<int>(text.size()), text.data());
}

}  // namespace

void appMessageBox(std::string_view text, std::string_view caption, unsigned /*flags*/) {
  LogBox(caption, text);
}

void appMessageBoxOkCancel(std::string_view caption, std::string_view text,
                           const std::function<void(int)>& onResult) {
  LogBox(caption, text);
  if (onResult) onResult(0);  // OK: there is nobody to ask, and the callers carry on
}
