#include "runtime/globals.h"

#include <cstdlib>

#include "runtime/handle_table.h"
#include "runtime/log.h"

namespace {

constinit ExitSteps g_exitSteps;
bool g_atExitInstalled = false;

}  // namespace

void ExitSteps::Add(const char* name, Step step) {
  if (count_ == kMaxSteps) {
    kqLog("globals", "too many exit steps; \"%s\" will not run", name ? name : "?");
    return;
  }
  entries_[count_++] = Entry{name, step};
}

void ExitSteps::RunAll() {
  // A step may register another (a first-use object built during shut-down); it runs too.
  while (count_ > 0) {
    const Entry entry = entries_[--count_];
    entry.step();
  }
}

void RegisterExitStep(const char* name, ExitSteps::Step step) {
  if (!g_atExitInstalled) {
    g_atExitInstalled = true;
    std::atexit(&RunExitSteps);
  }
  HandleTable::Init();  // registers the table's own step first, when it is not built yet
  g_exitSteps.Add(name, step);
}

void RunExitSteps() { g_exitSteps.RunAll(); }
