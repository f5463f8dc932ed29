# AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer. The undefined-behaviour
# checks stay recoverable, because only recoverable checks honour a suppression file; the run
# sets halt_on_error, so the first finding still ends the program and fails its test. clang also
# checks float-to-integer casts that overflow, which g++'s undefined-behaviour set lacks.
set(WORKSTATION_SANITIZERS address,undefined)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    string(APPEND WORKSTATION_SANITIZERS ",float-cast-overflow")
endif()
add_compile_options(-fsanitize=${WORKSTATION_SANITIZERS} -fno-omit-frame-pointer)
# clang 14 cannot emit the function-type check for coroutines ("Cannot represent a difference
# across sections"), so that one check is left out.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-fno-sanitize=function)
endif()
add_link_options(-fsanitize=${WORKSTATION_SANITIZERS})
