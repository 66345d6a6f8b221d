#include "mainwindow/frmmain.h"

#include "base/filerewrite.h"
#include "controls/buttonex.h"
#include "game/newgame.h"
#include "game/savedgame.h"
#include "mainwindow/settingstext.h"
#include "platform/formtimer.h"
#include "platform/imagecontrol.h"
#include "platform/programfolder.h"
#include "platform/surface.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

const QString SettingsSection = QStringLiteral("Settings");

}  // namespace

frmMain::frmMain(const Clock& clock, QWidget* parent) : Form(parent), clock_(clock), random_(clock)
{
    random_.Seed(static_cast<std::uint64_t>(clock.Now() * 86400.0) ^ static_cast<std::uint64_t>(QApplication::applicationPid()));
    controls_ = LoadForm(*this, LoadWindowDesign(QStringLiteral("frmMain")));
    BindControls();
}

frmMain::~frmMain() = default;

void frmMain::BindControls()
{
    const auto& c = controls_;
    imgTitle = c.Get<ImageControl>("imgTitle");
    cmdMin = c.Get<ButtonEx>("cmdMin");
    cmdColse = c.Get<ButtonEx>("cmdColse");
    cmdNewGame = c.Get<ButtonEx>("cmdNewGame");
    cmdGameSet = c.Get<ButtonEx>("cmdGameSet");
    cmdHelp = c.Get<ButtonEx>("cmdHelp");
    cmdTopList = c.Get<ButtonEx>("cmdTopList");
    cmdSaveSet = c.Get<ButtonEx>("cmdSaveSet");
    picScore = {c.Get<Surface>("picScore", 0), c.Get<Surface>("picScore", 1)};
    picNext = c.Get<Surface>("picNext");
    picEyes = c.Get<Surface>("picEyes");
    picMain = c.Get<Surface>("picMain");
    picOption = c.Get<Surface>("picOption");
    picBall = c.Get<Surface>("picBall");
    picBack = c.Get<Surface>("picBack");
    picNoMove = c.Get<Surface>("picNoMove");
    picBomb = c.Get<Surface>("picBomb");
    picBallDisappear = c.Get<Surface>("picBallDisappear");
    labMax = c.Get<QLabel>("labMax");
    timBallJump = c.Get<FormTimer>("timBallJump");
    timMove = c.Get<FormTimer>("timMove");
    timDisappear = c.Get<FormTimer>("timDisappear");
    timScore = c.Get<FormTimer>("timScore");
    timNewThree = c.Get<FormTimer>("timNewThree");
    timEye = c.Get<FormTimer>("timEye");
    timMusic = c.Get<FormTimer>("timMusic");

    // The window cannot run without its surfaces and timers: a design that lacks one is a
    // build fault, caught by the tests.
    Q_ASSERT(picMain && picNext && picBall && picBack && picNoMove && picBomb && picBallDisappear && picScore[0] &&
             picScore[1] && labMax && timBallJump && timMove && timDisappear && timScore && timNewThree && timEye &&
             timMusic && imgTitle && cmdColse && cmdMin);
    surfaces_ = std::make_unique<MainSurfaces>(MainSurfaces{*picMain, *picNext, *picBall, *picBack, *picNoMove, *picBomb,
                                                            *picBallDisappear, picScore});

    SetTitleStrip(imgTitle);
    connect(cmdColse, &ButtonEx::Click, this, &frmMain::cmdColse_Click);
    connect(cmdMin, &ButtonEx::Click, this, &frmMain::cmdMin_Click);
}

QString frmMain::DataFolder() { return ProgramFile(QStringLiteral("\\data")); }

QString frmMain::SavedGameFile() { return ProgramFile(QStringLiteral("\\data\\s.sav")); }

QString frmMain::Load()
{
    // No region to cut: the window is frameless at the size of its face. A missing data folder is
    // made first, so that the high-score file and the saved game can be written there.
    const std::filesystem::path dataFolder = DataFolder().toStdString();
    MakeFolder(dataFolder);
    // Scratch copies that a save killed before its rename left behind.
    RemoveLeftoverScratchCopies(dataFolder / "s.sav");
    RemoveLeftoverScratchCopies(dataFolder / "set.ini");
    RemoveTopListLeftovers(dataFolder);
    SettingsIni.File = ProgramFile(QStringLiteral("\\data\\set.ini"));
    BackgroundMusic = SettingToBoolean(SettingsIni.GetSetting(SettingsSection, QStringLiteral("BackgroundMusic"), false));
    Music.Sound = SettingToBoolean(SettingsIni.GetSetting(SettingsSection, QStringLiteral("Sound"), false));
    if (Music.Sound) Music.EffectPlayer();  // opens the sound device now, not at the first effect

    MusicTrack = 0;
    if (BackgroundMusic) timMusic->SetEnabled(true);

    summaries_ = SummarizeTopList(ReadTopList(dataFolder, random_, clock_));

    game_.LinePoints = DefaultLinePoints;
    skin_.BallStyle = 1;
    game_.GameLevel = SettingToLevel(SettingsIni.GetSetting(SettingsSection, QStringLiteral("GameLevel"), 1));
    OptionLevel = game_.GameLevel;
    AutoSave = SettingToBoolean(SettingsIni.GetSetting(SettingsSection, QStringLiteral("AutoSave"), false));

    const LoadResult sheet = LoadBallSkin(*surfaces_, skin_);
    if (!sheet.ok) return sheet.error;

    const bool resume = AutoSave && FileExists(SavedGameFile().toStdString());
    StartGame(game_, turn_, random_, clock_, *this, resume ? StartMode::Resume : StartMode::NewGame,
              summaries_.TopMax[static_cast<std::size_t>(game_.GameLevel)], SavedGameFile().toStdString());
    return {};
}

void frmMain::CloseStep()
{
    if (closed_) return;
    closed_ = true;
    if (AutoSave && !game_.IsGameOver && game_.FreeCells > 3) {
        SavedGame saved;
        saved.Board = game_.Board;
        saved.Score = game_.Score;
        // A clock set back during the game must not give a negative playing time.
        saved.PlaySeconds = static_cast<std::int32_t>(
            std::clamp<long long>(SecondsBetween(game_.StartTime, clock_.Now()), 0, INT32_MAX));
        // A failed save (full disk, unwritable folder) keeps the old file whole.
        WriteSavedGame(SavedGameFile().toStdString(), saved);
    } else {
        RemoveFile(SavedGameFile().toStdString());
    }
    if (BackgroundMusic) StopMusic();
    BackgroundMusic = false;
}

void frmMain::StopMusic() { timMusic->SetEnabled(false); }

void frmMain::closeEvent(QCloseEvent* event)
{
    CloseStep();
    event->accept();
}

void frmMain::cmdColse_Click()
{
    CloseStep();
    hide();
    QApplication::quit();
}

void frmMain::cmdMin_Click() { showMinimized(); }

void frmMain::StopTurnTimers()
{
    for (FormTimer* timer : {timBallJump, timDisappear, timMove, timNewThree, timScore}) timer->SetEnabled(false);
}

void frmMain::ShowBestScore(std::int16_t best) { labMax->setText(QString::number(best)); }

void frmMain::ClearScoreBox()
{
    picScore[0]->Clear();
    picScore[0]->Refresh();
}

void frmMain::DrawScore(std::int16_t score)
{
    ::DrawScore(*surfaces_, score);
    picScore[0]->Refresh();
}

void frmMain::DrawBoard() { ::DrawBoard(*surfaces_, game_, skin_); }

void frmMain::DrawNextBalls() { ::DrawNextBalls(*surfaces_, game_); }

void frmMain::EnableBoard() { picMain->setEnabled(true); }

void frmMain::GameOver()
{
    game_.IsGameOver = true;
    picMain->setEnabled(false);
}
