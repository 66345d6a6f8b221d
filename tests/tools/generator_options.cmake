# Runs an asset generator with options and stray arguments in an empty folder: each must exit 2
# with its usage line and write nothing. Then a plain folder argument must still work.
#   GENERATOR  the generator's executable      NAME    its name, as its usage line gives it
#   WORK_DIR   a scratch folder                EXPECT  a file the plain run writes into out/
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
foreach(args "--help" "-h" "-" "out;extra" "")
    execute_process(COMMAND ${GENERATOR} ${args} WORKING_DIRECTORY ${WORK_DIR}
                    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
    if(NOT rc EQUAL 2)
        message(FATAL_ERROR "${NAME} '${args}': exit ${rc}, expected 2")
    endif()
    if(NOT err MATCHES "usage: ${NAME}")
        message(FATAL_ERROR "${NAME} '${args}': no usage line, got '${err}'")
    endif()
    file(GLOB written ${WORK_DIR}/*)
    if(written)
        message(FATAL_ERROR "${NAME} '${args}' wrote ${written}")
    endif()
endforeach()
execute_process(COMMAND ${GENERATOR} out WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK_DIR}/out/${EXPECT})
    message(FATAL_ERROR "${NAME} out: exit ${rc}, no out/${EXPECT}")
endif()
