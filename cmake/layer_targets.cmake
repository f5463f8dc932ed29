# The floors of the build: packages that include only what they link, and layers inside a package.
#
# A package of src/ in layers, lowest first. A layer's target compiles its folders (and FILES,
# paths in the package's folder) and links only the layers below it; the build stops when one of
# its files includes a header of a FORBIDDEN folder of the package (the layers above it; the
# check is workstation_check_includes's). Called from the package's CMakeLists.txt, whose folder
# names the package: src/<package>.
include(${CMAKE_CURRENT_LIST_DIR}/collect_targets.cmake)
set(workstation_include_check_script ${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake)

function(workstation_layer target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;FILES;FORBIDDEN")
    set(sources ${arg_FILES})
    list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    foreach(folder IN LISTS arg_FOLDERS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
        list(APPEND sources ${found})
    endforeach()
    # A folder's npm packages (the formula bundle's build) are no sources.
    list(FILTER sources EXCLUDE REGEX "/node_modules/")
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    set_target_properties(${target} PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)
    file(RELATIVE_PATH package ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    list(TRANSFORM arg_FORBIDDEN PREPEND ${package}/ OUTPUT_VARIABLE prefixes)
    set_property(TARGET ${target} PROPERTY WORKSTATION_FORBIDDEN_INCLUDES ${prefixes})
endfunction()

# The packages that <target> reaches through its links, direct or transitive, private or public
# (a target's package is its WORKSTATION_PACKAGE).
function(workstation_linked_packages target out)
    set(queue ${target})
    set(seen ${target})
    set(reached "")
    while(queue)
        list(POP_FRONT queue current)
        get_target_property(links ${current} LINK_LIBRARIES)
        get_target_property(interface_links ${current} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS links interface_links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            if(link MATCHES "\\$<" OR NOT TARGET ${link})
                continue()
            endif()
            get_target_property(aliased ${link} ALIASED_TARGET)
            if(aliased)
                set(link ${aliased})
            endif()
            get_target_property(imported ${link} IMPORTED)
            if(imported OR link IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${link})
            list(APPEND queue ${link})
            get_target_property(package ${link} WORKSTATION_PACKAGE)
            if(package)
                list(APPEND reached ${package})
            endif()
        endforeach()
    endwhile()
    list(REMOVE_DUPLICATES reached)
    set(${out} ${reached} PARENT_SCOPE)
endfunction()

# Call at the end of the top-level CMakeLists.txt, when every link is known, with the folders of
# the packages. Every target of a package gets a build step that stops the build when one of its
# files includes a header of a package its target does not link (a package's header is included
# by its folder's name: "framework/..."), a path with "../", or a FORBIDDEN folder of its layer.
# The step reruns when one of the target's files, its links or the check change.
function(workstation_check_includes)
    set(packages "")
    set(package_targets "")
    foreach(dir IN LISTS ARGN)
        get_filename_component(package ${dir} NAME)
        list(APPEND packages ${package})
        workstation_collect_targets(${dir} targets)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type STREQUAL "UTILITY")
                continue()
            endif()
            set_property(TARGET ${target} PROPERTY WORKSTATION_PACKAGE ${package})
            list(APPEND package_targets ${target})
        endforeach()
    endforeach()
    list(JOIN packages "," package_names)

    set(script ${workstation_include_check_script})
    foreach(target IN LISTS package_targets)
        get_target_property(type ${target} TYPE)
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        if(type STREQUAL "INTERFACE_LIBRARY" OR NOT sources)
            continue()
        endif()
        set(checked "")
        foreach(source IN LISTS sources)
            if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|h)$")
                continue()
            endif()
            get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
            # Only the package's own files: none the build writes (the build folder may lie in
            # the checkout).
            file(RELATIVE_PATH below_root ${PROJECT_SOURCE_DIR} ${path})
            file(RELATIVE_PATH below_build ${CMAKE_BINARY_DIR} ${path})
            if(NOT below_root MATCHES "^\\.\\./" AND below_build MATCHES "^\\.\\./"
               AND EXISTS ${path})
                list(APPEND checked ${path})
            endif()
        endforeach()
        if(NOT checked)
            continue()
        endif()

        get_target_property(package ${target} WORKSTATION_PACKAGE)
        workstation_linked_packages(${target} allowed)
        list(PREPEND allowed ${package})
        list(REMOVE_DUPLICATES allowed)
        list(JOIN allowed "," allowed)
        get_target_property(forbidden ${target} WORKSTATION_FORBIDDEN_INCLUDES)
        if(NOT forbidden)
            set(forbidden "")
        endif()
        list(JOIN forbidden "," forbidden)

        get_target_property(binary_dir ${target} BINARY_DIR)
        set(source_list ${binary_dir}/${target}_sources.txt)
        list(JOIN checked "\n" lines)
        file(CONFIGURE OUTPUT ${source_list} CONTENT "${lines}\n")
        set(stamp ${binary_dir}/${target}_includes.stamp)
        add_custom_command(OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} -DLAYER=${target} -DPACKAGES=${package_names}
                    -DALLOWED=${allowed} -DFORBIDDEN=${forbidden}
                    -DSOURCE_LIST=${source_list} -DSTAMP=${stamp} -P ${script}
            DEPENDS ${checked} ${source_list} ${script}
            COMMENT "Checking that ${target} includes only what it links" VERBATIM)
        add_custom_target(${target}_includes DEPENDS ${stamp})
        add_dependencies(${target} ${target}_includes)
    endforeach()
endfunction()
