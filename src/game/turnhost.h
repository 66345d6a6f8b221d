#pragma once

#include "game/cell.h"

#include <cstdint>

// The five timers of a turn, named after the main window's timers.
enum class TurnTimer : int { timBallJump, timMove, timDisappear, timScore, timNewThree };
inline constexpr int TurnTimerCount = 5;

// The two animation strips of the main window: the explosion and the disappearing row.
enum class TurnStrip : int { picBomb, picBallDisappear };

// What the rules and the turn flow need from the window that shows the game. The main window
// implements it; tests use a recording fake and a host that runs the timers in simulated time.
class TurnHost {
public:
    virtual ~TurnHost() = default;

    // Stops the five timers of a turn (jump, disappear, move, new three, score), abandoning
    // whatever animation was running.
    virtual void StopTurnTimers() = 0;

    // Keeps the best score of the level in force (labMax).
    virtual void ShowBestScore(std::int16_t best) = 0;

    virtual void ClearScoreBox() = 0;
    virtual void DrawScore(std::int16_t score) = 0;
    virtual void DrawBoard() = 0;
    virtual void DrawNextBalls() = 0;

    // Lets the board take clicks again.
    virtual void EnableBoard() = 0;

    // The game ends here: the drop found fewer than three free cells, or the board is full.
    virtual void GameOver() = 0;

    // --- What the ticks of a turn draw and switch. The defaults do nothing, for hosts that only
    // start games.

    // Copies the background tile of a board cell from picBack: the first half of a cell repaint.
    virtual void PaintCellTile(CellCode) {}
    // Lays the ball sheet's cell (row, column) over picMain at pixel (x, y), keyed with KeyColor.
    virtual void DrawBallSprite(int /*x*/, int /*y*/, int /*row*/, int /*column*/) {}
    // Lays frame `frame` (from 1) of a strip over picMain at pixel (x, y), keyed with KeyColor.
    virtual void DrawStripFrame(TurnStrip, int /*x*/, int /*y*/, int /*frame*/) {}
    // Loads the disappearing-row strip of a cell value (Image/ball<v>.bmp) into picBallDisappear.
    virtual void LoadDisappearStrip(CellValue) {}

    virtual void SetTimerEnabled(TurnTimer, bool) {}
    virtual bool TimerEnabled(TurnTimer) const { return false; }
    // Switching a timer on, or a new interval while it is on, starts a fresh interval.
    virtual void SetTimerInterval(TurnTimer, int /*milliseconds*/) {}

    // Takes board input away (picMain disabled).
    virtual void DisableBoard() {}

    // Whether sound effects are on, and playing one ("2.wav" of the Sounds folder); asynchronous.
    virtual bool SoundOn() const { return false; }
    virtual void PlayEffect(const char* /*fileName*/) {}

    // Handles the window events pending now, once.
    virtual void ProcessPendingEvents() {}

    // Handles window events, timer ticks among them, until neither timDisappear nor timScore is
    // on. False when the program is closing: the turn must not go on.
    virtual bool WaitForAnimations() { return true; }
};
