# vantorix_add_test(<name> SOURCES ... LIBS ...)
# A Qt Test executable registered with CTest, with the test helpers (tests/support) and the
# fixtures it shares with the benchmarks (fixtures/) on its include path. Every test runs on the
# offscreen Qt platform with SDL's dummy audio driver, so the suite needs neither a display nor a
# sound device.
function(vantorix_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test vantorix_fixtures)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    vantorix_warnings(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;VANTORIX_RUNTIME_DIR=${VANTORIX_RUNTIME_DIR}"
        TIMEOUT 300)
endfunction()
