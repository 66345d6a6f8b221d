// The explosion of a moved bomb and the disappearing rows, both on timDisappear.

#include "game/rules.h"
#include "game/turnhost.h"
#include "turn/turnflow.h"
#include "turn/turnmath.h"

namespace {

// Ticks are counted from 1: the explosion ends on tick 11, 550 ms after its start at 50 ms each,
// and the rows on tick 18, 450 ms at 25 ms each.
constexpr std::int16_t ExplosionFrames = 11;
constexpr std::int16_t RowFrames = 17;
constexpr std::int16_t RowCountUpFrame = 14;
constexpr std::int16_t RowLastTick = 18;
constexpr std::int16_t ExplosionSoundFrame = 5;

void DrawFrame(TurnHost& host, TurnStrip strip, CellCode cell, int frame)
{
    // The tile goes down first, so nothing of the ball or the previous frame stays around the new
    // one.
    host.PaintCellTile(cell);
    const PixelPoint at = CellOrigin(cell);
    host.DrawStripFrame(strip, at.x, at.y, frame);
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

void ExplosionTick(GameState& game, TurnState& turn, TurnHost& host)
{
    const int frame = turn.AnimFrame;
    const int n = BombTargetCount(game);
    for (int i = 1; i <= n; ++i) DrawFrame(host, TurnStrip::picBomb, BombTarget(game, i), frame);
    DrawFrame(host, TurnStrip::picBomb, game.TargetCell, frame);
    if (frame == ExplosionSoundFrame && host.SoundOn()) host.PlayEffect("4.wav");
    if (frame != ExplosionFrames) return;
    // Frame 11 is replaced in the same tick: the cells are cleared and the board comes back.
    for (int i = 1; i <= n; ++i) host.PaintCellTile(BombTarget(game, i));
    host.PaintCellTile(game.TargetCell);
    ExplodeBomb(game);
    // Cleared only now, because DisappearTick chooses its branch by this flag; left set, the next
    // row would run as an explosion.
    turn.BombMoved = false;
    host.SetTimerEnabled(TurnTimer::timDisappear, false);
    // No score count-up follows an explosion here, so the board is given back directly.
    host.EnableBoard();
}

void RowTick(GameState& game, TurnState& turn, TurnHost& host)
{
    const int frame = turn.AnimFrame;
    if (frame <= RowFrames)
        ForEachRowCell(game, [&](CellCode cell) { DrawFrame(host, TurnStrip::picBallDisappear, cell, frame); });
    if (frame == RowCountUpFrame) {
        // The count-up starts from LastScore and ScoreTick raises it to Score, while the last row
        // frames are still being drawn.
        turn.ShownScore = game.LastScore;
        host.SetTimerEnabled(TurnTimer::timScore, true);
        if (host.SoundOn()) host.PlayEffect("5.wav");
    }
    if (frame == RowLastTick) {
        // No frame at this tick: the cells are cleared; the count-up gives the board back.
        ForEachRowCell(game, [&](CellCode cell) { host.PaintCellTile(cell); });
        // Comes after the repaint, which still reads the runs and TargetCell from the game state.
        RemoveLines(game);
        host.SetTimerEnabled(TurnTimer::timDisappear, false);
    }
}

}  // namespace

void StartExplosion(TurnState& turn, TurnHost& host)
{
    turn.AnimFrame = 0;
    host.SetTimerInterval(TurnTimer::timDisappear, 50);
    host.SetTimerEnabled(TurnTimer::timDisappear, true);
}

void StartRowDisappear(TurnState& turn, TurnHost& host, CellValue strip)
{
    turn.AnimFrame = 0;
    host.SetTimerInterval(TurnTimer::timDisappear, 25);
    // Loaded before the timer is enabled, so the first frame already comes from this strip.
    host.LoadDisappearStrip(strip);
    host.SetTimerEnabled(TurnTimer::timDisappear, true);
}

void DisappearTick(GameState& game, TurnState& turn, TurnHost& host)
{
    // Advanced before the dispatch: the starts set 0 and draw nothing, so the first tick shows
    // frame 1.
    turn.AnimFrame = static_cast<std::int16_t>(turn.AnimFrame + 1);
    if (turn.BombMoved) ExplosionTick(game, turn, host);
    else RowTick(game, turn, host);
}
