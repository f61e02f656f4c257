# The Windows programs of the test run: the Qt-free code built by the MinGW-w64 cross compiler in
# build/windows (a build of its own, CALMORA_BUILD_WINDOWS_TESTS), and one CTest test here that runs
# that build's tests under Wine. scripts/setup installs the compilers, GoogleTest's sources and Wine.
include(ExternalProject)

find_program(CALMORA_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(CALMORA_WINE wine64 HINTS /usr/lib/wine)
# scripts/test turns it on; a developer's own build leaves it off unless asked, for the time it takes.
option(CALMORA_WINDOWS_PROGRAMS "Build the Qt-free code as Windows programs and run their tests under Wine" OFF)
if(NOT CALMORA_WINDOWS_PROGRAMS)
  return()
endif()
if(NOT CALMORA_MINGW_CXX OR NOT CALMORA_WINE OR NOT EXISTS /usr/src/googletest/CMakeLists.txt)
  message(FATAL_ERROR "The Windows programs need g++-mingw-w64-x86-64-posix, wine64 and googletest "
                      "(scripts/setup installs them), or -DCALMORA_WINDOWS_PROGRAMS=OFF")
endif()

# The settings the Windows build takes over from this one.
set(forwarded)
if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(APPEND forwarded -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
       -DCMAKE_C_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
# The package names its folder twice; one is the folder.
get_target_property(nlohmann_include nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
list(GET nlohmann_include 0 nlohmann_include)
ExternalProject_Add(calmora_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROJECT_BINARY_DIR}/windows
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS
    -DCALMORA_BUILD_WINDOWS_TESTS=ON
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/MinGW-w64.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DCALMORA_NLOHMANN_INCLUDE=${nlohmann_include}
    ${forwarded}
  # Lean: the programs only run the tests, so no debug information and light optimisation, which keep
  # the time this build adds to a test run down.
  CMAKE_CACHE_ARGS "-DCMAKE_CXX_FLAGS_RELEASE:STRING=-O1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE:STRING=-O1 -DNDEBUG"
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

add_test(NAME windows_programs_under_wine
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${PROJECT_BINARY_DIR}/windows --output-on-failure --timeout 600)
set_tests_properties(windows_programs_under_wine PROPERTIES TIMEOUT 1200)
