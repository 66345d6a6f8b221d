// The explosion of a moved bomb and the disappearing rows, both on the Disappear timer.

#include "game/rules.h"
#include "turn/turnflow.h"
#include "turn/turnmath.h"
#include "turn/turnport.h"

namespace {

constexpr std::int16_t RowCountUpFrame = 14;
constexpr std::int16_t RowLastTick = VanishFrames + 1;
constexpr std::int16_t ExplosionSoundFrame = 5;

void DrawFrame(TurnPort& host, AnimationStrip strip, CellCode cell, int frame)
{
    host.PaintCellTile(cell);
    const PixelPoint at = CellOrigin(cell);
    host.PaintStripFrame(strip, at.x, at.y, frame);
}

int BombTargetCount(const GameState& game) { return game.BombTargets[BombCountSlot]; }

CellCode BombTarget(const GameState& game, int i) { return static_cast<CellCode>(game.BombTargets[static_cast<std::size_t>(i)]); }

// Every cell of each run of 5 or more, in direction order, then the centre once.
template <typename Visit>
void ForEachRowCell(const GameState& game, Visit visit)
{
    for (int d = Vertical; d <= AntiDiagonal; ++d) {
        const auto& run = game.LineCells[static_cast<std::size_t>(d)];
        const int n = run[RunLengthSlot];
        // A direction may hold a run too short to score; its cells stay on the board.
        if (n < 5) continue;
        // The run length counts the centre, but slots 1 to n - 1 hold only the other cells. Runs
        // of 5 and 6 crossing at TargetCell give 4 + 5 visits here and one for the centre below,
        // 10 in all.
        for (int k = 1; k <= n - 1; ++k) visit(run[static_cast<std::size_t>(k)]);
    }
    visit(game.TargetCell);
}

void ExplosionTick(GameState& game, TurnState& turn, TurnPort& host)
{
    const int frame = turn.AnimFrame;
    const int n = BombTargetCount(game);
    for (int i = 1; i <= n; ++i) DrawFrame(host, AnimationStrip::Explosion, BombTarget(game, i), frame);
    DrawFrame(host, AnimationStrip::Explosion, game.TargetCell, frame);
    if (frame == ExplosionSoundFrame && host.SoundOn()) host.PlayEffect("4.wav");
    if (frame != ExplosionFrames) return;
    // The last frame is replaced in the same tick: the cells are cleared and the board comes back.
    for (int i = 1; i <= n; ++i) host.PaintCellTile(BombTarget(game, i));
    host.PaintCellTile(game.TargetCell);
    ExplodeBomb(game);
    turn.BombMoved = false;
    host.SetTimerEnabled(TurnTimer::Disappear, false);
    host.EnableBoard();
}

void RowTick(GameState& game, TurnState& turn, TurnPort& host)
{
    const int frame = turn.AnimFrame;
    if (frame <= VanishFrames)
        ForEachRowCell(game, [&](CellCode cell) { DrawFrame(host, AnimationStrip::Vanish, cell, frame); });
    if (frame == RowCountUpFrame) {
        turn.ShownScore = game.LastScore;
        host.SetTimerEnabled(TurnTimer::Score, true);
        if (host.SoundOn()) host.PlayEffect("5.wav");
    }
    if (frame == RowLastTick) {
        // No frame at this tick: the cells are cleared; the count-up gives the board back.
        ForEachRowCell(game, [&](CellCode cell) { host.PaintCellTile(cell); });
        RemoveLines(game);
        host.SetTimerEnabled(TurnTimer::Disappear, false);
    }
}

}  // namespace

void StartExplosion(TurnState& turn, TurnPort& host)
{
    turn.AnimFrame = 0;
    host.SetTimerInterval(TurnTimer::Disappear, 50);
    host.SetTimerEnabled(TurnTimer::Disappear, true);
}

void StartRowDisappear(TurnState& turn, TurnPort& host, CellValue strip)
{
    turn.AnimFrame = 0;
    host.SetTimerInterval(TurnTimer::Disappear, 25);
    host.LoadVanishStrip(strip);
    host.SetTimerEnabled(TurnTimer::Disappear, true);
}

void DisappearTick(GameState& game, TurnState& turn, TurnPort& host)
{
    turn.AnimFrame = static_cast<std::int16_t>(turn.AnimFrame + 1);
    if (turn.BombMoved) ExplosionTick(game, turn, host);
    else RowTick(game, turn, host);
}
