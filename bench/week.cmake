# The week calendar: building the view model, painting the grid, a drag frame.
add_executable(week_view_bench ${CMAKE_CURRENT_LIST_DIR}/week_view_bench.cpp)
target_link_libraries(week_view_bench PRIVATE calmora_planner_ui Qt6::Test benchmark::benchmark)

# One tick of a running focus timer with the repaint of its figures.
add_executable(focus_tick_bench ${CMAKE_CURRENT_LIST_DIR}/focus_tick_bench.cpp)
target_link_libraries(focus_tick_bench PRIVATE calmora_planner_ui benchmark::benchmark)

# One undo on the 10,000-event document with the week's recompute and repaint, against the change itself;
# and the heap a history of 100 steps holds.
add_executable(undo_bench ${CMAKE_CURRENT_LIST_DIR}/undo_bench.cpp)
target_link_libraries(undo_bench PRIVATE calmora_planner_ui calmora_ui_core calmora_test_support Qt6::Test
  benchmark::benchmark)
