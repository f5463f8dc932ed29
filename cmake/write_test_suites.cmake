# Run by ctest (see test_suites.cmake): lists the tests of `exe` and writes `suites`, one
# add_test per suite or per `chunk` tests of a suite, each with a time limit of two minutes for
# its first test and one more for each further test. Fails when the executable cannot list.
execute_process(COMMAND "${exe}" --gtest_list_tests
                WORKING_DIRECTORY "${workdir}"
                TIMEOUT 60
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${exe} --gtest_list_tests failed (${result}):\n${errors}")
endif()

# "Suite.", then "  Test" lines; typed and value-parameterised tests add a "  # ..." comment,
# whose text could hold the list separators this file splits on.
string(REGEX REPLACE " *#[^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[][;]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(script "")
set(suite "")
set(tests "")

function(emit_chunk name filter count)
    math(EXPR seconds "120 + 60 * (${count} - 1)")
    string(APPEND script "add_test([==[${name}]==] [==[${exe}]==] [==[--gtest_filter=${filter}]==])\n"
           "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==]"
           " TIMEOUT ${seconds})\n")
    set(script "${script}" PARENT_SCOPE)
endfunction()

function(emit_suite)
    list(LENGTH tests count)
    if(count EQUAL 0)
        return()
    endif()
    if(count LESS_EQUAL chunk)
        emit_chunk("${suite}" "${suite}.*" ${count})
    else()
        set(part 0)
        set(index 0)
        while(index LESS count)
            math(EXPR part "${part} + 1")
            list(SUBLIST tests ${index} ${chunk} some)
            list(LENGTH some size)
            list(TRANSFORM some PREPEND "${suite}.")
            list(JOIN some ":" filter)
            emit_chunk("${suite}#${part}" "${filter}" ${size})
            math(EXPR index "${index} + ${chunk}")
        endwhile()
    endif()
    set(script "${script}" PARENT_SCOPE)
endfunction()

foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ].*)\\.$")
        emit_suite()
        set(suite "${CMAKE_MATCH_1}")
        set(tests "")
    elseif(line MATCHES "^  ([^ ]+)$")
        list(APPEND tests "${CMAKE_MATCH_1}")
    endif()
endforeach()
emit_suite()

file(WRITE "${suites}" "${script}")
