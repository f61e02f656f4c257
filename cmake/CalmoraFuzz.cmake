# Compiler settings of the fuzz build (CALMORA_BUILD_FUZZ): clang's libFuzzer with the address and
# undefined-behaviour sanitizers on every target, so the domain library is instrumented as well.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "CALMORA_BUILD_FUZZ needs clang for libFuzzer: configure a build folder of its own "
                      "with -DCMAKE_CXX_COMPILER=clang++-14 (scripts/fuzz does)")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

# Debian's clang 14 cannot use libstdc++ 12's <expected> (it needs newer concepts support); the shim
# stands in for it in this build only.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-std=c++2b")
check_cxx_source_compiles("#include <expected>
int main() { std::expected<int, int> e{1}; return *e - 1; }" CALMORA_HAVE_STD_EXPECTED)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT CALMORA_HAVE_STD_EXPECTED)
  add_compile_options(-include ${PROJECT_SOURCE_DIR}/tests/fuzz/expected_shim.h)
endif()
