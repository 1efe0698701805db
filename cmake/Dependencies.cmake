# Every dependency is a Debian package (scripts/deps.sh installs them) found through pkg-config.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLDEPS REQUIRED IMPORTED_TARGET opengl egl)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
find_package(Threads REQUIRED)

# The platform seam: only engine/platform/ includes SDL or OpenGL headers; the rest of the
# engine links these libraries through it.
add_library(kq_platform_deps INTERFACE)
add_library(kq::platform ALIAS kq_platform_deps)
target_link_libraries(kq_platform_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::GLDEPS PkgConfig::ZLIB PkgConfig::MINIZIP PkgConfig::PNG
  PkgConfig::JPEG PkgConfig::STB PkgConfig::PUGIXML PkgConfig::VORBIS Threads::Threads)
target_compile_definitions(kq_platform_deps INTERFACE GL_GLEXT_PROTOTYPES)

if(KQ_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KQ_BENCH)
  find_package(benchmark REQUIRED)
  # The reference the resource-pack benchmark measures against. Its zip.h shares its name with
  # minizip's, whose folder comes first on the include path: the benchmark names it by path.
  pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
  pkg_get_variable(LIBZIP_INCLUDEDIR libzip includedir)
endif()
