# The programs the tests use beside our own code: independent dBase readers and writers, the XML
# checker, the X server tools and the package tools. Each is found once here, into TESSARO_<TOOL>
# (the program's path, or empty when it is missing). A test that needs a missing tool is skipped,
# not failed: GoogleTest cases check the path they were given (SKIP_WITHOUT in tests/support), and
# script tests are declared with tessaro_script_test. ./run turns TESSARO_REQUIRE_TEST_TOOLS on, so
# that there a missing tool stops the configuration instead of skipping tests.
option(TESSARO_REQUIRE_TEST_TOOLS "Fail the configuration when a test tool is missing" OFF)

set(TESSARO_TEST_TOOLS PYTHON3_DBF PYTHON3_DBFREAD PERL_XBASE OGRINFO OGR2OGR FPC XMLLINT XVFB_RUN XDOTOOL DPKG_DEB)
set(TESSARO_MISSING_TEST_TOOLS "")

# tessaro_test_tool(TOOL path why): records the tool, or its absence with the reason.
function(tessaro_test_tool tool path why)
  if(path)
    set(TESSARO_${tool} "${path}" PARENT_SCOPE)
  else()
    set(TESSARO_${tool} "" PARENT_SCOPE)
    set(TESSARO_MISSING_TEST_TOOLS ${TESSARO_MISSING_TEST_TOOLS} "${tool} (${why})" PARENT_SCOPE)
  endif()
endfunction()

# tessaro_program_with(program check...): the program if running it with the check arguments succeeds.
function(tessaro_program_with out program)
  set(${out} "" PARENT_SCOPE)
  if(program)
    execute_process(COMMAND ${program} ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      set(${out} "${program}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# The tools are looked up on the PATH only, as the tests' scripts and a shell would find them.
# The system's Python first: the readers are Debian packages of its python3, not of a virtualenv's.
find_program(TESSARO_PYTHON3_PROGRAM python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(TESSARO_PYTHON3_PROGRAM python3)
find_program(TESSARO_PERL_PROGRAM perl NO_CMAKE_SYSTEM_PATH)
find_program(TESSARO_OGRINFO_PROGRAM ogrinfo NO_CMAKE_SYSTEM_PATH)
find_program(TESSARO_OGR2OGR_PROGRAM ogr2ogr NO_CMAKE_SYSTEM_PATH)
find_program(TESSARO_FPC_PROGRAM fpc NO_CMAKE_SYSTEM_PATH)
find_program(TESSARO_XMLLINT_PROGRAM xmllint NO_CMAKE_SYSTEM_PATH)
find_program(TESSARO_XVFB_RUN_PROGRAM xvfb-run NO_CMAKE_SYSTEM_PATH)
find_program(TESSARO_XDOTOOL_PROGRAM xdotool NO_CMAKE_SYSTEM_PATH)
find_program(TESSARO_DPKG_DEB_PROGRAM dpkg-deb NO_CMAKE_SYSTEM_PATH)

tessaro_program_with(python3_dbf "${TESSARO_PYTHON3_PROGRAM}" -c "import dbf")
tessaro_program_with(python3_dbfread "${TESSARO_PYTHON3_PROGRAM}" -c "import dbfread")
tessaro_program_with(perl_xbase "${TESSARO_PERL_PROGRAM}" -MXBase -e 1)
tessaro_test_tool(PYTHON3_DBF "${python3_dbf}" "python3 with python3-dbf")
tessaro_test_tool(PYTHON3_DBFREAD "${python3_dbfread}" "python3 with python3-dbfread")
tessaro_test_tool(PERL_XBASE "${perl_xbase}" "perl with libdbd-xbase-perl")
foreach(tool OGRINFO OGR2OGR FPC XMLLINT XVFB_RUN XDOTOOL DPKG_DEB)
  if(TESSARO_${tool}_PROGRAM)
    tessaro_test_tool(${tool} "${TESSARO_${tool}_PROGRAM}" "")
  else()
    string(TOLOWER "${tool}" program)
    string(REPLACE "_" "-" program "${program}")
    tessaro_test_tool(${tool} "" "${program} not on the PATH")
  endif()
endforeach()

if(TESSARO_MISSING_TEST_TOOLS)
  list(JOIN TESSARO_MISSING_TEST_TOOLS ", " missing)
  if(TESSARO_REQUIRE_TEST_TOOLS)
    message(FATAL_ERROR "Test tools missing: ${missing}")
  endif()
  message(STATUS "Test tools missing, their tests are skipped: ${missing}")
endif()

# tessaro_script_test(NAME name TOOLS tools... COMMAND command...): a test run by a script; when one
# of its tools is missing it is registered as skipped, saying which.
function(tessaro_script_test)
  cmake_parse_arguments(ARG "" "NAME" "TOOLS;COMMAND" ${ARGN})
  set(missing "")
  foreach(tool ${ARG_TOOLS})
    if(NOT TESSARO_${tool})
      list(APPEND missing ${tool})
    endif()
  endforeach()
  if(missing)
    add_test(NAME ${ARG_NAME} COMMAND ${CMAKE_COMMAND} -E echo "Skipped: no ${missing} here")
    set_tests_properties(${ARG_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "Skipped: no ")
  else()
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_COMMAND})
  endif()
endfunction()
