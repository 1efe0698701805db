#pragma once
// Process environment switches of the engine.

#include <string>

// The engine's headless switch (environment KQ_HEADLESS set to anything but "" or "0"): no modal
// message box is ever shown; a box's text goes to the log instead. Tests and CI run headless.
bool sysHeadless();

// The value of an environment variable, or "" when it is not set.
std::string sysGetEnv(const char* name);
