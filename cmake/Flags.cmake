# Compiler flags shared by every target of the project.
add_compile_options(
  -Wall -Wextra -Wsuggest-override -Woverloaded-virtual
  # The normal and the sanitizer builds must compute the same floats, so a level replays identically.
  -ffp-contract=off
)
if(KQ_WERROR)
  add_compile_options(-Werror)
endif()

if(KQ_SANITIZE STREQUAL "address-undefined")
  set(_kq_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_kq_san})
  add_link_options(${_kq_san})
elseif(KQ_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT KQ_SANITIZE STREQUAL "")
  message(FATAL_ERROR "KQ_SANITIZE: unknown value '${KQ_SANITIZE}'")
endif()

if(KQ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KQ_FUZZ needs clang (use the 'fuzz' preset)")
  endif()
  # Everything is instrumented for coverage and checked by ASan/UBSan; only the fuzz programs
  # themselves link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
  # The pixel loops of texture uploads give no coverage worth having, and tracing their compares
  # took most of the time of the targets that run the game.
  set_source_files_properties("${PROJECT_SOURCE_DIR}/engine/graphics/pixel_convert.cpp"
    PROPERTIES COMPILE_OPTIONS "-fno-sanitize-coverage=trace-cmp")
endif()
