/*
 * Builds the main window from its design, connects its controls, and serves as the host that the
 * session and turn functions draw, time and play sound through. Most handlers are thin: a click or
 * tick passes the shared state_ and this window to a free function, which can call back into the
 * methods here. BindControls has to run first, because it fills the control pointers and creates
 * the painter and the music object that the other methods use without a check. Choices in the
 * options panel stay in state_.Options until cmdSaveSet_Click applies them.
 */
#include "mainwindow/frmmain.h"

#include "base/filerewrite.h"
#include "controls/buttonex.h"
#include "game/newgame.h"
#include "mainwindow/links.h"
#include "mainwindow/settingstext.h"
#include "mainwindow/turntimers.h"
#include "platform/ui/form.h"
#include "platform/ui/formtimer.h"
#include "platform/ui/imagecontrol.h"
#include "platform/files/programfolder.h"
#include "platform/ui/doevents.h"
#include "platform/ui/surface.h"
#include "turn/turnflow.h"
#include "platform/files/shellopen.h"
#include "scores/windows/frmtoplist.h"
#include "scores/windows/gameover.h"
#include "services/msgbox/frmmsg.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QUrlQuery>

#include <filesystem>

namespace {

// Shared by ReadSettings and cmdSaveSet_Click, so that what one saves the other finds again.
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

// The order matters: LoadForm makes the controls, and BindControls then looks them up by name.
frmMain::frmMain(ProgramState& state, const Clock& clock, QWidget* parent) : Form(parent), state_(state), clock_(clock)
{
    controls_ = LoadForm(*this, LoadWindowDesign(QStringLiteral("frmMain")));
    BindControls();
}

// Destroying a unique_ptr needs the complete type it holds, which is known at this point.
frmMain::~frmMain() = default;

// Looks each control up by its design name, and by index where several share a name, then builds
// the helpers and connects the signals. It is meant to run once: a second run would connect each
// signal again, and one click would be handled twice.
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
    // Slot 0 stays null so that the slot number equals the control's index in the design. Loops
    // over imgLink therefore start at 1.
    imgLink = {nullptr, c.Get<ImageControl>("imgLink", 1), c.Get<ImageControl>("imgLink", 2)};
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
             timMusic && imgTitle && cmdColse && cmdMin && picEyes && imgEye[0] && imgEye[1]);
    // The pointers are dereferenced here, so this has to come after all the lookups above.
    surfaces_ = std::make_unique<MainSurfaces>(MainSurfaces{*picMain, *picNext, *picBall, *picBack, *picNoMove, *picBomb,
                                                            *picBallDisappear, picScore});
    // The painter works on surfaces_, which must be built before it and stay alive as long as it
    // does.
    painter_ = std::make_unique<BoardPainter>(*surfaces_, state_.Game, skin_);
    // TimerOf uses the TurnTimer value as the index into this array, so TurnTimerControls has to
    // list the names in the order of the enum. The entries are the same timer objects as the named
    // pointers above.
    for (std::size_t t = 0; t < turnTimers_.size(); ++t) turnTimers_[t] = c.Get<FormTimer>(TurnTimerControls[t]);

    SetTitleStrip(imgTitle);
    connect(cmdColse, &ButtonEx::Click, this, &frmMain::cmdColse_Click);
    connect(cmdMin, &ButtonEx::Click, this, &frmMain::cmdMin_Click);
    // The lambda drops the second argument, the button set, which the handler has no use for.
    connect(picMain, &Surface::MouseUp, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, int x, int y) { picMain_MouseUp(button, x, y); });
    connect(timBallJump, &FormTimer::Timer, this, &frmMain::timBallJump_Timer);
    connect(timMove, &FormTimer::Timer, this, &frmMain::timMove_Timer);
    connect(timDisappear, &FormTimer::Timer, this, &frmMain::timDisappear_Timer);
    connect(timNewThree, &FormTimer::Timer, this, &frmMain::timNewThree_Timer);
    connect(timScore, &FormTimer::Timer, this, &frmMain::timScore_Timer);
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
        // i is captured by value, so each box reports its own index and not the loop's last one.
        connect(imgLevelSelect[static_cast<std::size_t>(i)], &ImageControl::Click, this, [this, i] { imgLevelSelect_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        Q_ASSERT(imgMusicSelect[static_cast<std::size_t>(i)]);
        connect(imgMusicSelect[static_cast<std::size_t>(i)], &ImageControl::Click, this, [this, i] { imgMusicSelect_Click(i); });
    }
    for (int i = 1; i <= 2; ++i)
        connect(imgLink[static_cast<std::size_t>(i)], &ImageControl::Click, this, [this, i] { imgLink_Click(i); });
    // Created here, before Load starts the session, because OpenSoundDevice, StartMusic and
    // StopMusic use music_ without testing it.
    music_ = std::make_unique<MusicControl>(state_.Sounds.BackgroundMusic, state_.Sounds.MusicTrack, *timMusic);
    connect(timMusic, &FormTimer::Timer, this, [this] { music_->CheckEnd(); });
}

QString frmMain::DataFolder() { return ProgramFile(QStringLiteral("\\data")); }

QString frmMain::SavedGameFile() { return QString::fromStdString(SavedGamePath(DataFolder().toStdString()).string()); }

// No region to cut: the window is frameless at the size of its face.
QString frmMain::Load()
{
    return QString::fromStdString(StartSession(state_, clock_, DataFolder().toStdString(), *this, *this));
}

// Both cmdColse_Click and QueryUnload come here, so the session is ended whether the player uses
// the button or the window is closed another way.
void frmMain::CloseStep() { CloseSession(state_, clock_, DataFolder().toStdString(), *this, *this); }

// Settings that are absent fall back to the last argument of GetSetting: music, sound and
// automatic saving off, level 1.
StartSettings frmMain::ReadSettings(const std::filesystem::path& file)
{
    CIniFile& SettingsIni = state_.SettingsIni;
    // The file name stays set on the shared object, and cmdSaveSet_Click relies on that: it saves
    // without naming a file.
    SettingsIni.File = QString::fromStdString(file.string());
    StartSettings settings;
    settings.BackgroundMusic =
        SettingToBoolean(SettingsIni.GetSetting(SettingsSection, QStringLiteral("BackgroundMusic"), false));
    settings.Sound = SettingToBoolean(SettingsIni.GetSetting(SettingsSection, QStringLiteral("Sound"), false));
    settings.GameLevel = SettingToLevel(SettingsIni.GetSetting(SettingsSection, QStringLiteral("GameLevel"), 1));
    settings.AutoSave = SettingToBoolean(SettingsIni.GetSetting(SettingsSection, QStringLiteral("AutoSave"), false));
    return settings;
}

void frmMain::OpenSoundDevice() { music_->OpenEffects(); }

void frmMain::StartMusic() { music_->Start(); }

void frmMain::StopMusic() { music_->Stop(); }

std::string frmMain::LoadBallSheet()
{
    // Set before the load, which receives skin_ and with it this style.
    skin_.BallStyle = 1;
    const LoadResult sheet = LoadBallSkin(*surfaces_, skin_);
    // An empty string means success; a failure returns the loader's message.
    return sheet.ok ? std::string() : sheet.error.toStdString();
}

bool frmMain::TellGameOver() { return ShowGameOverNotice(state_.Msg, *this); }

bool frmMain::AskPlayerName(std::string& playerName) { return ShowNamePage(state_.Dialog, playerName, state_.Msg, *this); }

// The flag is left as it came, so this handler does nothing to hold up the closing.
void frmMain::QueryUnload(bool&) { CloseStep(); }

void frmMain::SwitchMusic(bool on)
{
    if (on) music_->Start();
    else music_->Stop();
}

// The session is closed while the window is still whole. quit only asks the event loop to end, so
// code still on the stack, such as a turn inside WaitForAnimations, returns first.
void frmMain::cmdColse_Click()
{
    CloseStep();
    hide();
    QCoreApplication::quit();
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
    // eyesPlaced_ lets the first tick through even if the face and the pointer happen to equal the
    // remembered starting values.
    if (eyesPlaced_ && face == eyeFace_ && pointer == eyePointer_) return;
    eyesPlaced_ = true;
    eyeFace_ = face;
    eyePointer_ = pointer;
    // With the face at (100, 200) and the pointer at (152, 301), the left eye's centre is at (152,
    // 281) on the screen. The pointer is then (0, 20) away, beyond the follow zone, and the pupil
    // goes to (52, 81 + 8) = (52, 89). The right eye sees (-38, 27), about 46.6 pixels, and its
    // pupil goes to (90 - 7, 74 + 5) = (83, 79).
    const EyePoint left = PupilCornerOnScreen(LeftEye, face, pointer);
    const EyePoint right = PupilCornerOnScreen(RightEye, face, pointer);
    imgEye[0]->move(left.x, left.y);
    imgEye[1]->move(right.x, right.y);
}

// Only the timers in turnTimers_ stop; the music has a timer of its own that is not touched here.
void frmMain::StopTurnTimers()
{
    for (FormTimer* timer : turnTimers_) timer->SetEnabled(false);
}

void frmMain::ShowBestScore(std::int16_t best) { labMax->SetCaption(QString::number(best)); }

void frmMain::ClearScoreBox() { painter_->ClearScoreBox(); }

void frmMain::PaintScore(std::int16_t score) { painter_->PaintScore(score); }

// No board is passed because the painter was built with state_.Game. A change in the game shows
// only once a paint call follows it.
void frmMain::PaintBoard() { painter_->PaintBoard(); }

void frmMain::PaintNextBalls() { painter_->PaintNextBalls(); }

void frmMain::EnableBoard() { picMain->setEnabled(true); }

void frmMain::GameOver() { DecideGameOver(state_, clock_, DataFolder().toStdString(), *this); }

// The button codes of the board release; any other button gives 0, which the board ignores too.
void frmMain::picMain_MouseUp(Qt::MouseButton button, int x, int y)
{
    const int code = button == Qt::LeftButton     ? LeftButton
                     : button == Qt::RightButton  ? RightButton
                     : button == Qt::MiddleButton ? MiddleButton
                                                  : 0;
    ReleaseOnBoard(state_.Game, state_.Turn, *this, code, x, y);
}

// The tick handlers neither stop nor restart their timers. That is left to the tick functions,
// which get this window and can call SetTimerEnabled and SetTimerInterval on it.
void frmMain::timBallJump_Timer() { BallJumpTick(state_.Game, state_.Turn, *this); }

// Draws from the same generator as StartNewGame and the new-three tick, so a game's random choices
// continue one sequence.
void frmMain::timMove_Timer() { MoveTick(state_.Game, state_.Turn, state_.Random, *this); }

void frmMain::timDisappear_Timer() { DisappearTick(state_.Game, state_.Turn, *this); }

void frmMain::timNewThree_Timer() { NewThreeTick(state_.Game, state_.Turn, state_.Random, *this); }

void frmMain::timScore_Timer() { ScoreTick(state_.Game, state_.Turn, *this); }

void frmMain::PaintCellTile(CellCode cell) { painter_->PaintCellTile(cell); }

void frmMain::PaintBallSprite(int x, int y, int row, int column) { painter_->PaintBallSprite(x, y, row, column); }

void frmMain::PaintStripFrame(AnimationStrip strip, int x, int y, int frame) { painter_->PaintStripFrame(strip, x, y, frame); }

void frmMain::LoadVanishStrip(CellValue v) { painter_->LoadVanishStrip(v); }

// The index is not checked, so a new TurnTimer value needs its entry in turnTimers_ as well.
FormTimer* frmMain::TimerOf(TurnTimer timer) const { return turnTimers_[static_cast<std::size_t>(timer)]; }

void frmMain::SetTimerEnabled(TurnTimer timer, bool enabled) { TimerOf(timer)->SetEnabled(enabled); }

bool frmMain::TimerEnabled(TurnTimer timer) const { return TimerOf(timer)->Enabled(); }

void frmMain::SetTimerInterval(TurnTimer timer, int milliseconds) { TimerOf(timer)->SetInterval(milliseconds); }

// Only the board surface stops taking input. The buttons stay live, so a new game or the closing
// can arrive while a turn is waiting for its animations.
void frmMain::DisableBoard() { picMain->setEnabled(false); }

bool frmMain::SoundOn() const { return state_.Sounds.Sound; }

void frmMain::PlayEffect(const char* fileName)
{
    // "1.wav" becomes "\Sounds\1.wav", which ProgramFile resolves. Whether sound is on is not
    // tested here; callers ask SoundOn first, as cmdNewGame_Click does.
    music_->PlayEffect(ProgramFile(QStringLiteral("\\Sounds\\") + QString::fromLatin1(fileName)));
}

// Other handlers can run inside this call, so a caller must not assume that the game or the turn
// is unchanged afterwards.
void frmMain::ProcessPendingEvents() { DoEvents(); }

// Returns at once, handling no events, when neither timer is on at entry.
bool frmMain::WaitForAnimations()
{
    // Sleeps until an event comes; the ticks of the two timers are what end the wait. A new game
    // stops them too; the closing step stops them and ends the turn.
    while (!state_.Closed && (TimerEnabled(TurnTimer::Disappear) || TimerEnabled(TurnTimer::Score))) WaitForEvents();
    // Read again after the loop, because the loop also ends when closing has stopped the timers,
    // and the caller must tell the two cases apart.
    return !state_.Closed;
}

void frmMain::StartNewGame()
{
    // The level picks the best score handed over, so GameLevel has to be set before this call and
    // be a valid index into TopMax.
    StartGame(state_.Game, state_.Turn, state_.Random, clock_, *this, StartMode::NewGame,
              state_.Scores.Summaries.TopMax[static_cast<std::size_t>(state_.Game.GameLevel)], SavedGameFile().toStdString());
}

void frmMain::cmdNewGame_Click()
{
    picOption->hide();  // the pending choices are dropped, not applied
    StartNewGame();
    if (SoundOn()) PlayEffect("1.wav");
}

// Redraws every box from state_.Options and not just the one clicked, so picking a level also
// clears the tick of the previous one. imgSelect supplies the tick picture, and an empty QImage
// takes a tick away.
void frmMain::ShowOptionTicks()
{
    const OptionTicks ticks = TicksOf(state_.Options);
    const auto show = [this](ImageControl* box, bool ticked) { box->SetPicture(ticked ? imgSelect->Picture() : QImage()); };
    for (std::size_t i = 0; i < imgLevelSelect.size(); ++i) show(imgLevelSelect[i], ticks.imgLevelSelect[i]);
    for (std::size_t i = 0; i < imgMusicSelect.size(); ++i) show(imgMusicSelect[i], ticks.imgMusicSelect[i]);
}

void frmMain::cmdGameSet_Click()
{
    // Starts the choices from the music and sound settings now in force. The ticks are drawn
    // before the panel appears, so choices dropped earlier never show.
    OpenOptions(state_.Options, state_.Sounds.BackgroundMusic, state_.Sounds.Sound);
    ShowOptionTicks();
    picOption->show();
}

void frmMain::imgLevelSelect_Click(int Index)
{
    // Changes only the pending choice; the running game keeps its level until cmdSaveSet_Click.
    PickLevel(state_.Options, Index);
    ShowOptionTicks();
}

void frmMain::imgMusicSelect_Click(int Index)
{
    ToggleOption(state_.Options, Index);
    ShowOptionTicks();
}

void frmMain::cmdSaveSet_Click()
{
    // The plan compares the choices with the level and music in force, so it has to be made before
    // either of them changes below.
    const OptionApply apply = PlanApply(state_.Options, state_.Game.GameLevel, state_.Sounds.BackgroundMusic);
    // Without a new level the running game goes on untouched.
    if (apply.NewLevel) {
        // Set first, because StartNewGame reads the level from here.
        state_.Game.GameLevel = *apply.NewLevel;
        state_.SettingsIni.SaveSetting(SettingsSection, QStringLiteral("GameLevel"), QString::number(state_.Game.GameLevel));
        StartNewGame();  // at once and without a sound: the board changes beneath the panel
    }
    // None leaves the music alone, so applying other choices does not restart a tune that is
    // playing.
    if (apply.Music != MusicChange::None) SwitchMusic(apply.Music == MusicChange::Start);
    state_.Sounds.Sound = apply.Sound;
    // Written at every apply; a settings file that cannot be written keeps the choices in memory.
    state_.SettingsIni.SaveSetting(SettingsSection, QStringLiteral("BackgroundMusic"), BooleanToSetting(apply.MusicSetting));
    state_.SettingsIni.SaveSetting(SettingsSection, QStringLiteral("Sound"), BooleanToSetting(apply.Sound));
    picOption->hide();
}

void frmMain::cmdHelp_Click()
{
    // One opener at a time: its answer can take seconds, and one failure gives one message.
    if (helpPending_) return;
    const QString help = HelpFile();
    // A missing page is reported at once, without starting an opener or setting helpPending_.
    if (!IsRegularFile(help.toStdString())) {
        ShowHelpFailure();
        return;
    }
    // Set before the call: if the answer came during it, setting the flag afterwards would leave
    // it on and block the help button for good.
    helpPending_ = true;
    ShellOpenChecked(QUrl::fromLocalFile(help), this, [this](bool opened) {
        helpPending_ = false;
        // An answer that comes while another window is up modally (the high scores, the game
        // over) is dropped: the player has gone on, and only one message box may be up.
        if (!opened && !state_.Closed && !ModalWindowShown()) ShowHelpFailure();
    });
}

void frmMain::ShowHelpFailure()
{
    ShowMsg(state_.Msg, this, false, 52, QStringLiteral("Sorry,can't open the help file."));
}

// The context is made at the first click and reused by later ones.
void frmMain::cmdTopList_Click()
{
    // Modal over the main window; the handler goes on only when the high-score window has closed.
    if (!topList_)
        topList_ = std::make_unique<TopListContext>(TopListContext{
            ScoreUploadContext{DataFolder().toStdString(), state_.Random, clock_, state_.SettingsIni, HttpTimeouts{}},
            state_.Msg, state_.Dialog, state_.Scores.PlayerName});
    // The level is passed at each call and not kept in the context, as it can change between two
    // openings.
    ShowTopList(state_.Game.GameLevel, *topList_, this);
}

// Index is the control's own number, 1 for mail and 2 for the web site; other values do nothing.
void frmMain::imgLink_Click(int Index)
{
    // Failures are not reported: the player sees that no browser or mail program came up.
    if (Index == 2) ShellOpen(WebSiteUrl());
    else if (Index == 1) ShellOpen(SupportMailUrl());
}
