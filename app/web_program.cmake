# The browser edition's program: flindle.js and flindle.wasm in the build's web/ folder, which
# page/assemble_site.py turns into the site with the resources (${FLINDLE_RESOURCE_DIR}) as its
# packages; the page writes them into /resources before main. Included by the top-level file once
# the browser backend's targets exist.
add_executable(flindle_web
  ${CMAKE_CURRENT_LIST_DIR}/web_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner/run_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runner/first_screen_watch.cpp)
target_compile_definitions(flindle_web PRIVATE FLINDLE_EDITION="${FLINDLE_EDITION}")
target_link_libraries(flindle_web PRIVATE flindle_app flindle_web_platform)
target_link_options(flindle_web PRIVATE -sFORCE_FILESYSTEM -sEXPORTED_FUNCTIONS=_main,_malloc,_free)
set_target_properties(flindle_web PROPERTIES
  OUTPUT_NAME flindle
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/web)
add_dependencies(flindle_web flindle_resources)
