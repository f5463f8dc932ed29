# AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer; the first finding ends
# the program, so a test that trips one fails. clang also checks float-to-integer casts that
# overflow, which g++'s undefined-behaviour set lacks.
set(WORKSTATION_SANITIZERS address,undefined)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    string(APPEND WORKSTATION_SANITIZERS ",float-cast-overflow")
endif()
add_compile_options(-fsanitize=${WORKSTATION_SANITIZERS} -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=${WORKSTATION_SANITIZERS})
