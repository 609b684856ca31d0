# Installs the build into a fresh prefix and plays a few frames from there: the
# installed copy must run, and run on its own assets rather than the checkout's.
# cmake -DBUILD=<build dir> -DWORK=<scratch dir> -P InstallCheck.cmake
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${WORK}/prefix" --strip
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc})")
endif()
foreach(f bin/tidy-rooms share/applications/tidy-rooms.desktop share/icons/hicolor/scalable/apps/tidy-rooms.svg
          share/tidy-rooms/assets/scenes/Room.json)
  if(NOT EXISTS "${WORK}/prefix/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
set(run "${WORK}/prefix/bin/tidy-rooms" --headless --room 1 --frames 3 --data-dir "${WORK}/data")
execute_process(COMMAND ${run} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}): ${out}")
endif()
# Without its Room scene the installed copy must fail, even beside a checkout.
file(REMOVE "${WORK}/prefix/share/tidy-rooms/assets/scenes/Room.json")
execute_process(COMMAND ${run} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0 OR NOT out MATCHES "share/tidy-rooms/assets/scenes/Room.json")
  message(FATAL_ERROR "the installed game did not read its own assets (${rc}): ${out}")
endif()
file(REMOVE_RECURSE "${WORK}")
