# Runs AUTOMOC's moc through cmake/moc-cache.sh, which keeps moc's results outside the build
# folder, so a fresh clone does not run moc over every header again. Call
# workstation_cache_moc() at the end of a top-level CMakeLists.txt: it sets AUTOMOC_EXECUTABLE on
# every target defined by then (CMake 3.25 has no variable that does it).
include(${CMAKE_CURRENT_LIST_DIR}/collect_targets.cmake)
set(workstation_moc_cache_script ${CMAKE_CURRENT_LIST_DIR}/moc-cache.sh)

function(workstation_cache_moc)
    find_program(workstation_sha256sum sha256sum)
    if(NOT TARGET Qt6::moc OR NOT workstation_sha256sum)
        return()
    endif()
    get_target_property(moc Qt6::moc IMPORTED_LOCATION)
    get_filename_component(source_root ${workstation_moc_cache_script}/../.. ABSOLUTE)
    set(wrapper ${CMAKE_BINARY_DIR}/moc-cached)
    file(CONFIGURE OUTPUT ${wrapper} @ONLY CONTENT
"#!/bin/sh
exec \"@workstation_moc_cache_script@\" \"@source_root@\" \"@CMAKE_BINARY_DIR@\" \"@moc@\" \"$@\"
")
    file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    workstation_collect_targets(${CMAKE_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        get_target_property(imported ${target} IMPORTED)
        if(automoc AND NOT imported)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
        endif()
    endforeach()
endfunction()
