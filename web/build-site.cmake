# Builds the browser version into BUILD_DIR/site with Debian's emscripten:
#   cmake -DSOURCE_DIR=. -DBUILD_DIR=build/web -P web/build-site.cmake
# Used by `make web` and by the browser test of the native build.
if(NOT SOURCE_DIR OR NOT BUILD_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=... -DBUILD_DIR=... -P build-site.cmake")
endif()
if(NOT JOBS)
  set(JOBS $ENV{JOBS})
endif()
if(NOT JOBS)
  cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)
endif()

set(_configure emcmake ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -DCMAKE_BUILD_TYPE=Release)
find_program(_ccache ccache)
if(_ccache)
  list(APPEND _configure -DCMAKE_CXX_COMPILER_LAUNCHER=${_ccache})
endif()
if(NOT EXISTS ${BUILD_DIR}/CMakeCache.txt)
  execute_process(COMMAND ${_configure} COMMAND_ERROR_IS_FATAL ANY)
endif()
# A build of its own, not a part of the make that may have called us.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MAKELEVEL
                        ${CMAKE_COMMAND} --build ${BUILD_DIR} -j ${JOBS} COMMAND_ERROR_IS_FATAL ANY)
