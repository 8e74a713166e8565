# Runs each benchmark executable once, to prove it starts and finishes without error: a minimum
# time of 0 makes every benchmark a single iteration, so a busy machine only makes it slower.
# Usage: cmake -DBENCHMARKS="a|b" -DFILTER=regex -P run_smoke.cmake
string(REPLACE "|" ";" benchmarks "${BENCHMARKS}")
foreach(benchmark IN LISTS benchmarks)
  execute_process(
    COMMAND ${benchmark} --benchmark_min_time=0 --benchmark_filter=${FILTER}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  message("${output}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${benchmark} exited with ${result}")
  endif()
  if(output MATCHES "ERROR OCCURRED")
    message(FATAL_ERROR "${benchmark} reported an error")
  endif()
endforeach()
