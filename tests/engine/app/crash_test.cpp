/*
 * Crashes forked children on purpose and checks from the parent what the crash handler leaves
 * behind. The fixture prepares a program folder with a game.ini and a "dump" folder; the child
 * enters it, installs the handler and runs the crashing code. The results come back as the wait
 * status and as report files in the local folder, which the parent reads once the child has ended.
 */
#include "engine/app/crash.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/app/settings.h"
#include "engine/platform/sys_crash.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EngineEnv;
using testing_support::ReadFile;

// Runs `body` in a forked child and returns its wait status.
int InChild(const std::function<void()>& body) {
  // Text still buffered at the fork would be copied into the child and could be written twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child must leave through _exit, or it would go on running the remaining tests as a
    // second test process.
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

class CrashReports : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name gives the folder the reports go to: "Crashy" below env.local().
    env.WriteProgramFile("game.ini", "[main]\nname=Crashy\n");
    fs::create_directories(env.program() + "/dump");
  }
  // Installs the handler from the program folder (where the "dump" marker is) and runs `crash`.
  int CrashWith(const std::function<void()>& crash) {
    return InChild([&] {
      // The folder is changed in the child only, so the parent's working folder stays. Codes 2, 3
      // and 4 tell a failed setup from a handled crash, which ends with 128 plus the signal
      // number.
      if (::chdir(env.program().c_str()) != 0) ::_exit(2);
      if (!dbgInstallCrashHandler("dump", "", "0.0")) ::_exit(3);
      crash();
      ::_exit(4);  // not reached
    });
  }
  EngineEnv env;
};

TEST_F(CrashReports, AFaultInAChildLeavesAReportAndAnErrorStatus) {
  // A page without access rights gives a fault at a known address. It is mapped before the fork,
  // so the child inherits it at the same address and the parent can look for that address in the
  // report.
  void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  // Without volatile the compiler could drop the write, and nothing would fault.
  const int status = CrashWith([page] { *static_cast<volatile int*>(page) = 1; });
  ::munmap(page, 4096);

  ASSERT_TRUE(WIFEXITED(status)) << status;
  // The child exits by itself instead of dying of the signal: 128 + 11 = 139.
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV);
  const std::string report = ReadFile(env.local() + "/Crashy/dump0.0.0.dmp");
  EXPECT_NE(report.find("Crash report of Crashy, version 0.0"), std::string::npos) << report;
  EXPECT_NE(report.find("signal: 11 SIGSEGV"), std::string::npos) << report;
  char address[64];
  std::snprintf(address, sizeof address, "address: 0x%016jx", static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(page)));
  EXPECT_NE(report.find(address), std::string::npos) << report;
  EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
#if defined(__x86_64__)
  EXPECT_NE(report.find("rip = 0x"), std::string::npos) << "[main] crash=0 adds the registers";
#endif
}

TEST_F(CrashReports, TakenNamesAreSkippedAndNeverOverwritten) {
  const std::string folder = env.local() + "/Crashy";
  fs::create_directories(folder);
  env.Write("xdg-state/Crashy/dump0.0.0.dmp", "first");
  env.Write("xdg-state/Crashy/dump0.0.1.dmp", "second");
  // The digits 0 and 1 are taken, so the report must go to dump0.0.2.dmp.
  const int status = CrashWith([] { ::abort(); });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGABRT);
  EXPECT_EQ(ReadFile(folder + "/dump0.0.0.dmp"), "first");
  EXPECT_EQ(ReadFile(folder + "/dump0.0.1.dmp"), "second");
  EXPECT_NE(ReadFile(folder + "/dump0.0.2.dmp").find("signal: 6 SIGABRT"), std::string::npos);
}

TEST_F(CrashReports, WhenAllTenNamesAreTakenTheSignalTakesItsCourse) {
  for (char c = '0'; c <= '9'; ++c) env.Write(std::string("xdg-state/Crashy/dump0.0.") + c + ".dmp", "taken");
  const int status = CrashWith([] { ::raise(SIGFPE); });
  // With no free name left the child really dies of SIGFPE, so the status is a signal and not an
  // exit code.
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGFPE);
}

TEST_F(CrashReports, NothingIsInstalledWithoutTheDumpFolder) {
  fs::remove(env.program() + "/dump");
  // Here 0 is the good result: it means that the install call returned false.
  const int status = InChild([&] {
    if (::chdir(env.program().c_str()) != 0) ::_exit(2);
    ::_exit(dbgInstallCrashHandler("dump", "", "0.0") ? 1 : 0);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dbgCrashReportPath("/reports", "1.2"), "/reports/dump1.2.0.dmp");
}

}  // namespace
