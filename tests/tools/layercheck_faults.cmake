# The layer check on tests/tools/layerfixture: it must fail and name each fault by file and line,
# and let the allowed includes through.
execute_process(COMMAND ${LAYERCHECK} ${FIXTURE}/layers.txt ${FIXTURE}/src RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 1)
    message(FATAL_ERROR "layercheck: exit ${rc}, expected 1; output:\n${out}")
endif()
set(expected
    "src/game/cell.h:3: game is standard C++ only: <QString>"
    "src/game/cell.h:4: game may not include render: \"render/board.h\""
    "src/game/cell.h:5: game may not include render: <render/board.h>"
    "src/game/cell.h:6: game is standard C++ only: <sys/stat.h>"
    "src/render/board.cpp:4: <QPainter> stays in the platform and the controls"
    "src/render/board.cpp:6: render may not include app: \"app/main.h\""
    "src/stray/lost.cpp:1: lies in no unit of the table"
    "7 include fault(s)")
foreach(line IN LISTS expected)
    string(FIND "${out}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "layercheck did not report '${line}'; output:\n${out}")
    endif()
endforeach()
execute_process(COMMAND ${LAYERCHECK} --help RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
    message(FATAL_ERROR "layercheck --help: exit ${rc}, expected 2")
endif()
