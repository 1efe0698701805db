#pragma once
// The folders' test hook. Only tests and benchmarks include this header.

#include <string_view>

#include "engine/platform/sys_folders.h"

// Makes another folder the program folder; "" goes back to the current folder.
void sysSetProgramFolder(std::string_view path);
