/*
 * Both functions query the environment afresh at each call; nothing is cached between calls.
 */
#include "engine/platform/sys_env.h"

#include <cstdlib>
#include <cstring>

bool sysHeadless() {
  const char* v = std::getenv("KQ_HEADLESS");
  return v && *v && std::strcmp(v, "0") != 0;
}

std::string sysGetEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
