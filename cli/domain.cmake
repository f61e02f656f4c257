# calmora-cli's domain subcommands as a library; cli/CMakeLists.txt includes this file and links
# calmora_cli_domain into calmora-cli. The guard lets the tests include it too.
include_guard(GLOBAL)
add_library(calmora_cli_domain STATIC ${CMAKE_CURRENT_LIST_DIR}/domain_commands.cpp)
target_link_libraries(calmora_cli_domain PUBLIC calmora_domain calmora_common)
