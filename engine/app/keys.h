#pragma once
// The key codes of the application events (app_events.h): the engine's virtual-key numbers
// (vk::kEscape, vk::kReturn, vk::kUp, vk::kDown, ..., letters and digits as their own codes). The
// game reads its keys here; the table itself belongs to the platform layer, which makes the codes.
//
//   if (event.wParam == vk::kEscape) Close();

#include "engine/platform/sys_keys.h"
