# ccache when present: one cache outside the checkout, shared by every clone. Paths are taken relative to the
# checkout, so the fuzz tree (fuzz/, compiling sources beside it) hits the cache from any clone.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    get_filename_component(ccache_basedir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${ccache_basedir} CCACHE_NOHASHDIR=1
        CCACHE_DIR=$ENV{HOME}/.cache/ccache
        CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
endif()
