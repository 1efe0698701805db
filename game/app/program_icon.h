#pragma once
// The program's icon resources. The program carries no resource files: its one icon, group 102,
// the window's big icon, is a 32 x 32 picture painted here when it is asked for (a tree on a hill
// under the sky, in a rounded square), the same pixels every time. The same picture at other sizes
// is the icon an installed game shows in the desktop's menus (tools/icongen writes it).

#include <cstdint>
#include <vector>

namespace Game {

inline constexpr int kWindowIconId = 102;
inline constexpr int kProgramIconSize = 32;

// The RGBA pixels, rows top-down, of icon resource `id`: kProgramIconSize squared pixels for
// kWindowIconId, none for any other id.
std::vector<uint8_t> LoadProgramIcon(int id);

// The icon's picture at `size` x `size` pixels (RGBA, rows top-down): the 32 x 32 picture's shapes
// scaled; at 32 exactly LoadProgramIcon's pixels. None for a size below 1 or above 1024.
std::vector<uint8_t> PaintProgramIcon(int size);

}  // namespace Game
