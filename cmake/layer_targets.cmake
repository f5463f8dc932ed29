# A package of src/ in layers, lowest first. A layer's target compiles its folders (and FILES,
# paths in the package's folder) and links only the layers below it; the build stops when one of
# its files includes a header of a FORBIDDEN folder of the package (the layers above it).
# Called from the package's CMakeLists.txt, whose folder names the package: src/<package>.
function(workstation_layer target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;FILES;FORBIDDEN")
    set(sources ${arg_FILES})
    list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    foreach(folder IN LISTS arg_FOLDERS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
        list(APPEND sources ${found})
    endforeach()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    set_target_properties(${target} PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)

    set(source_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    list(JOIN sources "\n" lines)
    file(CONFIGURE OUTPUT ${source_list} CONTENT "${lines}\n")
    file(RELATIVE_PATH package ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    list(TRANSFORM arg_FORBIDDEN PREPEND ${package}/ OUTPUT_VARIABLE prefixes)
    list(JOIN prefixes "," prefixes)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp)
    set(script ${PROJECT_SOURCE_DIR}/cmake/check_layer_includes.cmake)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DLAYER=${target} -DFORBIDDEN=${prefixes}
                -DSOURCE_LIST=${source_list} -DSTAMP=${stamp} -P ${script}
        DEPENDS ${sources} ${source_list} ${script}
        COMMENT "Checking that ${target} includes no higher layer" VERBATIM)
    add_custom_target(${target}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${target}_includes)
endfunction()
