# The Windows test build (CALMORA_BUILD_WINDOWS_TESTS, configured with cmake/MinGW-w64.cmake): the Qt-free
# code and its tests as Windows programs, which CTest runs under Wine in a prefix inside this build folder.

# Linked statically, so Wine needs none of the compiler's runtime DLLs. MinGW's GCC 12 defines
# std::type_info::operator== inline under C++23 and again in its static libstdc++; the two are the same.
add_link_options(-static -Wl,--allow-multiple-definition)
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)

# nlohmann/json is header-only: its folder alone, never the Linux system headers beside it.
set(CALMORA_NLOHMANN_INCLUDE "/usr/include" CACHE PATH "Folder holding nlohmann/json.hpp")
set(nlohmann_only ${CMAKE_BINARY_DIR}/nlohmann-include)
file(MAKE_DIRECTORY ${nlohmann_only})
file(CREATE_LINK ${CALMORA_NLOHMANN_INCLUDE}/nlohmann ${nlohmann_only}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${nlohmann_only})

# GoogleTest from Debian's sources (package googletest), built by the same compiler.
set(CALMORA_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${CALMORA_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)

# Every test program runs through Wine: add_test() puts this in front of a target's path.
set(CALMORA_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/windows/wine-run;${CALMORA_WINE_PREFIX})

enable_testing()

# The same signature as the Linux build's: one CTest test per program (each Wine start costs a
# fraction of a second, too much for one per test case).
function(calmora_add_gtest name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(T_QT)
    message(FATAL_ERROR "${name}: the Windows test build has no Qt")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE CALMORA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  add_test(NAME ${name} COMMAND ${name})
  if(T_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
endfunction()
