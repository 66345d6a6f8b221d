#include "mainwindow/frmmain.h"

#include "base/filerewrite.h"
#include "controls/buttonex.h"
#include "game/newgame.h"
#include "game/savedgame.h"
#include "mainwindow/settingstext.h"
#include "platform/formtimer.h"
#include "platform/imagecontrol.h"
#include "platform/programfolder.h"
#include "platform/doevents.h"
#include "platform/surface.h"
#include "render/sprite.h"
#include "turn/turnflow.h"
#include "scores/gameover.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

const QString SettingsSection = QStringLiteral("Settings");

}  // namespace

frmMain::frmMain(ProgramState& state, const Clock& clock, QWidget* parent) : Form(parent), state_(state), clock_(clock)
{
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
    labMax = c.Get<Label>("labMax");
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
    connect(picMain, &Surface::MouseUp, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, int x, int y) { picMain_MouseUp(button, x, y); });
    connect(timBallJump, &FormTimer::Timer, this, &frmMain::timBallJump_Timer);
    connect(timMove, &FormTimer::Timer, this, &frmMain::timMove_Timer);
    connect(timDisappear, &FormTimer::Timer, this, &frmMain::timDisappear_Timer);
    connect(timNewThree, &FormTimer::Timer, this, &frmMain::timNewThree_Timer);
    connect(timScore, &FormTimer::Timer, this, &frmMain::timScore_Timer);
    connect(timMusic, &FormTimer::Timer, this, [this] { CheckMusicEnd(MusicControls()); });
}

QString frmMain::DataFolder() { return ProgramFile(QStringLiteral("\\data")); }

QString frmMain::SavedGameFile() { return ProgramFile(QStringLiteral("\\data\\s.sav")); }

QString frmMain::Load()
{
    // No region to cut: the window is frameless at the size of its face. A missing data folder is
    // made first, so that the high-score file and the saved game can be written there.
    const std::filesystem::path data = DataFolder().toStdString();
    MakeFolder(data);
    // Scratch copies that a save killed before its rename left behind.
    RemoveLeftoverScratchCopies(data / "s.sav");
    RemoveLeftoverScratchCopies(data / "set.ini");
    RemoveTopListLeftovers(data);
    CIniFile& SettingsIni = state_.SettingsIni;
    SoundState& sounds = state_.Sounds;
    GameState& game = state_.Game;
    SettingsIni.File = ProgramFile(QStringLiteral("\\data\\set.ini"));
    sounds.BackgroundMusic =
        SettingToBoolean(SettingsIni.GetSetting(SettingsSection, QStringLiteral("BackgroundMusic"), false));
    sounds.Sound = SettingToBoolean(SettingsIni.GetSetting(SettingsSection, QStringLiteral("Sound"), false));
    if (sounds.Sound) Music.EffectPlayer();  // opens the sound device now, not at the first effect

    sounds.MusicTrack = 0;
    if (sounds.BackgroundMusic) StartMusic(MusicControls());

    state_.Scores.Summaries = SummarizeTopList(ReadTopList(data, state_.Random, clock_));

    game.LinePoints = DefaultLinePoints;
    skin_.BallStyle = 1;
    game.GameLevel = SettingToLevel(SettingsIni.GetSetting(SettingsSection, QStringLiteral("GameLevel"), 1));
    OptionLevel = game.GameLevel;
    AutoSave = SettingToBoolean(SettingsIni.GetSetting(SettingsSection, QStringLiteral("AutoSave"), false));

    const LoadResult sheet = LoadBallSkin(*surfaces_, skin_);
    if (!sheet.ok) return sheet.error;

    const bool resume = AutoSave && FileExists(SavedGameFile().toStdString());
    StartGame(game, state_.Turn, state_.Random, clock_, *this, resume ? StartMode::Resume : StartMode::NewGame,
              state_.Scores.Summaries.TopMax[static_cast<std::size_t>(game.GameLevel)], SavedGameFile().toStdString());
    return {};
}

void frmMain::CloseStep()
{
    if (closed_) return;
    closed_ = true;
    // No turn goes on past the closing: the saved game holds the board as the model has it.
    StopTurnTimers();
    const GameState& game = state_.Game;
    if (AutoSave && !game.IsGameOver && game.FreeCells > 3) {
        SavedGame saved;
        saved.Board = game.Board;
        saved.Score = game.Score;
        // A clock set back during the game must not give a negative playing time.
        saved.PlaySeconds = static_cast<std::int32_t>(
            std::clamp<long long>(SecondsBetween(game.StartTime, clock_.Now()), 0, INT32_MAX));
        // A failed save (full disk, unwritable folder) keeps the old file whole.
        WriteSavedGame(SavedGameFile().toStdString(), saved);
    } else {
        RemoveFile(SavedGameFile().toStdString());
    }
    if (state_.Sounds.BackgroundMusic) StopMusic();
    state_.Sounds.BackgroundMusic = false;
}

void frmMain::StopMusic() { ::StopMusic(MusicControls()); }

void frmMain::QueryUnload(bool&) { CloseStep(); }

void frmMain::cmdColse_Click()
{
    CloseStep();
    hide();
    QCoreApplication::quit();
}

void frmMain::cmdMin_Click() { showMinimized(); }

void frmMain::StopTurnTimers()
{
    for (FormTimer* timer : {timBallJump, timDisappear, timMove, timNewThree, timScore}) timer->SetEnabled(false);
}

void frmMain::ShowBestScore(std::int16_t best) { labMax->SetCaption(QString::number(best)); }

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

void frmMain::DrawBoard() { ::DrawBoard(*surfaces_, state_.Game, skin_); }

void frmMain::DrawNextBalls() { ::DrawNextBalls(*surfaces_, state_.Game); }

void frmMain::EnableBoard() { picMain->setEnabled(true); }

void frmMain::GameOver()
{
    ::GameOver(state_.Game, state_.Scores, state_.Msg, state_.Dialog, state_.Random, clock_, *this, *picMain, *labMax,
               DataFolder().toStdString());
}

// Buttons as the board takes them: 1 left, 2 right, 4 middle.
void frmMain::picMain_MouseUp(Qt::MouseButton button, int x, int y)
{
    const int code = button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : button == Qt::MiddleButton ? 4 : 0;
    ReleaseOnBoard(state_.Game, state_.Turn, *this, code, x, y);
}

void frmMain::timBallJump_Timer() { BallJumpTick(state_.Game, state_.Turn, *this); }

void frmMain::timMove_Timer() { MoveTick(state_.Game, state_.Turn, state_.Random, *this); }

void frmMain::timDisappear_Timer() { DisappearTick(state_.Game, state_.Turn, *this); }

void frmMain::timNewThree_Timer() { NewThreeTick(state_.Game, state_.Turn, state_.Random, *this); }

void frmMain::timScore_Timer() { ScoreTick(state_.Game, state_.Turn, *this); }

void frmMain::PaintCellTile(CellCode cell)
{
    DrawCellBackground(*surfaces_, CellX(cell), CellY(cell));
    picMain->Refresh();
}

void frmMain::DrawBallSprite(int x, int y, int row, int column)
{
    DrawSprite(*picMain, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), CellSize, CellSize, *picBall,
               static_cast<std::int16_t>(row), static_cast<std::int16_t>(column), CellSize, skin_.KeyColor);
}

void frmMain::DrawStripFrame(TurnStrip strip, int x, int y, int frame)
{
    const auto px = static_cast<std::int16_t>(x);
    const auto py = static_cast<std::int16_t>(y);
    const auto f = static_cast<std::int16_t>(frame);
    if (strip == TurnStrip::picBomb) DrawSprite(*picMain, px, py, CellSize, CellSize, *picBomb, 1, f, CellSize, skin_.KeyColor);
    else ::DrawStripFrame(*picMain, px, py, CellSize, CellSize, *picBallDisappear, f, skin_.KeyColor);
}

void frmMain::LoadDisappearStrip(CellValue v)
{
    // A strip that cannot be read must not leave another colour's strip in place: the piece then
    // stays drawn whole until the row vanishes at its last tick.
    if (!picBallDisappear->LoadPicture(ProgramFile(QStringLiteral("\\Image\\ball%1.bmp").arg(v))))
        picBallDisappear->SetPicture(RestingStrip(*surfaces_, v, skin_.KeyColor));
}

FormTimer* frmMain::TimerOf(TurnTimer timer) const
{
    switch (timer) {
    case TurnTimer::timBallJump: return timBallJump;
    case TurnTimer::timMove: return timMove;
    case TurnTimer::timDisappear: return timDisappear;
    case TurnTimer::timScore: return timScore;
    case TurnTimer::timNewThree: break;
    }
    return timNewThree;
}

void frmMain::SetTimerEnabled(TurnTimer timer, bool enabled) { TimerOf(timer)->SetEnabled(enabled); }

bool frmMain::TimerEnabled(TurnTimer timer) const { return TimerOf(timer)->Enabled(); }

void frmMain::SetTimerInterval(TurnTimer timer, int milliseconds) { TimerOf(timer)->SetInterval(milliseconds); }

void frmMain::DisableBoard() { picMain->setEnabled(false); }

bool frmMain::SoundOn() const { return state_.Sounds.Sound; }

void frmMain::PlayEffect(const char* fileName)
{
    Music.SoundFile = ProgramFile(QStringLiteral("\\Sounds\\") + QString::fromLatin1(fileName));
    Music.PlayWave(Music.SoundFile, 0);
}

void frmMain::ProcessPendingEvents() { DoEvents(); }

bool frmMain::WaitForAnimations()
{
    // Sleeps until an event comes; the ticks of the two timers are what end the wait. A new game
    // stops them too; the closing step stops them and ends the turn.
    while (!closed_ && (timDisappear->Enabled() || timScore->Enabled())) WaitForEvents();
    return !closed_;
}
