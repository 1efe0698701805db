#pragma once
// A throw-away engine environment for tests: a program folder and XDG user folders inside a
// temporary folder, with the engine's cached folders, settings and INI files forgotten before and
// after.

#include <string>
#include <string_view>

#include "engine/app/log.h"
#include "engine/app/settings_testing.h"
#include "engine/platform/sys_folders_testing.h"
#include "tests/support/test_support.h"

namespace testing_support {

class EngineEnv {
 public:
  EngineEnv()
      : data_("XDG_DATA_HOME", (root_.str() + "/xdg-data").c_str()),
        state_("XDG_STATE_HOME", (root_.str() + "/xdg-state").c_str()) {
    fs::create_directories(root_.path() / "program");
    sysSetProgramFolder(program());
    appResetSettings();
  }
  ~EngineEnv() {
    logSetSwitch(false);
    logClose();
    appResetSettings();
    sysSetProgramFolder("");
  }
  EngineEnv(const EngineEnv&) = delete;
  EngineEnv& operator=(const EngineEnv&) = delete;

  std::string root() const { return root_.str(); }
  std::string program() const { return root_.str() + "/program"; }
  std::string roaming() const { return root_.str() + "/xdg-data"; }
  std::string local() const { return root_.str() + "/xdg-state"; }
  // Writes a file below the program folder and returns its path.
  std::string WriteProgramFile(std::string_view relative, std::string_view content) const {
    return root_.Write("program/" + std::string(relative), content).string();
  }
  std::string Write(std::string_view relative, std::string_view content) const {
    return root_.Write(relative, content).string();
  }

 private:
  TempDir root_;
  ScopedEnv data_;
  ScopedEnv state_;
};

}  // namespace testing_support
