# Domain benchmarks; bench/CMakeLists.txt includes this file.
add_executable(domain_bench ${CMAKE_CURRENT_LIST_DIR}/domain_bench.cpp)
target_link_libraries(domain_bench PRIVATE calmora_domain benchmark::benchmark_main)
