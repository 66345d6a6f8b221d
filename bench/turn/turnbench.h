#pragma once

// The real main window on a board of our choosing, in a program folder of its own that holds the
// pictures the build made, for the turn benchmarks.

#include "base/clock.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/programstate.h"
#include "platform/files/programfolder.h"
#include "render/pictures.h"

#include "boardfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <string_view>

class TurnBench {
public:
    TurnBench() : state(clock)
    {
        SetProgramFolder(folder_.path());
        QDir().mkpath(folder_.filePath(QStringLiteral("Image")));
        for (const QFileInfo& file : QDir(QStringLiteral(VANTORIX_RUNTIME_DIR "/Image")).entryInfoList(QDir::Files))
            QFile::copy(file.filePath(), folder_.filePath(QStringLiteral("Image/") + file.fileName()));
        InitPictures();
        window = std::make_unique<frmMain>(state, clock);
        ok = window->Load().isEmpty();
    }

    // Puts a board drawn as nine rows of nine characters (as the rules tests draw them) on the
    // model and on the screen, with the board taking clicks.
    void SetBoard(std::string_view rows)
    {
        LoadBoard(state.Game, rows);
        window->StopTurnTimers();
        window->PaintBoard();
        window->EnableBoard();
    }

    // A left-button release on the centre of a cell.
    void Click(CellCode cell) { window->picMain_MouseUp(Qt::LeftButton, (CellX(cell) - 1) * 36 + 18, (CellY(cell) - 1) * 36 + 18); }

    SystemClock clock;
    ProgramState state;
    std::unique_ptr<frmMain> window;
    bool ok = false;

private:
    QTemporaryDir folder_;
};
