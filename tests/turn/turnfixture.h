#pragma once

// A game on a drawn board with the simulated-time host, for the turn tests.

#include "boardfixture.h"
#include "boardprint.h"
#include "fixedclock.h"
#include "simulatedhost.h"

#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

struct TurnFixture {
    explicit TurnFixture(std::string_view rows, std::int16_t level = 1) : random(clock, 17), host(game, turn, random)
    {
        game = BoardFrom(rows);
        game.GameLevel = level;
        host.PaintBoard();
        host.TakeLog();
    }

    FixedClock clock;
    GameState game;
    TurnState turn;
    Random random;
    SimulatedHost host;
};

// The lines of a log that start with one of the prefixes, joined for a readable QCOMPARE.
inline QString Lines(const std::vector<std::string>& log, std::initializer_list<std::string_view> prefixes = {})
{
    QStringList out;
    for (const std::string& line : log) {
        bool keep = prefixes.size() == 0;
        for (std::string_view p : prefixes) keep = keep || std::string_view(line).substr(0, p.size()) == p;
        if (keep) out << QString::fromStdString(line);
    }
    return out.join(" | ");
}
