# workstation_path_definition(<target> <NAME> <path>): defines NAME as <path> relative to the
# folder <target>'s executable lands in; tests/support/executable_paths.h turns it back into an
# absolute path. An absolute path in a definition would make every clone compile different text
# and miss the shared compiler cache. <path> may be a generator expression ($<TARGET_FILE:...>).
function(workstation_path_definition target name path)
    target_compile_definitions(${target} PRIVATE
        ${name}="$<PATH:RELATIVE_PATH,${path},$<TARGET_FILE_DIR:${target}>>")
endfunction()
