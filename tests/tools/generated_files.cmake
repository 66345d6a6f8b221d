# Builds tests/tools/generatedfixture and deletes its generated files one by one: every build must
# write the deleted file again, also one the generator wrote only after the names changed.
#   FIXTURE   the fixture project      WORK_DIR  a scratch folder
#   COMPILER  the C++ compiler
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(build ${WORK_DIR}/build)
set(names ${WORK_DIR}/names.txt)
file(WRITE ${names} "a.txt\nsub/b.txt\n")

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what}: exit ${rc}\n${out}")
    endif()
endfunction()

function(build_and_check)
    run("build" ${CMAKE_COMMAND} --build ${build})
    foreach(name IN LISTS ARGN)
        if(NOT EXISTS ${build}/out/${name})
            message(FATAL_ERROR "the build did not write out/${name}")
        endif()
    endforeach()
endfunction()

run("configure" ${CMAKE_COMMAND} -S ${FIXTURE} -B ${build} -DCMAKE_CXX_COMPILER=${COMPILER} -DNAMES=${names})
build_and_check(a.txt sub/b.txt)
foreach(name a.txt sub/b.txt)
    file(REMOVE ${build}/out/${name})
    build_and_check(a.txt sub/b.txt)
endforeach()

# A new name: the generator writes it, and from the next build on it is an output too.
file(APPEND ${names} "c.txt\n")
build_and_check(a.txt sub/b.txt c.txt)
file(REMOVE ${build}/out/c.txt)
build_and_check(a.txt sub/b.txt c.txt)

# The kept list itself, deleted, is written again, and so is a file deleted after that.
file(REMOVE ${build}/written.files)
build_and_check(a.txt sub/b.txt c.txt)
file(REMOVE ${build}/out/sub/b.txt)
build_and_check(a.txt sub/b.txt c.txt)
