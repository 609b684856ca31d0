# The game as players get it.
#
# install: the Linux desktop way under CMAKE_INSTALL_PREFIX: bin/tidy-rooms,
# share/tidy-rooms/assets/, a .desktop entry and a scalable icon. The game finds
# its assets beside itself or under ../share/tidy-rooms/, so an installed copy
# needs no checkout. `cmake --install build/release --strip` strips the binary.
#
# dist (make dist): build/<preset>/dist/tidy-rooms/ with the stripped game, its
# assets, the entry and the icon, and build/<preset>/dist/tidy-rooms.zip of it.
include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Only the code the game reaches goes into it: each function and datum in a
# section of its own, unreferenced ones dropped at link time.
if(NOT TIDY_SANITIZE)
  foreach(layer IN LISTS TIDY_ALL_LAYERS)
    target_compile_options(${layer} PRIVATE -ffunction-sections -fdata-sections)
  endforeach()
  target_link_options(tidy-rooms PRIVATE -Wl,--gc-sections -Wl,--as-needed)
endif()

install(TARGETS tidy-rooms RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The room layout is the art generator's input, not the game's.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tidy-rooms/assets
        PATTERN room_layout.json EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/linux/tidy-rooms.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/linux/tidy-rooms.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(TIDY_DIST_DIR "${CMAKE_BINARY_DIR}/dist")
set(TIDY_DIST "${TIDY_DIST_DIR}/tidy-rooms")
file(MAKE_DIRECTORY "${TIDY_DIST_DIR}")
add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${TIDY_DIST}" "${TIDY_DIST_DIR}/tidy-rooms.zip"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${TIDY_DIST}"
  COMMAND ${CMAKE_STRIP} --strip-all -o "${TIDY_DIST}/tidy-rooms" "$<TARGET_FILE:tidy-rooms>"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/assets" "${TIDY_DIST}/assets"
  COMMAND ${CMAKE_COMMAND} -E rm -f "${TIDY_DIST}/assets/data/room_layout.json"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/cmake/linux/tidy-rooms.desktop"
          "${CMAKE_SOURCE_DIR}/cmake/linux/tidy-rooms.svg" "${TIDY_DIST}/"
  COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/cmake/zipdir.py" tidy-rooms.zip tidy-rooms
  WORKING_DIRECTORY "${TIDY_DIST_DIR}"
  DEPENDS tidy-rooms
  COMMENT "Bundling the game into ${TIDY_DIST_DIR}/tidy-rooms.zip"
  VERBATIM)

if(TIDY_BUILD_TESTS)
  add_test(NAME InstalledCopyRunsOnItsOwnAssets
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_BINARY_DIR}/install-check
                   -P ${CMAKE_SOURCE_DIR}/cmake/InstallCheck.cmake)
endif()
