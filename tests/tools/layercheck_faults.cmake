# The layer check on tests/tools/layerfixture: it must fail and name each fault by file and line,
# and let the allowed includes and links through (the count says no other line was reported).
execute_process(COMMAND ${LAYERCHECK} ${FIXTURE}/layers.txt ${FIXTURE} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 1)
    message(FATAL_ERROR "layercheck: exit ${rc}, expected 1; output:\n${out}")
endif()
set(expected
    # includes against the units' lists
    "src/game/cell.h:4: game may not include render: \"render/board.h\""
    "src/game/cell.h:5: game may not include render: <render/board.h>"
    "src/render/board.cpp:6: render may not include app: \"app/main.h\""
    "src/render/board.cpp:7: render may not include platform/net: \"platform/net/httppost.h\""
    "src/render/board.cpp:8: render may not include platform/audio: \"platform/audio/waveplayer.h\""
    "tools/gen/main.cpp:2: tools/gen may not include render: \"render/board.h\""
    # outside headers against the allow lists
    "src/game/cell.h:3: game may not include <QString>"
    "src/game/cell.h:6: game may not include <sys/stat.h>"
    "src/render/board.cpp:4: render may not include <QPainter>"
    "src/mainwindow/frmmain.cpp:5: mainwindow may not include <curl/curl.h>"
    "src/mainwindow/frmmain.cpp:6: mainwindow may not include <QProcess>"
    "tools/gen/main.cpp:4: tools/gen may not include <QWidget>"
    # includes against the links, and links against the table
    "src/mainwindow/frmmain.cpp:3: vantorix_mainwindow includes \"platform/files/profile.h\" of vantorix_platform_files but does not link it"
    "src/render/pictures.cpp:1: vantorix_pictures includes \"render/board.h\" of vantorix_render but does not link it"
    "src/platform/audio/moduleentry.cpp:2: vantorix_audio_module includes \"platform/audio/loader.h\" of vantorix_audio_loader but does not link it"
    "src/game/CMakeLists.txt:4: game may not link render: vantorix_render"
    # units, folders and targets
    "src/stray/lost.cpp:1: lies in no unit of the table"
    "tools/unlisted/main.cpp:1: lies in no unit of the table"
    "tools/unlisted/CMakeLists.txt:1: defines unlisted, but tools/unlisted is no unit of the table"
    "layers.txt:13: unit session: no folder src/session"
    "layers.txt:27: allow platform/ui/gone.cpp: no unit or file src/platform/ui/gone.cpp"
    "src/render/clock.h:1: header clock.h has the name of src/base/clock.h"
    "22 layer fault(s)")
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
# A table that names a unit it does not have is a fault of the table, not of the tree.
file(WRITE ${WORK_DIR}/unknown.txt "game: base\n")
execute_process(COMMAND ${LAYERCHECK} ${WORK_DIR}/unknown.txt ${FIXTURE} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "unknown.txt:1: unit game may include base, which the table does not have")
    message(FATAL_ERROR "layercheck on a table without base: exit ${rc}, expected 2; error:\n${err}")
endif()
