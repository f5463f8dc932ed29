# ccache when present: one cache outside the checkout, shared by every clone.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_DIR=$ENV{HOME}/.cache/ccache ${CCACHE_PROGRAM})
endif()
