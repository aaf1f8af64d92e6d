# Test code itself is compiled without optimisation: it runs once per test and
# is mostly assertions, while optimising it took most of the test binaries'
# compile time. The code under test keeps its optimised build. The test main
# must match, since it makes the precompiled header the tests share.
function(vd_unoptimised_test_code target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# vd_add_test(<name> SOURCES a.cpp b.cpp LIBS vd_foundation ...)
# Builds one GoogleTest binary with the shared test main (which selects the
# offscreen Qt platform) and registers its tests with CTest.
function(vd_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE vd_testmain ${ARG_LIBS} GTest::gtest GTest::gmock)
  vd_use_pch(${name} TEST)
  # Test sources include their own moc files, so the target's collected one
  # stays empty; loading the precompiled header for it alone took seconds.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  vd_unoptimised_test_code(${name})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1"
               TIMEOUT 300)
endfunction()
