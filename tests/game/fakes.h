/*
 * Stands in for the window in tests: each override draws nothing and appends its own name to one
 * list, followed by a space and the number where it takes one, so a test can compare calls and
 * their order as plain strings.
 */
#pragma once

#include "fixedclock.h"
#include "game/turnhost.h"

#include <string>
#include <vector>

// Records the calls the rules make of the window, in order.
class RecordingHost final : public TurnHost {
public:
    void StopTurnTimers() override { calls.push_back("StopTurnTimers"); }
    void ShowBestScore(std::int16_t best) override { calls.push_back("ShowBestScore " + std::to_string(best)); }
    void ClearScoreBox() override { calls.push_back("ClearScoreBox"); }
    void DrawScore(std::int16_t score) override { calls.push_back("DrawScore " + std::to_string(score)); }
    void DrawBoard() override { calls.push_back("DrawBoard"); }
    void DrawNextBalls() override { calls.push_back("DrawNextBalls"); }
    void EnableBoard() override { calls.push_back("EnableBoard"); }
    void GameOver() override
    {
        calls.push_back("GameOver");
        ++gameOverCalls;
    }

    std::vector<std::string> calls;
    // Kept apart from calls, so clearing that list leaves the count.
    int gameOverCalls = 0;
};
