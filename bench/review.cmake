# The insights charts and the share card: painting after a change, hover repaints, card and PNG.
add_executable(review_bench ${CMAKE_CURRENT_LIST_DIR}/review_bench.cpp)
target_link_libraries(review_bench PRIVATE calmora_review_ui benchmark::benchmark)
