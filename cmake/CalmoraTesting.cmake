# calmora_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [QT])
# Builds one GoogleTest executable and registers each of its tests with CTest.
# QT: link the Qt test main (a QApplication on the offscreen platform) instead of gtest_main.
function(calmora_add_gtest name)
  cmake_parse_arguments(T "QT" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_QT)
    target_link_libraries(${name} PRIVATE calmora_test_qt_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;CALMORA_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures;${T_ENVIRONMENT}")
endfunction()
