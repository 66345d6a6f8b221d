# vantorix_generated_files(<target> GENERATOR <executable target> COMMENT <text>
#                          [ARGS <arguments>...] [OUTPUTS <files>...] [DEPENDS <files>...]
#                          [ENVIRONMENT <VAR=value>...])
# Runs a generator at build time and declares every file it writes as an output of the build, so a
# generated file deleted by hand is written again by the next build. The generator itself names
# its files: `<generator> --list <arguments>` prints their paths, one a line, and writes nothing.
# That list is kept in <target>.files in the build tree and read here at configure time; when a
# run of the generator changes it, the next build configures again with the new list. Before the
# first run the list is not known yet and the stamp alone stands for the files. OUTPUTS are files
# other targets depend on by name, declared even before the list is known.
function(vantorix_generated_files target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "GENERATOR;COMMENT" "ARGS;OUTPUTS;DEPENDS;ENVIRONMENT")
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.files)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
    set(list_script ${CMAKE_CURRENT_BINARY_DIR}/${target}_list.cmake)

    set(files)
    if(EXISTS ${list_file})
        file(STRINGS ${list_file} files)
    else()
        # An empty list to depend on; without the stamp the first build runs the generator.
        file(WRITE ${list_file} "")
        file(REMOVE ${stamp})
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
    set(outputs ${ARG_OUTPUTS} ${files})
    list(REMOVE_DUPLICATES outputs)

    # The script that asks the generator for its list and rewrites the list file only when the
    # list changed, so an unchanged list never configures the build again.
    set(command "[==[$<TARGET_FILE:${ARG_GENERATOR}>]==] --list")
    foreach(arg IN LISTS ARG_ARGS)
        string(APPEND command " [==[${arg}]==]")
    endforeach()
    set(environment "")
    foreach(pair IN LISTS ARG_ENVIRONMENT)
        string(FIND "${pair}" "=" equals)
        string(SUBSTRING "${pair}" 0 ${equals} name)
        math(EXPR equals "${equals} + 1")
        string(SUBSTRING "${pair}" ${equals} -1 value)
        string(APPEND environment "set(ENV{${name}} [==[${value}]==])\n")
    endforeach()
    file(GENERATE OUTPUT ${list_script} CONTENT "${environment}\
execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE listed)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR \"${ARG_GENERATOR} --list: exit \${rc}\")
endif()
set(known \"\")
if(EXISTS [==[${list_file}]==])
    file(READ [==[${list_file}]==] known)
endif()
if(NOT known STREQUAL listed)
    file(WRITE [==[${list_file}]==] \"\${listed}\")
endif()
")

    add_custom_command(OUTPUT ${stamp} ${outputs}
        COMMAND ${CMAKE_COMMAND} -E env ${ARG_ENVIRONMENT} $<TARGET_FILE:${ARG_GENERATOR}> ${ARG_ARGS}
        COMMAND ${CMAKE_COMMAND} -P ${list_script}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${ARG_GENERATOR} ${ARG_DEPENDS}
        COMMENT "${ARG_COMMENT}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${stamp} ${outputs})
endfunction()
