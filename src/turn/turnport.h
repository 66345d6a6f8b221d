#pragma once

#include "game/cell.h"
#include "game/gameport.h"
#include "game/sheetlayout.h"

// The five timers of a turn: the selected ball's jump, the move along the path, the explosion or
// the disappearing row, the score count-up, and the arrival of the three dropped balls.
enum class TurnTimer : int { Jump, Move, Disappear, Score, NewThree };
inline constexpr int TurnTimerCount = 5;

// What the board release and the ticks of a turn ask of the window, besides what a game start
// asks (GamePort). The main window implements it, drawing through render's BoardPainter; tests
// run it in simulated time.
class TurnPort : public GamePort {
public:
    // Copies the background tile of a board cell: the first half of a cell repaint.
    virtual void PaintCellTile(CellCode cell) = 0;
    // Lays the ball sheet's cell (row, column) over the board at pixel (x, y), keyed.
    virtual void PaintBallSprite(int x, int y, int row, int column) = 0;
    // Lays frame `frame` (from 1) of a strip over the board at pixel (x, y), keyed.
    virtual void PaintStripFrame(AnimationStrip strip, int x, int y, int frame) = 0;
    // Takes the disappearing-row strip of a cell value (Image/ball<v>.bmp) as the vanish strip.
    virtual void LoadVanishStrip(CellValue v) = 0;

    // Switching a timer on, or a new interval while it is on, starts a fresh interval.
    virtual void SetTimerEnabled(TurnTimer timer, bool enabled) = 0;
    virtual bool TimerEnabled(TurnTimer timer) const = 0;
    virtual void SetTimerInterval(TurnTimer timer, int milliseconds) = 0;

    // Takes board input away, until EnableBoard.
    virtual void DisableBoard() = 0;

    // Whether sound effects are on, and playing one ("2.wav" of the Sounds folder); asynchronous.
    virtual bool SoundOn() const = 0;
    virtual void PlayEffect(const char* fileName) = 0;

    // Handles the window events pending now, once.
    virtual void ProcessPendingEvents() = 0;

    // Handles window events, timer ticks among them, until neither the Disappear nor the Score
    // timer is on. False when the program is closing: the turn must not go on.
    virtual bool WaitForAnimations() = 0;
};
