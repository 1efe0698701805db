# Helpers that let each folder grow by adding files, without editing the build.

# kq_library(<name> DIR <folder> [DEPS <targets>...] [EXCLUDE <files>...])
# A static library of every .cpp under <folder>.
function(kq_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${PROJECT_SOURCE_DIR}/${ex}")
  endforeach()
  if(NOT sources)
    # A layer that has no code yet still links; it grows as its subsystems land.
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(CONFIGURE OUTPUT "${stub}" CONTENT "// ${ARG_DIR}/ has no sources yet.\n")
    set(sources "${stub}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# The libraries every program of the project may link: the whole stack. The game library is linked
# whole: its screens and object classes register themselves from static initialisers, which the
# linker would otherwise drop as unreferenced. Only programs (and the test support every test
# program links) take it: a static library that linked it too would bring it into a program twice,
# and a plain kq_game beside it is refused by CMake. Libraries that need the layers below the game
# link kq_presentation.
set(KQ_ALL_LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,kq_game>" CACHE INTERNAL "")
