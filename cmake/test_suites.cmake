# Registers a GoogleTest executable's tests with ctest a suite at a time: each ctest test runs up
# to `workstation_suite_chunk` tests of one GoogleTest suite in one process, named after the suite
# ("Suite", or "Suite#1", "Suite#2" when it is split). A process per test cost more than most
# tests: loading the executable, the application object and the first fonts took about 0.1 CPU-s
# each, more than half of the suite's CPU time.
# The list is read when ctest starts (as gtest_discover_tests' PRE_TEST mode does) and again
# whenever the executable is newer than it; cmake/write_test_suites.cmake writes it.
set(workstation_suite_chunk 8)
set(workstation_write_test_suites ${CMAKE_CURRENT_LIST_DIR}/write_test_suites.cmake)

function(workstation_discover_test_suites target)
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
    file(GENERATE OUTPUT ${base}_suites_include.cmake CONTENT "\
set(exe [==[$<TARGET_FILE:${target}>]==])
set(suites [==[${base}_suites.cmake]==])
if(NOT EXISTS \"\${suites}\" OR \"\${exe}\" IS_NEWER_THAN \"\${suites}\")
    set(workdir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(chunk ${workstation_suite_chunk})
    include([==[${workstation_write_test_suites}]==])
endif()
include(\"\${suites}\")
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_suites_include.cmake)
endfunction()
