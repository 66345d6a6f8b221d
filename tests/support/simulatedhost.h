#pragma once

// The one stand-in for the main window, for the rules and the turn flow alike: it runs the five
// turn timers in simulated time (RunFor(ms) fires every tick that falls due, in time order, with no
// waiting), at the intervals the main window's design gives them. It records every call of the
// ports as a short text line (when Recording is on) and keeps what every board cell shows, so a
// test can compare the drawn board with the model.

#include "base/clock.h"
#include "base/random.h"
#include "game/newgame.h"
#include "game/sheetlayout.h"
#include "mainwindow/turntimers.h"
#include "platform/ui/designdata.h"
#include "turn/turnflow.h"
#include "turn/turnmath.h"
#include "turn/turnport.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

class SimulatedHost final : public TurnPort {
public:
    SimulatedHost(GameState& game, TurnState& turn, Random& random) : game_(game), turn_(turn), random_(random)
    {
        for (std::size_t t = 0; t < timers_.size(); ++t) timers_[t].interval = DesignIntervals()[t];
    }

    // What each board cell shows: a tile only, a sprite of the ball sheet, a strip frame, the
    // obstacle tile, or a ball caught between cells.
    static constexpr int ShowsTile = 0;
    static constexpr int ShowsObstacle = 2000;
    static constexpr int ShowsSmear = 9999;
    static constexpr int SpriteCode(int row, int column) { return row * 10 + column; }
    static constexpr int FrameCode(AnimationStrip strip, int frame) { return 1000 + 100 * static_cast<int>(strip) + frame; }

    bool Recording = true;
    std::vector<std::string> Log;
    bool BoardEnabled = true;
    bool Sound = false;
    bool Closing = false;
    std::int16_t ShownOnScoreBox = 0;
    int GameOverCalls = 0;
    CellValue LoadedStrip = 0;
    // Runs after every tick, also ticks inside a wait: a test's way to close or start a game there.
    std::function<void()> AfterTick;

    // --- Driving it.

    // Starts a game as the main window does (the best score 0).
    void StartNewGame(const Clock& clock, std::int16_t level)
    {
        game_.GameLevel = level;
        game_.LinePoints = DefaultLinePoints;
        StartGame(game_, turn_, random_, clock, *this, StartMode::NewGame, 0);
    }

    // A mouse release at pixel (x, y) of the board; ignored while the board is disabled.
    void Release(int button, int x, int y)
    {
        if (!BoardEnabled) {
            Record("release ignored");
            return;
        }
        ReleaseOnBoard(game_, turn_, *this, button, x, y);
    }
    // A left release a few pixels into a cell.
    void Click(CellCode cell) { Release(LeftButton, (CellX(cell) - 1) * CellSize + 3, (CellY(cell) - 1) * CellSize + 3); }

    // Fires every tick due within the next ms milliseconds.
    void RunFor(long long ms)
    {
        const long long until = now_ + ms;
        while (NextDue() <= until)
            if (!Step()) break;
        if (now_ < until) now_ = until;
    }

    // Fires ticks until no turn timer is on; false if it stopped at maxTicks.
    bool RunUntilIdle(int maxTicks = 100000)
    {
        for (int n = 0; n < maxTicks; ++n)
            if (!Step()) return true;
        return false;
    }

    // Fires the next tick due, moving the clock to it; false when no turn timer is on.
    bool Step()
    {
        int next = -1;
        for (int t = 0; t < TurnTimerCount; ++t) {
            const Timer& timer = timers_[static_cast<std::size_t>(t)];
            if (!timer.on) continue;
            const Timer* best = next < 0 ? nullptr : &timers_[static_cast<std::size_t>(next)];
            if (!best || timer.due < best->due || (timer.due == best->due && timer.armed < best->armed)) next = t;
        }
        if (next < 0) return false;
        Timer& timer = timers_[static_cast<std::size_t>(next)];
        now_ = timer.due;
        timer.due += timer.interval;
        const auto which = static_cast<TurnTimer>(next);
        ++ticks_[static_cast<std::size_t>(next)];
        if (Recording) Record(Join("@", now_, " ", Name(which)));
        switch (which) {
        case TurnTimer::Jump: BallJumpTick(game_, turn_, *this); break;
        case TurnTimer::Move: MoveTick(game_, turn_, random_, *this); break;
        case TurnTimer::Disappear: DisappearTick(game_, turn_, *this); break;
        case TurnTimer::Score: ScoreTick(game_, turn_, *this); break;
        case TurnTimer::NewThree: NewThreeTick(game_, turn_, random_, *this); break;
        }
        if (AfterTick) AfterTick();
        return true;
    }

    long long Now() const { return now_; }
    int Interval(TurnTimer timer) const { return timers_[Index(timer)].interval; }
    int Ticks(TurnTimer timer) const { return ticks_[Index(timer)]; }
    int Shows(CellCode cell) const { return drawn_[static_cast<std::size_t>(CellX(cell))][static_cast<std::size_t>(CellY(cell))]; }

    // What a cell must show at rest for its value.
    int ShowsAtRest(CellValue v) const
    {
        if (v == Obstacle) return game_.GameLevel == 5 ? ShowsObstacle : ShowsTile;
        const SheetCell c = CellOfValue(v);
        return c.row == 0 ? ShowsTile : SpriteCode(c.row, c.column);
    }

    // The first cell whose drawing differs from the model, or 0 when the drawn board agrees.
    CellCode FirstMisdrawnCell() const
    {
        for (int x = 1; x <= BoardSize; ++x)
            for (int y = 1; y <= BoardSize; ++y)
                if (drawn_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] != ShowsAtRest(game_.Board(x, y)))
                    return MakeCellCode(x, y);
        return 0;
    }

    // The lines recorded since the last call, and the log cleared.
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> taken;
        taken.swap(Log);
        return taken;
    }

    // A timer goes by its control's name in the log, as in the window.
    static const char* Name(TurnTimer timer) { return TurnTimerControl(timer); }

    // The turn timers' intervals as the main window's design data gives them, read once.
    static const std::array<int, TurnTimerCount>& DesignIntervals()
    {
        static const std::array<int, TurnTimerCount> intervals = [] {
            std::array<int, TurnTimerCount> read{};
            const WindowDesign design = LoadWindowDesign(QStringLiteral("frmMain"));
            for (std::size_t t = 0; t < read.size(); ++t) {
                const ControlDesign* timer = design.Find(QString::fromLatin1(TurnTimerControls[t]));
                read[t] = timer ? timer->Properties.ReadInt(QStringLiteral("interval"), 0) : 0;
                // Without an interval the simulated clock would stand still.
                if (read[t] <= 0) qFatal("The main window's design gives %s no interval", TurnTimerControls[t]);
            }
            return read;
        }();
        return intervals;
    }

    // --- GamePort.

    void StopTurnTimers() override
    {
        for (Timer& timer : timers_) timer.on = false;
        Record("stop timers");
    }
    void ShowBestScore(std::int16_t best) override { if (Recording) Record(Join("best ", best)); }
    void ClearScoreBox() override { Record("clear score"); }
    void PaintScore(std::int16_t score) override
    {
        ShownOnScoreBox = score;
        if (Recording) Record(Join("score ", score));
    }
    void PaintBoard() override
    {
        for (int x = 1; x <= BoardSize; ++x)
            for (int y = 1; y <= BoardSize; ++y)
                drawn_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = ShowsAtRest(game_.Board(x, y));
        Record("board");
    }
    void PaintNextBalls() override { Record("next"); }
    void EnableBoard() override
    {
        BoardEnabled = true;
        Record("enable");
    }
    void EndGame() override
    {
        game_.IsGameOver = true;
        BoardEnabled = false;
        ++GameOverCalls;
        Record("game over");
    }

    // --- TurnPort.

    void DisableBoard() override
    {
        BoardEnabled = false;
        Record("disable");
    }
    void PaintCellTile(CellCode cell) override
    {
        Mark(CellX(cell), CellY(cell), ShowsTile);
        if (Recording) Record(Join("tile ", cell));
    }
    void PaintBallSprite(int x, int y, int row, int column) override
    {
        Draw(x, y, SpriteCode(row, column));
        if (Recording) Record(Join("sprite ", Where(x, y), " r", row, "c", column));
    }
    void PaintStripFrame(AnimationStrip strip, int x, int y, int frame) override
    {
        Draw(x, y, FrameCode(strip, frame));
        if (Recording)
            Record(Join(strip == AnimationStrip::Explosion ? "bomb " : "vanish ", Where(x, y), " f", frame));
    }
    void LoadVanishStrip(CellValue v) override
    {
        LoadedStrip = v;
        if (Recording) Record(Join("strip ball", v, ".bmp"));
    }
    void SetTimerEnabled(TurnTimer which, bool on) override
    {
        Timer& timer = timers_[Index(which)];
        if (on && !timer.on) Arm(timer);
        if (!on) timer.on = false;
        if (Recording) Record(Join(on ? "on " : "off ", Name(which)));
    }
    bool TimerEnabled(TurnTimer which) const override { return timers_[Index(which)].on; }
    void SetTimerInterval(TurnTimer which, int milliseconds) override
    {
        Timer& timer = timers_[Index(which)];
        timer.interval = milliseconds;
        if (timer.on) Arm(timer);
        if (Recording) Record(Join("interval ", Name(which), " ", milliseconds));
    }
    bool SoundOn() const override { return Sound; }
    void PlayEffect(const char* fileName) override { if (Recording) Record(Join("effect ", fileName)); }
    void ProcessPendingEvents() override { Record("events"); }
    bool WaitForAnimations() override
    {
        Record("wait");
        while (!Closing && (TimerEnabled(TurnTimer::Disappear) || TimerEnabled(TurnTimer::Score)))
            if (!Step()) break;
        Record("wait over");
        return !Closing;
    }

private:
    struct Timer {
        bool on = false;
        int interval = 0;
        long long due = 0;
        long long armed = 0;  // when two fall due at once, the one armed first fires first
    };

    static std::size_t Index(TurnTimer timer) { return static_cast<std::size_t>(timer); }

    void Arm(Timer& timer)
    {
        timer.on = true;
        timer.due = now_ + timer.interval;
        timer.armed = ++armings_;
    }

    long long NextDue() const
    {
        long long due = -1;
        for (const Timer& timer : timers_)
            if (timer.on && (due < 0 || timer.due < due)) due = timer.due;
        return due < 0 ? (1LL << 62) : due;
    }

    void Record(std::string line)
    {
        if (Recording) Log.push_back(std::move(line));
    }

    static std::string Where(int x, int y)
    {
        if (x % CellSize == 0 && y % CellSize == 0) return Join(MakeCellCode(x / CellSize + 1, y / CellSize + 1));
        return Join(x, ",", y);
    }

    // Text and numbers run together; appended, not added, which keeps GCC's string warnings quiet.
    static void Append(std::string& s, const char* part) { s.append(part); }
    static void Append(std::string& s, const std::string& part) { s.append(part); }
    static void Append(std::string& s, long long n) { s.append(std::to_string(n)); }
    template <typename... Parts>
    static std::string Join(const Parts&... parts)
    {
        std::string s;
        (Append(s, Widen(parts)), ...);
        return s;
    }
    template <typename T>
    static auto Widen(const T& part)
    {
        if constexpr (std::is_integral_v<T>) return static_cast<long long>(part);
        else return part;
    }

    void Mark(int x, int y, int shows)
    {
        if (OnBoard(x, y)) drawn_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = shows;
    }

    // A sprite on a cell's origin shows in that cell; one between cells smears the cells it covers.
    void Draw(int x, int y, int shows)
    {
        if (x % CellSize == 0 && y % CellSize == 0) {
            Mark(x / CellSize + 1, y / CellSize + 1, shows);
            return;
        }
        for (int cx = x / CellSize; cx <= (x + CellSize - 1) / CellSize; ++cx)
            for (int cy = y / CellSize; cy <= (y + CellSize - 1) / CellSize; ++cy) Mark(cx + 1, cy + 1, ShowsSmear);
    }

    GameState& game_;
    TurnState& turn_;
    Random& random_;
    long long now_ = 0;
    long long armings_ = 0;
    std::array<Timer, TurnTimerCount> timers_{};
    std::array<int, TurnTimerCount> ticks_{};
    std::array<std::array<int, BoardSize + 1>, BoardSize + 1> drawn_{};
};
