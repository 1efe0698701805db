#pragma once
// The program's icon resources. The program carries no resource files: its one icon, group 102,
// the window's big icon, is a 32 x 32 picture painted here when it is asked for (a tree on a hill
// under the sky, in a rounded square), the same pixels every time.

#include <cstdint>
#include <vector>

namespace Game {

inline constexpr int kWindowIconId = 102;
inline constexpr int kProgramIconSize = 32;

// The RGBA pixels, rows top-down, of icon resource `id`: kProgramIconSize squared pixels for
// kWindowIconId, none for any other id.
std::vector<uint8_t> LoadProgramIcon(int id);

}  // namespace Game
