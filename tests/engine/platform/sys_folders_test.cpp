/*
 * Checks where the user's folders and the program folder are taken from. The environment is
 * replaced through ScopedEnv and points into a temporary home, so the folders that get created do
 * not touch the real one. The program folder is process-wide state, so its test ends by clearing
 * the override.
 */
#include "engine/platform/sys_folders.h"

#include <gtest/gtest.h>

#include "engine/platform/sys_files.h"
#include "engine/platform/sys_folders_testing.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

TEST(UserFolders, ComeFromXdgAndAreCreatedWithTheirParents) {
  TempDir home;
  const std::string data = home.str() + "/x/data";
  const std::string state = home.str() + "/y/state";
  ScopedEnv h("HOME", home.str().c_str());
  ScopedEnv d("XDG_DATA_HOME", data.c_str());
  // The trailing slash is added on purpose: the result is expected without it.
  ScopedEnv s("XDG_STATE_HOME", (state + "/").c_str());
  EXPECT_EQ(sysGetUserFolder(SysUserFolder::Roaming), data);
  EXPECT_EQ(sysGetUserFolder(SysUserFolder::Local), state);
  EXPECT_TRUE(sysIsFolder(data));
  EXPECT_TRUE(sysIsFolder(state));
}

TEST(UserFolders, FallBackUnderHomeWhenXdgIsUnsetEmptyOrRelative) {
  TempDir home;
  ScopedEnv h("HOME", home.str().c_str());
  // The XDG rules allow only absolute paths here, so a relative value counts as unset.
  ScopedEnv d("XDG_DATA_HOME", "relative/path");
  ScopedEnv s("XDG_STATE_HOME", "");
  EXPECT_EQ(sysGetUserFolder(SysUserFolder::Roaming), home.str() + "/.local/share");
  EXPECT_EQ(sysGetUserFolder(SysUserFolder::Local), home.str() + "/.local/state");
  EXPECT_TRUE(sysIsFolder(home.str() + "/.local/state"));
}

TEST(ProgramFolder, IsTheCurrentFolderUnlessOverridden) {
  EXPECT_EQ(sysGetProgramFolder(), sysGetCurrentFolder());
  sysSetProgramFolder("/some\\where/");
  EXPECT_EQ(sysGetProgramFolder(), "/some/where");
  // An empty name removes the override, after which the current folder counts again.
  sysSetProgramFolder("");
  EXPECT_EQ(sysGetProgramFolder(), sysGetCurrentFolder());
}

}  // namespace
