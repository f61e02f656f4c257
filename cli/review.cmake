# calmora-cli's review subcommands as a library (they paint the share card, so they need Qt's GUI module);
# cli/CMakeLists.txt includes this file and links calmora_cli_review into calmora-cli. The guard lets the
# tests include it too.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/domain.cmake)
add_library(calmora_cli_review STATIC ${CMAKE_CURRENT_LIST_DIR}/review_commands.cpp)
target_link_libraries(calmora_cli_review PUBLIC calmora_cli_domain calmora_review_ui PRIVATE calmora_host)
