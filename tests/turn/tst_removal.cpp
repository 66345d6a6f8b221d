// The explosion and the disappearing rows on timDisappear, tick by tick in simulated time.

#include "game/rules.h"
#include "turnfixture.h"

#include <QTest>

namespace {

// Starts the explosion of the bomb on `bomb` as the move's end does.
void StartExplosionAt(TurnFixture& t, CellCode bomb)
{
    // CollectBombTargets is given nothing but the game state, so the bomb's cell must be in
    // TargetCell first. The board is switched off as during a move, which lets a test see what
    // switches it on again. The setup lines are dropped from the log, so the tests compare ticks
    // only.
    t.game.TargetCell = bomb;
    t.turn.BombMoved = true;
    t.host.BoardEnabled = false;
    CollectBombTargets(t.game);
    StartExplosion(t.turn, t.host);
    t.host.TakeLog();
}

// Starts the disappearing rows through `centre` as the move's end does.
void StartRowsAt(TurnFixture& t, CellCode centre)
{
    t.game.TargetCell = centre;
    t.host.BoardEnabled = false;
    // The order counts: FindLinesAt records the runs, ScoreLines then has them to score, and the
    // strip is chosen by the ball on the centre cell while the board still holds it.
    QVERIFY(FindLinesAt(t.game, centre));
    ScoreLines(t.game);
    StartRowDisappear(t.turn, t.host, t.game.Board[centre]);
    t.host.TakeLog();
}

// A row of five 3s across row 5 crossed at (5, 5) by a run of four going down.
constexpr const char* RowAndRun =
    "........."
    "........."
    "........."
    "........."
    "..33333.."
    "....3...."
    "....3...."
    "....3...."
    ".........";

// Two rows through (5, 5): across row 5 and down column 5, six long.
constexpr const char* Cross =
    "........."
    "....3...."
    "....3...."
    "....3...."
    "..33333.."
    "....3...."
    "....3...."
    "........."
    ".........";

}  // namespace

// Each test starts one removal through the helpers above and then advances the time by whole
// ticks, 50 ms for an explosion and 25 ms for rows, so a frame number can be worked out from the
// time passed.
class RemovalTest : public QObject {
    Q_OBJECT
private slots:
    void LoneBombAnimatesItsOwnCell();
    void CornerBombs_data();
    void CornerBombs();
    void ExplosionFramesAndEnd();
    void ExplosionSound_data();
    void ExplosionSound();
    void OnlyTheRowOfFiveVanishes();
    void TwoRowsShareTheCentre();
    void RowCountUpGivesTheBoardBack();
};

void RemovalTest::LoneBombAnimatesItsOwnCell()
{
    TurnFixture t(
        "........."
        "........."
        "........."
        "........."
        "....+...."
        "........."
        "........."
        "........."
        "1........");
    StartExplosionAt(t, 55);
    t.host.RunFor(50);
    QCOMPARE(Lines(t.host.TakeLog(), {"tile", "bomb"}), QString("tile 55 | bomb 55 f1"));
    // The first tick and these ten make the eleven frames of an explosion. The ball far off at (1,
    // 9) stays, hence 80 free cells.
    t.host.RunFor(10 * 50);
    QCOMPARE(t.game.Board[55], EmptyCell);
    QCOMPARE(t.game.Board[19], CellValue(1));
    QCOMPARE(int(t.game.FreeCells), 80);
}

void RemovalTest::CornerBombs_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("bomb");
    QTest::addColumn<QString>("frames");
    // The bomb at (1, 1) hits only its right and lower neighbours, as the other two places lie off
    // the board. Its own cell comes last in the order of drawing.
    QTest::newRow("cross bomb in the corner: two targets")
        << QString("+1......."
                   "2........"
                   "........."
                   "........."
                   "........."
                   "........."
                   "........."
                   "........."
                   ".........")
        << 11 << "bomb 21 f1 | bomb 12 f1 | bomb 11 f1";
    // The pieces at (9, 8) and (8, 9) touch the bomb by a side and are left out; only (8, 8) is
    // diagonal to it.
    QTest::newRow("diagonal bomb in the corner: one target")
        << QString("........."
                   "........."
                   "........."
                   "........."
                   "........."
                   "........."
                   "........."
                   "......747"
                   "......56x")
        << 99 << "bomb 88 f1 | bomb 99 f1";
}

void RemovalTest::CornerBombs()
{
    QFETCH(QString, board);
    QFETCH(int, bomb);
    QFETCH(QString, frames);
    const std::string rows = board.toStdString();
    TurnFixture t(rows);
    StartExplosionAt(t, static_cast<CellCode>(bomb));
    t.host.RunFor(50);
    QCOMPARE(Lines(t.host.TakeLog(), {"bomb"}), frames);
}

void RemovalTest::ExplosionFramesAndEnd()
{
    TurnFixture t(
        "........."
        "........."
        "........."
        "....2...."
        "...1+#..."
        "........."
        "........."
        "........."
        ".........");
    StartExplosionAt(t, 55);
    // From tick 1 each target shows the fireball over its tile, not the ball.
    t.host.RunFor(50);
    QCOMPARE(Lines(t.host.TakeLog(), {"tile", "bomb"}),
             QString("tile 45 | bomb 45 f1 | tile 65 | bomb 65 f1 | tile 54 | bomb 54 f1 | tile 55 | bomb 55 f1"));
    QCOMPARE(t.host.Shows(45), SimulatedHost::FrameCode(AnimationStrip::Explosion, 1));
    t.host.RunFor(9 * 50);
    QCOMPARE(t.game.Board[55], CrossBomb);  // the model keeps the pieces until the last tick
    t.host.TakeLog();
    t.host.RunFor(50);
    // Frame 11 is drawn, then replaced by the tiles in the same tick.
    QCOMPARE(Lines(t.host.TakeLog(), {"tile", "bomb", "off", "enable"}),
             QString("tile 45 | bomb 45 f11 | tile 65 | bomb 65 f11 | tile 54 | bomb 54 f11 | tile 55 | bomb 55 f11 | "
                     "tile 45 | tile 65 | tile 54 | tile 55 | off timDisappear | enable"));
    // Eleven ticks of 50 ms, counted from time 0.
    QCOMPARE(t.host.Now(), 550);
    QVERIFY(!t.turn.BombMoved);
    // An explosion gives the board back itself, unlike the rows, which leave that to the score
    // count-up.
    QVERIFY(t.host.BoardEnabled);
    QCOMPARE(t.game.Board[65], EmptyCell);  // the obstacle went too
    QCOMPARE(int(t.game.FreeCells), 81);
    QCOMPARE(int(t.game.BombTargets[BombCountSlot]), 0);
    QCOMPARE(t.host.FirstMisdrawnCell(), CellCode(0));
}

void RemovalTest::ExplosionSound_data()
{
    QTest::addColumn<bool>("sound");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void RemovalTest::ExplosionSound()
{
    QFETCH(bool, sound);
    TurnFixture t(
        "........."
        "........."
        "........."
        "........."
        "...1x...."
        "........."
        "........."
        "........."
        ".........");
    t.host.Sound = sound;
    StartExplosionAt(t, 55);
    t.host.RunFor(11 * 50);
    const auto log = t.host.TakeLog();
    QCOMPARE(Lines(log, {"effect"}), QString(sound ? "effect 4.wav" : ""));
    if (sound) {
        // With the tile and bomb lines filtered out, the effect stands directly after the header
        // of its own tick: 250 ms is tick 5 of 11.
        const QString all = Lines(log, {"@", "effect"});
        QVERIFY2(all.contains("@250 timDisappear | effect 4.wav"), qPrintable(all));
    }
    QCOMPARE(t.game.Board[45], CellValue(1));  // not a diagonal neighbour
}

void RemovalTest::OnlyTheRowOfFiveVanishes()
{
    TurnFixture t(RowAndRun);
    StartRowsAt(t, 55);
    t.host.RunFor(25);
    // Cells are drawn from the centre outwards, first one side and then the other, with the centre
    // itself last. The run down column 5 has only four balls and is absent.
    QCOMPARE(Lines(t.host.TakeLog(), {"vanish"}),
             QString("vanish 45 f1 | vanish 35 f1 | vanish 65 f1 | vanish 75 f1 | vanish 55 f1"));
    t.host.RunFor(16 * 25);
    const auto log = t.host.TakeLog();
    // Seventeen ticks have passed: each of the five balls has drawn its last frame, and the score
    // timer was started along the way.
    QCOMPARE(Lines(log, {"vanish"}).count("f17"), 5);
    QCOMPARE(Lines(log, {"on timScore", "effect"}), QString("on timScore"));  // sound off: the count-up, no effect
    t.host.RunFor(25);  // tick 18: no frame, the tiles, then the model
    QCOMPARE(Lines(t.host.TakeLog(), {"vanish", "tile", "off timDisappear"}),
             QString("tile 45 | tile 35 | tile 65 | tile 75 | tile 55 | off timDisappear"));
    QCOMPARE(t.host.Now(), 450);
    BoardGrid expected = BoardFrom(
                             "........."
                             "........."
                             "........."
                             "........."
                             "........."
                             "....3...."
                             "....3...."
                             "....3...."
                             ".........")
                             .Board;
    QCOMPARE(t.game.Board, expected);
    // The three balls left of the column take up the rest: 81 - 3 = 78.
    QCOMPARE(int(t.game.FreeCells), 78);
    // The run lengths of all four directions are back at 0, so no old run is left for the next
    // move.
    for (int d = 1; d <= 4; ++d) QCOMPARE(int(t.game.LineCells[static_cast<std::size_t>(d)][RunLengthSlot]), 0);
    QCOMPARE(t.host.FirstMisdrawnCell(), CellCode(0));
}

void RemovalTest::TwoRowsShareTheCentre()
{
    TurnFixture t(Cross);
    t.host.Sound = true;
    StartRowsAt(t, 55);
    QCOMPARE(int(t.game.Score), 51);
    t.host.RunFor(25);
    const QString first = Lines(t.host.TakeLog(), {"vanish"});
    // The column's cells come first, then the row's, and the shared centre once at the end: 5 + 4
    // + 1 = 10 balls.
    QCOMPARE(first, QString("vanish 54 f1 | vanish 53 f1 | vanish 52 f1 | vanish 56 f1 | vanish 57 f1 | "
                            "vanish 45 f1 | vanish 35 f1 | vanish 65 f1 | vanish 75 f1 | vanish 55 f1"));
    t.host.RunFor(13 * 25);  // tick 14: the count-up starts once, with the row sound
    const auto log = t.host.TakeLog();
    QCOMPARE(Lines(log, {"on timScore", "effect"}), QString("on timScore | effect 5.wav"));
    // The score timer has only just been switched on and has not ticked yet.
    QCOMPARE(int(t.turn.ShownScore), 0);
    t.host.RunFor(4 * 25);
    QCOMPARE(int(t.game.FreeCells), 81);  // all ten balls gone
}

void RemovalTest::RowCountUpGivesTheBoardBack()
{
    TurnFixture t(RowAndRun);
    // Set before the start, because ScoreLines adds the row's 10 to it at once.
    t.game.Score = 100;
    StartRowsAt(t, 55);
    QCOMPARE(int(t.game.Score), 110);
    // 18 ticks end the rows at 450 ms. The count-up began at tick 14, at 350 ms, and overlaps
    // them, so it is still running here.
    t.host.RunFor(18 * 25);
    QVERIFY(!t.host.TimerEnabled(TurnTimer::Disappear));
    QVERIFY(t.host.TimerEnabled(TurnTimer::Score));
    QVERIFY(!t.host.BoardEnabled);  // the row animation does not give the board back
    QVERIFY(t.host.RunUntilIdle());
    const auto log = t.host.TakeLog();
    QCOMPARE(Lines(log, {"score"}), QString("score 101 | score 102 | score 103 | score 104 | score 105 | score 106 | "
                                            "score 107 | score 108 | score 109 | score 110"));
    // Ten ticks show 101 to 110, and one more ends the count-up and gives the board back.
    QCOMPARE(t.host.Ticks(TurnTimer::Score), 11);  // a gain of 10 takes 11 ticks
    QCOMPARE(t.host.Now(), 350 + 11 * 35);
    QVERIFY(t.host.BoardEnabled);
}

QTEST_APPLESS_MAIN(RemovalTest)
#include "tst_removal.moc"
