#pragma once

#include <cstdint>

// What the rules need from the window that shows the game. The main window implements it;
// tests use a recording fake.
class TurnHost {
public:
    virtual ~TurnHost() = default;

    // The drop found fewer than three free cells: the game ends here.
    virtual void GameOver() = 0;
};
