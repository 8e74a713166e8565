# Writes a ctest file naming every test of a gtest binary, run after the binary is built:
#   cmake -DBINARY=… -DLABEL=… -DWORKING_DIRECTORY=… -DOUTPUT=… -P list_tests.cmake
# Listing only prints names, so it waits for the binary however busy the machine is.
execute_process(COMMAND "${BINARY}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status WORKING_DIRECTORY "${WORKING_DIRECTORY}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BINARY} --gtest_list_tests failed (${status}):\n${listing}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
foreach(line IN LISTS lines)
  # Parameters are shown after "  # "; the name stops there.
  string(REGEX REPLACE "  #.*$" "" line "${line}")
  if(line MATCHES "^  ([^ ]+)$")
    set(test "${suite}${CMAKE_MATCH_1}")
    string(APPEND script "add_test([==[${test}]==] \"${BINARY}\" [==[--gtest_filter=${test}]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES LABELS ${LABEL} WORKING_DIRECTORY \"${WORKING_DIRECTORY}\")\n")
  elseif(line MATCHES "^([^ ]+)$")
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()
file(WRITE "${OUTPUT}.new" "${script}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
