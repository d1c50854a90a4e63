# Registers GoogleTest and Qt Test executables with CTest.
find_package(GTest QUIET)
if(NOT GTest_FOUND AND EXISTS /usr/src/googletest/CMakeLists.txt)
  # No GoogleTest is packaged for the Windows cross build; Debian ships its source, built here with the tests.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
elseif(NOT GTest_FOUND)
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# tessaro_gtest(NAME SOURCES sources... LIBS libs... [ENVIRONMENT vars...]): one GoogleTest executable;
# each of its cases is a CTest test of its own (ctest -R picks one). The cases are listed when CTest
# runs, so building does not run the tests. The cases of one executable run one after another, as
# they did when the executable was one test: some share fixed places on disk. Names leave out the
# parameter values, which print as bytes that change from run to run. In a cross build the executable
# is one test (GTEST_FILTER picks cases).
function(tessaro_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # test_tools.h: skipping for a missing tool or privilege, which the ci and sanitize presets forbid.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  set(properties TIMEOUT 600 RESOURCE_LOCK ${name})
  if(ARG_ENVIRONMENT)
    list(JOIN ARG_ENVIRONMENT "\\;" environment)
    list(APPEND properties ENVIRONMENT "${environment}")
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator (Wine) each process start costs seconds: the whole executable is one test.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ${properties})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES NO_PRETTY_TYPES
    PROPERTIES ${properties})
endfunction()

# tessaro_qtest(NAME SOURCES sources... LIBS libs...): one Qt Test executable, run offscreen.
function(tessaro_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets)
  target_compile_definitions(${name} PRIVATE TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=120000")
endfunction()
