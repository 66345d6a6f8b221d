#pragma once

#include <cstdint>

// What the rules need from the window that shows the game. The main window implements it;
// tests use a recording fake.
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

    // The drop found fewer than three free cells: the game ends here.
    virtual void GameOver() = 0;
};
