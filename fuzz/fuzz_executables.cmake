# The fuzz targets compile in batches: a few executables each hold several targets, so the
# shared Qt and project headers are parsed once per batch instead of once per target.
#
# add_fuzz_target(<name> [library]) records fuzz/<name>.cpp, linked with [library] (`fuzzed` if
# none is named). workstation_fuzz_executables(), called once every target is recorded, puts the
# targets into executables fuzzers_<n> and makes build-fuzz/<name> a symlink to its executable;
# fuzz_dispatch.cpp runs the target its link's name names; build-fuzz/fuzz_executables.txt lists
# each executable and its targets, one line each. Two targets share an executable only
# when their libraries hold no source in common, which would be linked twice.

# Targets per executable: more parse the headers fewer times, but libFuzzer clears and scans
# every coverage counter of the executable after each input, its other targets' included.
set(fuzz_executable_size 16)

function(add_fuzz_target name)
    set(library ${ARGN})
    if(NOT library)
        set(library fuzzed)
    endif()
    set_property(GLOBAL APPEND PROPERTY fuzz_targets ${name})
    set_property(GLOBAL PROPERTY fuzz_libraries_${name} ${library})
endfunction()

# The libraries of this tree that <libraries> link, themselves included.
function(fuzz_library_closure out)
    set(pending ${ARGN})
    set(result "")
    while(pending)
        list(POP_FRONT pending library)
        if(library IN_LIST result OR NOT TARGET ${library})
            continue()
        endif()
        get_target_property(imported ${library} IMPORTED)
        if(imported)
            continue()
        endif()
        list(APPEND result ${library})
        get_target_property(links ${library} INTERFACE_LINK_LIBRARIES)
        if(links)
            list(APPEND pending ${links})
        endif()
    endwhile()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(workstation_fuzz_executables)
    get_property(targets GLOBAL PROPERTY fuzz_targets)

    # Which libraries share a source with which.
    set(libraries "")
    foreach(name IN LISTS targets)
        get_property(named GLOBAL PROPERTY fuzz_libraries_${name})
        fuzz_library_closure(closure_${name} ${named})
        list(APPEND libraries ${closure_${name}})
    endforeach()
    list(REMOVE_DUPLICATES libraries)
    set(keys "")
    foreach(library IN LISTS libraries)
        set(clashes_${library} "")
        get_target_property(sources ${library} SOURCES)
        get_target_property(source_dir ${library} SOURCE_DIR)
        foreach(source IN LISTS sources)
            get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
            string(MD5 key ${path})
            list(APPEND owners_${key} ${library})
            list(APPEND keys ${key})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES keys)
    foreach(key IN LISTS keys)
        foreach(library IN LISTS owners_${key})
            list(APPEND clashes_${library} ${owners_${key}})
        endforeach()
    endforeach()

    # First fit, in the order the targets were added. The libraries a target or an executable
    # already links together are known to link; only pairs across the two are checked.
    set(executables "")
    foreach(name IN LISTS targets)
        set(chosen "")
        foreach(executable IN LISTS executables)
            list(LENGTH members_${executable} count)
            if(count GREATER_EQUAL fuzz_executable_size)
                continue()
            endif()
            set(theirs ${libraries_${executable}})
            list(REMOVE_ITEM theirs ${closure_${name}})
            set(ours ${closure_${name}})
            list(REMOVE_ITEM ours ${libraries_${executable}})
            set(fits ON)
            foreach(library IN LISTS ours)
                set(clashes ${clashes_${library}})
                list(REMOVE_ITEM clashes ${library})
                foreach(other IN LISTS theirs)
                    if(other IN_LIST clashes)
                        set(fits OFF)
                    endif()
                endforeach()
            endforeach()
            if(fits)
                set(chosen ${executable})
                break()
            endif()
        endforeach()
        if(NOT chosen)
            list(LENGTH executables index)
            math(EXPR index "${index} + 1")
            set(chosen fuzzers_${index})
            list(APPEND executables ${chosen})
            set(members_${chosen} "")
            set(libraries_${chosen} "")
        endif()
        list(APPEND members_${chosen} ${name})
        list(APPEND libraries_${chosen} ${closure_${name}})
        list(REMOVE_DUPLICATES libraries_${chosen})
    endforeach()

    # Each executable is one translation unit: every target's source with its entry points
    # renamed after it, then the table the dispatcher reads.
    get_filename_component(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. ABSOLUTE)
    set(listing "")
    foreach(executable IN LISTS executables)
        set(text "#include \"fuzz/fuzz_dispatch.h\"\n")
        set(table "")
        set(named "")
        foreach(name IN LISTS members_${executable})
            file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp initializes
                 REGEX "LLVMFuzzerInitialize")
            string(APPEND text "\n#define LLVMFuzzerTestOneInput ${name}_testOneInput\n"
                               "#define LLVMFuzzerInitialize ${name}_initialize\n"
                               "#include \"fuzz/${name}.cpp\"\n"
                               "#undef LLVMFuzzerTestOneInput\n#undef LLVMFuzzerInitialize\n")
            if(initializes)
                string(APPEND table "    {\"${name}\", ${name}_testOneInput, ${name}_initialize},\n")
            else()
                string(APPEND table "    {\"${name}\", ${name}_testOneInput, nullptr},\n")
            endif()
            get_property(library GLOBAL PROPERTY fuzz_libraries_${name})
            list(APPEND named ${library})
        endforeach()
        list(LENGTH members_${executable} count)
        string(APPEND text "\nconst fuzzing::Target fuzzing::kTargets[] = {\n${table}};\n"
                           "const std::size_t fuzzing::kTargetCount = ${count};\n")
        set(batch ${CMAKE_CURRENT_BINARY_DIR}/fuzz_executables/${executable}.cxx)
        file(CONFIGURE OUTPUT ${batch} CONTENT "${text}" @ONLY)

        list(REMOVE_DUPLICATES named)
        add_executable(${executable} ${batch} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_dispatch.cpp)
        target_link_libraries(${executable} PRIVATE ${named})
        target_compile_options(${executable} PRIVATE "SHELL:-iquote ${root}")
        target_link_options(${executable} PRIVATE -fsanitize=fuzzer)
        # A relative link, so the build folder can move.
        foreach(name IN LISTS members_${executable})
            add_custom_command(TARGET ${executable} POST_BUILD
                               COMMAND ${CMAKE_COMMAND} -E create_symlink ${executable} ${name}
                               WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} VERBATIM)
        endforeach()
        message(STATUS "${executable}: ${members_${executable}}")
        list(JOIN members_${executable} " " members)
        string(APPEND listing "${executable} ${members}\n")
    endforeach()
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fuzz_executables.txt CONTENT "${listing}"
         @ONLY)
endfunction()
