# Domain benchmarks; bench/CMakeLists.txt includes this file.
add_executable(domain_bench ${CMAKE_CURRENT_LIST_DIR}/domain_bench.cpp)
target_link_libraries(domain_bench PRIVATE calmora_domain benchmark::benchmark_main)
target_compile_definitions(domain_bench PRIVATE CALMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The week summary of the weekly cards and the sidebar after a planner action.
add_executable(week_summary_bench ${CMAKE_CURRENT_LIST_DIR}/week_summary_bench.cpp)
target_link_libraries(week_summary_bench PRIVATE calmora_domain calmora_test_support benchmark::benchmark_main)
