# calmora_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [QT] [ENVIRONMENT VAR=value ...])
# Builds one GoogleTest executable and registers each of its tests with CTest.
# QT: link the Qt test main (a QApplication on the offscreen platform) instead of gtest_main.
# Tests find their fixtures through the compile definition CALMORA_FIXTURES_DIR.
function(calmora_add_gtest name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE CALMORA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(T_QT)
    target_link_libraries(${name} PRIVATE calmora_test_qt_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen" ${T_ENVIRONMENT})
  string(REPLACE ";" "\\;" env "${env}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}")
endfunction()
