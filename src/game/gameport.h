#pragma once

#include <cstdint>

// What StartGame and DropNextBalls ask of the window that shows the game. The turn's own port
// (turn/turnport.h) extends it; the main window implements it, tests fake it.
class GamePort {
public:
    virtual ~GamePort() = default;

    // Stops the five timers of a turn, abandoning whatever animation was running.
    virtual void StopTurnTimers() = 0;

    // Keeps the best score of the level in force.
    virtual void ShowBestScore(std::int16_t best) = 0;

    // Empties the score box, and draws a score into it.
    virtual void ClearScoreBox() = 0;
    virtual void PaintScore(std::int16_t score) = 0;

    // Draws the whole board from the game state, and the next three balls in the preview.
    virtual void PaintBoard() = 0;
    virtual void PaintNextBalls() = 0;

    // Lets the board take clicks again.
    virtual void EnableBoard() = 0;

    // The game ends here: the drop found fewer than three free cells, or the board is full.
    virtual void GameOver() = 0;
};
