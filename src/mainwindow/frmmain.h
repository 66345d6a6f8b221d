#pragma once

#include "controls/formloader.h"
#include "game/clock.h"
#include "game/gamestate.h"
#include "game/random.h"
#include "game/turnhost.h"
#include "mainwindow/eyes.h"
#include "mainwindow/optionpanel.h"
#include "platform/form.h"
#include "render/board.h"
#include "scores/dialogprotocol.h"
#include "scores/scorestate.h"
#include "scores/topfile.h"
#include "services/inifile.h"
#include "services/modulemusic.h"
#include "services/msgprotocol.h"
#include "services/music.h"

#include <QString>

#include <array>
#include <memory>

class ButtonEx;
class FormTimer;
class ImageControl;
class QLabel;
class Surface;

// The main window: the board, the preview, the score, the options panel and the face, with the
// hidden sheets the sprites are drawn from and the timers that drive every animation of a turn.
// It owns the game for the whole run.
class frmMain final : public Form, public TurnHost {
    Q_OBJECT
public:
    explicit frmMain(const Clock& clock, QWidget* parent = nullptr);
    ~frmMain() override;

    // The start-up: settings, high-score summaries, points table, ball sheet and the first game
    // (the saved one when saving on exit is on). Empty on success; otherwise the message that
    // names the ball sheet that could not be loaded, and no game has started.
    QString Load();

    // Saves the running game or deletes the saved one, and stops the music. Runs once, whether the
    // close button or the window system closes the window.
    void CloseStep();

    GameState& Game() { return game_; }
    TurnState& Turn() { return turn_; }
    const TopSummaries& Summaries() const { return scores_.Summaries; }
    const BallSkin& Skin() const { return skin_; }
    CIniFile SettingsIni;
    ModuleMusic Music;
    bool BackgroundMusic = false;
    std::int16_t MusicTrack = 0;
    bool AutoSave = false;
    std::int16_t OptionLevel = 0;
    // The panel's pending music and sound choices, set afresh each time it opens.
    bool OptionMusic = false;
    bool OptionSound = false;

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
    QLabel* labMax = nullptr;
    FormTimer* timBallJump = nullptr;
    FormTimer* timMove = nullptr;
    FormTimer* timDisappear = nullptr;
    FormTimer* timScore = nullptr;
    FormTimer* timNewThree = nullptr;
    FormTimer* timEye = nullptr;
    FormTimer* timMusic = nullptr;

    // What the rules call on the window.
    void StopTurnTimers() override;
    void ShowBestScore(std::int16_t best) override;
    void ClearScoreBox() override;
    void DrawScore(std::int16_t score) override;
    void DrawBoard() override;
    void DrawNextBalls() override;
    void EnableBoard() override;
    void GameOver() override;

    // The saved game and the data folder under the program folder.
    static QString SavedGameFile();
    static QString DataFolder();

protected:
    void closeEvent(QCloseEvent* event) override;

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
    OptionChoices Options() { return {OptionLevel, OptionMusic, OptionSound}; }
    void ShowOptionTicks();
    void StartNewGame();
    void SwitchMusic(bool on);
    void ShowHelpFailure();
    void StopMusic();
    MusicControl MusicControls() { return {BackgroundMusic, MusicTrack, *timMusic, Music}; }

    const Clock& clock_;
    Random random_;
    GameState game_;
    TurnState turn_;
    ScoreState scores_;
    MsgProtocol msg_;
    DialogProtocol dialog_;
    BallSkin skin_;
    FormControls controls_;
    std::unique_ptr<MainSurfaces> surfaces_;
    bool closed_ = false;
    // What the eyes were last placed for; a tick that sees the same face and pointer does nothing.
    EyePoint eyeFace_;
    EyePoint eyePointer_;
    bool eyesPlaced_ = false;
};
