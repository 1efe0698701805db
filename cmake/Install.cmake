# What `cmake --install` puts where, by the freedesktop.org conventions (GNUInstallDirs):
#   bin/kq                                      the game
#   share/kq/                                   its data tree (the generated sample campaign)
#   share/applications/org.kqengine.kq.desktop  the desktop's menu entry
#   share/icons/hicolor/<N>x<N>/apps/org.kqengine.kq.png
#   share/metainfo/org.kqengine.kq.metainfo.xml the software centres' description
# The installed game runs on its own data from any working folder: main enters share/kq, found
# relative to the executable (so a prefix can be moved whole), before it looks at the working folder.
#
#   cmake --preset install && cmake --build --preset install && cmake --install build/install --prefix ~/.local
include(GNUInstallDirs)

set(KQ_PROGRAM_NAME kq)
set(KQ_APP_ID org.kqengine.kq)
set(KQ_DATA_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/${KQ_PROGRAM_NAME}")

file(RELATIVE_PATH data_from_bin "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${KQ_DATA_INSTALL_DIR}")
target_compile_definitions(game PRIVATE KQ_DATA_FROM_EXECUTABLE="${data_from_bin}")

# The icon in the theme's sizes, painted by the game's own painter.
set(icons_dir "${CMAKE_BINARY_DIR}/icons")
add_custom_command(
  OUTPUT "${icons_dir}/256x256/apps/${KQ_APP_ID}.png"
  COMMAND icongen "${icons_dir}" "${KQ_APP_ID}"
  DEPENDS icongen
  COMMENT "Painting the program's icons"
  VERBATIM)
add_custom_target(program_icons ALL DEPENDS "${icons_dir}/256x256/apps/${KQ_APP_ID}.png")

configure_file(packaging/kq.desktop.in "${CMAKE_BINARY_DIR}/packaging/${KQ_APP_ID}.desktop" @ONLY)
configure_file(packaging/kq.metainfo.xml.in "${CMAKE_BINARY_DIR}/packaging/${KQ_APP_ID}.metainfo.xml" @ONLY)

install(PROGRAMS "$<TARGET_FILE:game>" DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME "${KQ_PROGRAM_NAME}")
install(DIRECTORY "${KQ_SAMPLE_DIR}/" DESTINATION "${KQ_DATA_INSTALL_DIR}")
install(DIRECTORY "${icons_dir}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES "${CMAKE_BINARY_DIR}/packaging/${KQ_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_BINARY_DIR}/packaging/${KQ_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
