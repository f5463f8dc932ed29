# Stops the build when a file of a target includes a header of a package its target does not
# link, a path with "../", or a header of a layer above it in its own package.
# -DLAYER=<target> -DPACKAGES=<package,...> -DALLOWED=<package the target may include,...>
# -DFORBIDDEN=<include prefix,...> -DSOURCE_LIST=<file naming one source a line>
# -DSTAMP=<file touched when every include is allowed>
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" PACKAGES "${PACKAGES}")
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
string(REPLACE "," ";" FORBIDDEN "${FORBIDDEN}")
list(JOIN ALLOWED ", " allowed_text)
file(STRINGS "${SOURCE_LIST}" sources)
set(faults "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
        if(line MATCHES "include[ \t]*[\"<][^\">]*\\.\\./")
            string(APPEND faults "\n  ${source}: ${line}\n    a path with ../: include it by "
                                 "its package's folder")
            continue()
        endif()
        if(line MATCHES "include[ \t]*[\"<]([A-Za-z0-9_]+)/")
            set(package ${CMAKE_MATCH_1})
            if(package IN_LIST PACKAGES AND NOT package IN_LIST ALLOWED)
                string(APPEND faults "\n  ${source}: ${line}\n    package ${package} is not "
                                     "linked by ${LAYER}, which may include ${allowed_text}")
                continue()
            endif()
        endif()
        foreach(prefix IN LISTS FORBIDDEN)
            if(line MATCHES "include[ \t]*[\"<]${prefix}/")
                string(APPEND faults "\n  ${source}: ${line}\n    ${prefix} is a higher layer")
            endif()
        endforeach()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "${LAYER} includes headers it may not:${faults}")
endif()
file(TOUCH "${STAMP}")
