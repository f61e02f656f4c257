# calmora-cli's ics subcommand as a library; cli/CMakeLists.txt includes this file and links calmora_cli_ics
# into calmora-cli. The guard lets the tests include it too.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/domain.cmake)
add_library(calmora_cli_ics STATIC ${CMAKE_CURRENT_LIST_DIR}/ics_commands.cpp)
target_link_libraries(calmora_cli_ics PUBLIC calmora_cli_domain calmora_ics)
