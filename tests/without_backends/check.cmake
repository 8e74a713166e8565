# Builds the game library from a copy of the tree that holds no backend, program entry or runner,
# with the backends off, links it into a program on a bare platform and runs that: the engine and
# the game need no SDL, libcurl or FFmpeg.
#   cmake -DSOURCE=<tree> -DWORK=<folder> -P check.cmake
set(copy ${WORK}/source)
file(REMOVE_RECURSE ${copy})
file(MAKE_DIRECTORY ${copy}/flindle)
file(COPY ${SOURCE}/CMakeLists.txt DESTINATION ${copy}/flindle)
file(COPY ${SOURCE}/engine DESTINATION ${copy}/flindle PATTERN backend EXCLUDE)
file(COPY ${SOURCE}/app DESTINATION ${copy}/flindle PATTERN runner EXCLUDE PATTERN main.cpp EXCLUDE PATTERN web_main.cpp EXCLUDE)
file(COPY ${CMAKE_CURRENT_LIST_DIR}/bare_platform_main.cpp DESTINATION ${copy})
file(WRITE ${copy}/CMakeLists.txt [=[
cmake_minimum_required(VERSION 3.25)
project(FlindleWithoutBackends CXX)
set(FLINDLE_BACKENDS OFF)
add_subdirectory(flindle)
add_executable(bare_platform bare_platform_main.cpp)
target_link_libraries(bare_platform PRIVATE flindle_app)
]=])

execute_process(COMMAND ${CMAKE_COMMAND} -S ${copy} -B ${WORK}/build -DCMAKE_BUILD_TYPE=RelWithDebInfo
                RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring without backends failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target bare_platform -j 2 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the game library does not build and link without the backends")
endif()
execute_process(COMMAND ${WORK}/build/bare_platform RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the game did not run on the bare platform")
endif()
