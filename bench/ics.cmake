# The iCalendar export; bench/CMakeLists.txt includes this file.
add_executable(ics_bench ${CMAKE_CURRENT_LIST_DIR}/ics_bench.cpp)
target_link_libraries(ics_bench PRIVATE calmora_ics calmora_test_support benchmark::benchmark_main)
