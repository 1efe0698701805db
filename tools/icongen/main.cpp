// icongen: the program's icon (game/app/program_icon.h) as the PNG files a desktop shows in its
// menus, in the icon theme's layout: <folder>/<N>x<N>/apps/<name>.png for N = 16, 24, 32, 48, 64,
// 128 and 256. The same pictures every run.
//
//   icongen OUT-FOLDER ICON-NAME
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "game/app/program_icon.h"
#include "tools/imagegen/imagegen.h"

namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool WriteThemeIcons(const std::filesystem::path& root, std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
    std::fprintf(stderr, "icongen: \"%.*s\" is no icon name\n", static_cast<int>(name.size()), name.data());
    return false;
  }
  for (const int size : kIconSizes) {
    const std::filesystem::path folder = root / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    imagegen::Picture picture(size, size);
    picture.rgba = Game::PaintProgramIcon(size);
    const std::filesystem::path file = folder / (std::string(name) + ".png");
    if (error || !imagegen::WriteBytes(file, imagegen::PngBytes(picture))) {
      std::fprintf(stderr, "icongen: cannot write %s\n", file.string().c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) return WriteThemeIcons(argv[1], argv[2]) ? 0 : 1;
  std::fprintf(stderr, "usage: icongen OUT-FOLDER ICON-NAME\n");
  return 2;
}
