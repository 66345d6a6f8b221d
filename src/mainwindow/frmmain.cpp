#include "mainwindow/frmmain.h"

#include "controls/buttonex.h"
#include "game/newgame.h"
#include "game/savedgame.h"
#include "mainwindow/links.h"
#include "mainwindow/settingstext.h"
#include "platform/formtimer.h"
#include "platform/imagecontrol.h"
#include "platform/programfolder.h"
#include "platform/shellopen.h"
#include "platform/surface.h"
#include "scores/frmtoplist.h"
#include "scores/gameover.h"
#include "services/frmmsg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QUrlQuery>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace {

const QString SettingsSection = QStringLiteral("Settings");

QUrl WebSiteUrl() { return QUrl(QString::fromLatin1(WebSiteAddress)); }

QUrl SupportMailUrl()
{
    QUrl mail(QStringLiteral("mailto:") + QString::fromLatin1(SupportMailAddress));
    QUrlQuery subject;
    subject.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(SupportMailSubject));
    mail.setQuery(subject);
    return mail;
}

// The help page for players, installed beside the executable.
QString HelpFile() { return ProgramFile(QStringLiteral("\\help\\index.html")); }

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
    imgEye = {c.Get<ImageControl>("imgEye", 0), c.Get<ImageControl>("imgEye", 1)};
    picMain = c.Get<Surface>("picMain");
    picOption = c.Get<Surface>("picOption");
    for (int i = 0; i < 5; ++i) imgLevelSelect[static_cast<std::size_t>(i)] = c.Get<ImageControl>("imgLevelSelect", i);
    imgMusicSelect = {c.Get<ImageControl>("imgMusicSelect", 0), c.Get<ImageControl>("imgMusicSelect", 1)};
    imgSelect = c.Get<ImageControl>("imgSelect");
    imgLink = {nullptr, c.Get<ImageControl>("imgLink", 1), c.Get<ImageControl>("imgLink", 2)};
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
             timMusic && imgTitle && cmdColse && cmdMin && picEyes && imgEye[0] && imgEye[1]);
    surfaces_ = std::make_unique<MainSurfaces>(MainSurfaces{*picMain, *picNext, *picBall, *picBack, *picNoMove, *picBomb,
                                                            *picBallDisappear, picScore});

    SetTitleStrip(imgTitle);
    connect(cmdColse, &ButtonEx::Click, this, &frmMain::cmdColse_Click);
    connect(cmdMin, &ButtonEx::Click, this, &frmMain::cmdMin_Click);
    connect(timEye, &FormTimer::Timer, this, &frmMain::timEye_Timer);

    // The options panel: a design without one of its controls is a build fault, caught by the tests.
    Q_ASSERT(picOption && imgSelect && imgLink[1] && imgLink[2] && cmdNewGame && cmdGameSet && cmdSaveSet && cmdHelp && cmdTopList);
    connect(cmdNewGame, &ButtonEx::Click, this, &frmMain::cmdNewGame_Click);
    connect(cmdGameSet, &ButtonEx::Click, this, &frmMain::cmdGameSet_Click);
    connect(cmdSaveSet, &ButtonEx::Click, this, &frmMain::cmdSaveSet_Click);
    connect(cmdHelp, &ButtonEx::Click, this, &frmMain::cmdHelp_Click);
    connect(cmdTopList, &ButtonEx::Click, this, &frmMain::cmdTopList_Click);
    for (int i = 0; i < 5; ++i) {
        Q_ASSERT(imgLevelSelect[static_cast<std::size_t>(i)]);
        connect(imgLevelSelect[static_cast<std::size_t>(i)], &ImageControl::Click, this, [this, i] { imgLevelSelect_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        Q_ASSERT(imgMusicSelect[static_cast<std::size_t>(i)]);
        connect(imgMusicSelect[static_cast<std::size_t>(i)], &ImageControl::Click, this, [this, i] { imgMusicSelect_Click(i); });
    }
    for (int i = 1; i <= 2; ++i)
        connect(imgLink[static_cast<std::size_t>(i)], &ImageControl::Click, this, [this, i] { imgLink_Click(i); });
    connect(timMusic, &FormTimer::Timer, this, [this] { CheckMusicEnd(MusicControls()); });
}

QString frmMain::DataFolder() { return ProgramFile(QStringLiteral("\\data")); }

QString frmMain::SavedGameFile() { return ProgramFile(QStringLiteral("\\data\\s.sav")); }

QString frmMain::Load()
{
    // No region to cut: the window is frameless at the size of its face. A missing data folder is
    // made first, so that the high-score file and the saved game can be written there.
    QDir().mkpath(DataFolder());
    SettingsIni.File = ProgramFile(QStringLiteral("\\data\\set.ini"));
    BackgroundMusic = SettingToBoolean(SettingsIni.GetSetting(SettingsSection, QStringLiteral("BackgroundMusic"), false));
    Music.Sound = SettingToBoolean(SettingsIni.GetSetting(SettingsSection, QStringLiteral("Sound"), false));
    if (Music.Sound) Music.EffectPlayer();  // opens the sound device now, not at the first effect

    MusicTrack = 0;
    if (BackgroundMusic) StartMusic(MusicControls());

    const std::filesystem::path data = DataFolder().toStdString();
    scores_.Summaries = SummarizeTopList(ReadTopList(data, random_, clock_));

    game_.LinePoints = DefaultLinePoints;
    skin_.BallStyle = 1;
    game_.GameLevel = SettingToLevel(SettingsIni.GetSetting(SettingsSection, QStringLiteral("GameLevel"), 1));
    OptionLevel = game_.GameLevel;
    AutoSave = SettingToBoolean(SettingsIni.GetSetting(SettingsSection, QStringLiteral("AutoSave"), false));

    const LoadResult sheet = LoadBallSkin(*surfaces_, skin_);
    if (!sheet.ok) return sheet.error;

    const bool resume = AutoSave && QFile::exists(SavedGameFile());
    StartGame(game_, turn_, random_, clock_, *this, resume ? StartMode::Resume : StartMode::NewGame,
              scores_.Summaries.TopMax[static_cast<std::size_t>(game_.GameLevel)], SavedGameFile().toStdString());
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
        const SavedGameBytes bytes = EncodeSavedGame(saved);
        // Written to a scratch copy and renamed over the old file, so a failed save keeps it whole.
        QSaveFile file(SavedGameFile());
        if (file.open(QIODevice::WriteOnly)) {
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
            file.commit();
        }
    } else if (QFile::exists(SavedGameFile())) {
        QFile::remove(SavedGameFile());
    }
    if (BackgroundMusic) StopMusic();
    BackgroundMusic = false;
}

void frmMain::StopMusic() { ::StopMusic(MusicControls()); }

void frmMain::SwitchMusic(bool on)
{
    if (on) StartMusic(MusicControls());
    else StopMusic();
}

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

void frmMain::timEye_Timer()
{
    // The face's screen corner and the pointer, read once for both eyes. The eyes run for the
    // whole run, so a tick that sees nothing new moves nothing and repaints nothing.
    const QPoint faceCorner = picEyes->mapToGlobal(QPoint(0, 0));
    const QPoint pointerPos = QCursor::pos();
    const EyePoint face{faceCorner.x(), faceCorner.y()};
    const EyePoint pointer{pointerPos.x(), pointerPos.y()};
    if (eyesPlaced_ && face == eyeFace_ && pointer == eyePointer_) return;
    eyesPlaced_ = true;
    eyeFace_ = face;
    eyePointer_ = pointer;
    const EyePoint left = PupilCornerOnScreen(LeftEye, face, pointer);
    const EyePoint right = PupilCornerOnScreen(RightEye, face, pointer);
    imgEye[0]->move(left.x, left.y);
    imgEye[1]->move(right.x, right.y);
}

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
    ::GameOver(game_, scores_, msg_, dialog_, random_, clock_, *this, *picMain, *labMax, DataFolder().toStdString());
}

void frmMain::StartNewGame()
{
    StartGame(game_, turn_, random_, clock_, *this, StartMode::NewGame,
              scores_.Summaries.TopMax[static_cast<std::size_t>(game_.GameLevel)], SavedGameFile().toStdString());
}

void frmMain::cmdNewGame_Click()
{
    picOption->hide();  // the pending choices are dropped, not applied
    StartNewGame();
    if (Music.Sound) {
        Music.SoundFile = ProgramFile(QStringLiteral("\\Sounds\\1.wav"));
        Music.PlayWave(Music.SoundFile, 0);
    }
}

void frmMain::ShowOptionTicks()
{
    const OptionTicks ticks = TicksOf(Options());
    const auto show = [this](ImageControl* box, bool ticked) { box->SetPicture(ticked ? imgSelect->Picture() : QImage()); };
    for (std::size_t i = 0; i < imgLevelSelect.size(); ++i) show(imgLevelSelect[i], ticks.imgLevelSelect[i]);
    for (std::size_t i = 0; i < imgMusicSelect.size(); ++i) show(imgMusicSelect[i], ticks.imgMusicSelect[i]);
}

void frmMain::cmdGameSet_Click()
{
    OpenOptions(Options(), BackgroundMusic, Music.Sound);
    ShowOptionTicks();
    picOption->show();
}

void frmMain::imgLevelSelect_Click(int Index)
{
    PickLevel(Options(), Index);
    ShowOptionTicks();
}

void frmMain::imgMusicSelect_Click(int Index)
{
    ToggleOption(Options(), Index);
    ShowOptionTicks();
}

void frmMain::cmdSaveSet_Click()
{
    const OptionApply apply = PlanApply(Options(), game_.GameLevel, BackgroundMusic);
    if (apply.NewLevel) {
        game_.GameLevel = *apply.NewLevel;
        SettingsIni.SaveSetting(SettingsSection, QStringLiteral("GameLevel"), QString::number(game_.GameLevel));
        StartNewGame();  // at once and without a sound: the board changes beneath the panel
    }
    if (apply.Music != MusicChange::None) SwitchMusic(apply.Music == MusicChange::Start);
    Music.Sound = apply.Sound;
    // Written at every apply; a settings file that cannot be written keeps the choices in memory.
    SettingsIni.SaveSetting(SettingsSection, QStringLiteral("BackgroundMusic"), BooleanToSetting(apply.MusicSetting));
    SettingsIni.SaveSetting(SettingsSection, QStringLiteral("Sound"), BooleanToSetting(apply.Sound));
    picOption->hide();
}

void frmMain::cmdHelp_Click()
{
    const QFileInfo help(HelpFile());
    if (!help.isFile()) {
        ShowHelpFailure();
        return;
    }
    ShellOpenChecked(QUrl::fromLocalFile(help.absoluteFilePath()), this, [this](bool opened) {
        if (!opened) ShowHelpFailure();
    });
}

void frmMain::ShowHelpFailure()
{
    ShowMsg(msg_, this, false, 52, QStringLiteral("Sorry,can't open the help file."));
}

void frmMain::cmdTopList_Click()
{
    // Modal over the main window; the handler goes on only when the high-score window has closed.
    TopListContext context{ScoreUploadContext{DataFolder().toStdString(), random_, clock_, SettingsIni, HttpTimeouts{}},
                           msg_, dialog_, scores_.PlayerName};
    ShowTopList(game_.GameLevel, context, this);
}

void frmMain::imgLink_Click(int Index)
{
    // Failures are not reported: the player sees that no browser or mail program came up.
    if (Index == 2) ShellOpen(WebSiteUrl());
    else if (Index == 1) ShellOpen(SupportMailUrl());
}
