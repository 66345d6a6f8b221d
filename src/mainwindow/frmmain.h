#pragma once

#include "controls/programforms.h"
#include "base/clock.h"
#include "mainwindow/eyes.h"
#include "mainwindow/optionpanel.h"
#include "mainwindow/programstate.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "render/board.h"
#include "render/painter.h"
#include "services/modulemusic.h"
#include "services/msgbox/msgprotocol.h"
#include "services/music.h"
#include "session/ports.h"
#include "turn/turnport.h"

#include <QString>

#include <array>
#include <memory>

class ButtonEx;
class FormTimer;
class ImageControl;
class Surface;
struct TopListContext;

// The main window: the board, the preview, the score, the options panel and the face, with the
// hidden sheets the sprites are drawn from and the timers that drive every animation of a turn.
// It shows the program's state, which main() owns, and plays the turns on it; its start-up, its
// closing and the game over are the session's, which reaches the window through its ports.
class frmMain final : public Form, public TurnPort, public SessionPort, public GameOverPort {
    Q_OBJECT
public:
    frmMain(ProgramState& state, const Clock& clock, QWidget* parent = nullptr);
    ~frmMain() override;

    // The start-up: settings, high-score summaries, points table, ball sheet and the first game
    // (the saved one when saving on exit is on). Empty on success; otherwise the message that
    // names the ball sheet that could not be loaded, and no game has started.
    QString Load();

    // Saves the running game or deletes the saved one, and stops the music. Runs once, whether the
    // close button or the window system closes the window.
    void CloseStep();

    ProgramState& State() { return state_; }
    GameState& Game() { return state_.Game; }
    TurnState& Turn() { return state_.Turn; }
    const TopSummaries& Summaries() const { return state_.Scores.Summaries; }
    const BallSkin& Skin() const { return skin_; }
    // The background music and the effects, made with the window's controls.
    MusicControl& Music() { return *music_; }

    // The controls of the window, as its design data makes them.
    ImageControl* imgTitle = nullptr;
    ButtonEx* cmdMin = nullptr;
    ButtonEx* cmdColse = nullptr;
    ButtonEx* cmdNewGame = nullptr;
    ButtonEx* cmdGameSet = nullptr;
    ButtonEx* cmdHelp = nullptr;
    ButtonEx* cmdTopList = nullptr;
    ButtonEx* cmdSaveSet = nullptr;
    std::array<Surface*, 2> picScore{};
    Surface* picNext = nullptr;
    Surface* picEyes = nullptr;
    std::array<ImageControl*, 2> imgEye{};
    Surface* picMain = nullptr;
    Surface* picOption = nullptr;
    std::array<ImageControl*, 5> imgLevelSelect{};
    std::array<ImageControl*, 2> imgMusicSelect{};
    ImageControl* imgSelect = nullptr;
    std::array<ImageControl*, 3> imgLink{};  // imgLink(1) the mail, imgLink(2) the web site
    Surface* picBall = nullptr;
    Surface* picBack = nullptr;
    Surface* picNoMove = nullptr;
    Surface* picBomb = nullptr;
    Surface* picBallDisappear = nullptr;
    Label* labMax = nullptr;
    FormTimer* timBallJump = nullptr;
    FormTimer* timMove = nullptr;
    FormTimer* timDisappear = nullptr;
    FormTimer* timScore = nullptr;
    FormTimer* timNewThree = nullptr;
    FormTimer* timEye = nullptr;
    FormTimer* timMusic = nullptr;

    // What the rules and the turn call on the window: its timers, the board's enable and the
    // waits here, the drawing forwarded to the painter.
    void StopTurnTimers() override;
    void ShowBestScore(std::int16_t best) override;
    void ClearScoreBox() override;
    void PaintScore(std::int16_t score) override;
    void PaintBoard() override;
    void PaintNextBalls() override;
    void EnableBoard() override;
    void GameOver() override;
    void PaintCellTile(CellCode cell) override;
    void PaintBallSprite(int x, int y, int row, int column) override;
    void PaintStripFrame(AnimationStrip strip, int x, int y, int frame) override;
    void LoadVanishStrip(CellValue v) override;
    // The timer control that runs a turn timer.
    FormTimer* TimerOf(TurnTimer timer) const;
    void SetTimerEnabled(TurnTimer timer, bool enabled) override;
    bool TimerEnabled(TurnTimer timer) const override;
    void SetTimerInterval(TurnTimer timer, int milliseconds) override;
    void DisableBoard() override;
    bool SoundOn() const override;
    void PlayEffect(const char* fileName) override;
    void ProcessPendingEvents() override;
    bool WaitForAnimations() override;

    // What the session calls on the window (the board and the best score as above).
    StartSettings ReadSettings(const std::filesystem::path& file) override;
    void OpenSoundDevice() override;
    void StartMusic() override;
    void StopMusic() override;
    std::string LoadBallSheet() override;
    bool TellGameOver() override;
    bool AskPlayerName(std::string& playerName) override;

    // Board input and the turn timers; each forwards to the flow of the turn.
    void picMain_MouseUp(Qt::MouseButton button, int x, int y);
    void timBallJump_Timer();
    void timMove_Timer();
    void timDisappear_Timer();
    void timNewThree_Timer();
    void timScore_Timer();

    // The saved game and the data folder under the program folder.
    static QString SavedGameFile();
    static QString DataFolder();

protected:
    void QueryUnload(bool& cancel) override;

private:
    void BindControls();
    void cmdColse_Click();
    void cmdMin_Click();
    void timEye_Timer();
    void cmdNewGame_Click();
    void cmdGameSet_Click();
    void imgLevelSelect_Click(int Index);
    void imgMusicSelect_Click(int Index);
    void cmdSaveSet_Click();
    void cmdHelp_Click();
    void cmdTopList_Click();
    void imgLink_Click(int Index);
    void ShowOptionTicks();
    void StartNewGame();
    void SwitchMusic(bool on);
    void ShowHelpFailure();

    ProgramState& state_;
    const Clock& clock_;
    BallSkin skin_;
    FormControls controls_;
    std::unique_ptr<MainSurfaces> surfaces_;
    std::unique_ptr<BoardPainter> painter_;
    std::array<FormTimer*, TurnTimerCount> turnTimers_{};  // the timer controls, in TurnTimer order
    std::unique_ptr<MusicControl> music_;
    std::unique_ptr<TopListContext> topList_;  // what the high-score window works with, made once
    bool helpPending_ = false;  // the help page's opener has not answered yet
    // What the eyes were last placed for; a tick that sees the same face and pointer does nothing.
    EyePoint eyeFace_;
    EyePoint eyePointer_;
    bool eyesPlaced_ = false;
};
