/*
 * Exercises the start of a game and the save file behind it, with a fixed clock and a host that
 * logs each request instead of drawing. A test puts a save on disk through WriteBytes, or takes a
 * bare Start, calls Begin and then reads the game, the turn state and the log. An unreadable save
 * has to end in the same fresh game as no save. The later tests leave the start aside and check
 * the 87-byte layout and the replacing of a save on disk, including a write that fails midway. The
 * slots share one temporary folder, so they use file names of their own or clear up between rows.
 */
#include "base/random.h"
#include "boardfixture.h"
#include "boardprint.h"
#include "fixedclock.h"
#include "game/newgame.h"
#include "game/savedgame.h"
#include "rewritesteps.h"
#include "simulatedhost.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include <sys/stat.h>


namespace {

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    // Opening for output empties an existing file first, so nothing of longer, older contents
    // stays behind the new bytes. The folder has to exist already, since a stream creates none.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Turns the encoded save into a vector, which a test can cut short or overwrite at an offset
// before writing it.
std::vector<std::uint8_t> SavedBytes(const SavedGame& saved)
{
    const SavedGameBytes bytes = EncodeSavedGame(saved);
    return {bytes.begin(), bytes.end()};
}

// Twenty balls, a score of 140 and 90 seconds played.
SavedGame TwentyBalls()
{
    SavedGame saved;
    // Fills row by row: i = 0 to 8 gives row 1, 9 to 17 row 2, then (1, 3) and (2, 3). That leaves
    // 81 - 20 = 61 free cells, the count the resume test expects.
    for (int i = 0; i < 20; ++i) saved.Board(i % 9 + 1, i / 9 + 1) = static_cast<CellValue>(i % 7 + 1);
    saved.Board(2, 3) = 13;  // the twentieth ball is a locked one
    saved.Score = 140;
    saved.PlaySeconds = 90;
    return saved;
}

// A game on a level, started through the stand-in for the window, which logs what the start asks of it.
struct Start {
    Start(const Clock& gameClock, std::uint64_t seed, std::int16_t level) : clock(gameClock), random(gameClock, seed)
    {
        // StartGame takes no level argument, so the level has to be in the game before Begin is
        // called.
        game.GameLevel = level;
    }
    void Begin(StartMode mode, std::int16_t bestScore = 0, const std::filesystem::path& savedGame = {})
    {
        StartGame(game, turn, random, clock, host, mode, bestScore, savedGame);
    }

    // Members are initialised in this order, whatever the constructor's list says. The host is
    // built from game, turn and random, so it has to stay below them. The clock is held by
    // reference and must outlive the Start.
    const Clock& clock;
    GameState game;
    TurnState turn;
    Random random;
    SimulatedHost host{game, turn, random};
};

// Lengths in the table of unreadable saves that stand for something other than a regular file.
constexpr int FolderFile = -2;
constexpr int PipeFile = -3;
constexpr int DeviceFile = -4;

}  // namespace

class NewGameTest : public QObject {
    Q_OBJECT
private slots:
    void NewGameOnLevelOne();
    void NewGameAbandonsTheTurn();
    void ResumesSavedGame_data();
    void ResumesSavedGame();
    void UnreadableSaveStartsNewGame_data();
    void UnreadableSaveStartsNewGame();
    void NegativeSecondsKeepTheGame();
    void SavedGameLayout();
    void WriteSavedGameReplacesWhole();
    void FailedSaveKeepsOldFile_data();
    void FailedSaveKeepsOldFile();

private:
    // Starts a game in resume mode from `file` on `level`.
    void Resume(Start& start, const std::filesystem::path& file) { start.Begin(StartMode::Resume, 0, file); }

    FixedClock clock_{46000.25};
    // Qt Test runs the slots and their data rows on one object, so this folder and its files last
    // from test to test.
    QTemporaryDir dir_;
};

void NewGameTest::NewGameOnLevelOne()
{
    Start start(clock_, 3, 1);
    GameState& game = start.game;
    // Leftovers of a finished game; a start that failed to reset them would show in the checks for
    // score 0 and a game not over.
    game.IsGameOver = true;
    game.Score = 500;
    start.Begin(StartMode::NewGame, 321);

    QCOMPARE(int(game.Score), 0);
    // The start drops three balls on the empty board: 81 - 3 = 78. The stored count and the count
    // taken from the board are checked apart, since they could drift.
    QCOMPARE(int(game.FreeCells), 78);
    QCOMPARE(game.Board.CountEmpty(), 78);
    QVERIFY(!game.IsGameOver);
    QCOMPARE(game.StartTime, clock_.Now());
    for (std::size_t i = 1; i <= 3; ++i) QVERIFY(game.NextBalls[i] >= 1 && game.NextBalls[i] <= 7);
    // The whole log is compared, so an extra, absent or reordered request fails the test. Clicks
    // are enabled last, after the board and the next balls are shown.
    const std::vector<std::string> expected{"stop timers", "best 321", "clear score", "score 0",
                                            "board",       "next",     "enable"};
    QCOMPARE(start.host.Log, expected);
}

void NewGameTest::NewGameAbandonsTheTurn()
{
    Start start(clock_, 4, 2);
    start.turn.BallSelected = true;
    start.turn.BombMoved = true;  // a bomb was on its way when the new game started
    start.Begin(StartMode::NewGame);
    QVERIFY(!start.turn.BallSelected);
    QVERIFY(!start.turn.BombMoved);
}

void NewGameTest::ResumesSavedGame_data()
{
    QTest::addColumn<int>("seconds");
    QTest::newRow("90 seconds") << 90;
    // 40000 does not fit in 16 signed bits (at most 32767), so this row and the week of 604800
    // seconds show that the played time is kept in a wider type.
    QTest::newRow("over nine hours") << 40000;
    QTest::newRow("a week") << 7 * 86400;
}

void NewGameTest::ResumesSavedGame()
{
    QFETCH(int, seconds);
    SavedGame saved = TwentyBalls();
    saved.PlaySeconds = seconds;
    const std::filesystem::path file = dir_.filePath("s.sav").toStdString();
    WriteBytes(file, SavedBytes(saved));

    Start start(clock_, 5, 3);
    Resume(start, file);
    const GameState& game = start.game;

    QCOMPARE(game.Board, saved.Board);
    QCOMPARE(int(game.Score), 140);
    QCOMPARE(int(game.FreeCells), 61);
    // The start time is set back from now by the seconds saved, so the game's clock runs on from
    // where it stopped.
    QCOMPARE(SecondsBetween(game.StartTime, clock_.Now()), seconds);
    QVERIFY(!game.IsGameOver);
    // Entry 3 is where a new game logs "score 0", so a resumed game makes its requests in the same
    // order up to there.
    QCOMPARE(start.host.Log.at(3), std::string("score 140"));
    QCOMPARE(start.host.Log.back(), std::string("enable"));
    QVERIFY(std::filesystem::exists(file));  // stays until the next closing
}

void NewGameTest::UnreadableSaveStartsNewGame_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("badCell");  // a byte offset to overwrite with 9, or -1
    QTest::newRow("missing file") << -1 << -1;
    QTest::newRow("empty file") << 0 << -1;
    QTest::newRow("86 bytes") << 86 << -1;
    // Offset 40 is cell (5, 5), as (5 - 1) * 9 + (5 - 1) = 40. The length is right here, so only a
    // check of the cell values can turn the save down.
    QTest::newRow("value 9 in a cell") << 87 << 40;
    QTest::newRow("value 9 in the last cell") << 87 << 80;
    // Not a regular file: read as unreadable at once, never waited on (a pipe has no writer here).
    QTest::newRow("folder") << FolderFile << -1;
    QTest::newRow("named pipe") << PipeFile << -1;
    QTest::newRow("device giving 87 zero bytes") << DeviceFile << -1;
}

void NewGameTest::UnreadableSaveStartsNewGame()
{
    QFETCH(int, length);
    QFETCH(int, badCell);
    const std::filesystem::path file = dir_.filePath("bad.sav").toStdString();
    // A row that fails returns before the removal at the end, and mkfifo or create_symlink would
    // then fail on a name already taken. For a link, remove takes the link itself and not its
    // target.
    std::filesystem::remove(file);
    if (length == FolderFile) std::filesystem::create_directory(file);
    if (length == PipeFile) QCOMPARE(::mkfifo(file.c_str(), 0644), 0);
    if (length == DeviceFile) std::filesystem::create_symlink("/dev/zero", file);
    // Negative lengths write no bytes: -1 leaves the file absent, and the others have made their
    // folder, pipe or link above.
    if (length >= 0) {
        std::vector<std::uint8_t> bytes = SavedBytes(TwentyBalls());
        // The bad value goes in before the cut, while the save still has all 87 bytes and both
        // offsets are in range.
        if (badCell >= 0) bytes[static_cast<std::size_t>(badCell)] = 9;
        bytes.resize(static_cast<std::size_t>(length));
        WriteBytes(file, bytes);
    }
    Start start(clock_, 5, 1);
    Resume(start, file);
    const GameState& game = start.game;
    QCOMPARE(int(game.Score), 0);
    // 78 free cells tell a new game from the saved one, which would have 61, and from a board read
    // out of zero bytes, which would have 81.
    QCOMPARE(int(game.FreeCells), 78);
    QCOMPARE(game.Board.CountEmpty(), 78);
    std::filesystem::remove(file);
}

void NewGameTest::NegativeSecondsKeepTheGame()
{
    // A clock set back during the last game: the game resumes with its time counted from zero.
    SavedGame saved = TwentyBalls();
    saved.PlaySeconds = -300;
    const std::filesystem::path file = dir_.filePath("back.sav").toStdString();
    WriteBytes(file, SavedBytes(saved));
    Start start(clock_, 5, 1);
    Resume(start, file);
    const GameState& game = start.game;
    QCOMPARE(game.Board, saved.Board);
    QCOMPARE(int(game.Score), 140);
    // Taken as it stands, -300 would put the start five minutes after now.
    QCOMPARE(game.StartTime, clock_.Now());
}

void NewGameTest::SavedGameLayout()
{
    // Cells are stored column by column: cell (x, y) lies at (x - 1) * 9 + (y - 1), so (1, 9) is
    // byte 8, (2, 1) byte 9 and (9, 9) byte 80. The score follows in bytes 81 and 82 and the
    // seconds in 83 to 86, both with the low byte first. A change here would make existing saves
    // unreadable.
    SavedGame saved;
    saved.Board(1, 1) = 1;
    saved.Board(1, 9) = 2;
    saved.Board(2, 1) = 3;
    saved.Board(9, 9) = 23;
    saved.Score = 0x1234;
    saved.PlaySeconds = 0x01020304;
    const SavedGameBytes bytes = EncodeSavedGame(saved);
    QCOMPARE(int(bytes[0]), 1);
    QCOMPARE(int(bytes[8]), 2);
    QCOMPARE(int(bytes[9]), 3);
    QCOMPARE(int(bytes[80]), 23);
    QCOMPARE(int(bytes[81]), 0x34);
    QCOMPARE(int(bytes[82]), 0x12);
    QCOMPARE(int(bytes[83]), 0x04);
    QCOMPARE(int(bytes[86]), 0x01);
    const auto decoded = DecodeSavedGame(bytes);
    QVERIFY(decoded);
    QCOMPARE(decoded->Board, saved.Board);
    QCOMPARE(decoded->Score, saved.Score);
    QCOMPARE(decoded->PlaySeconds, saved.PlaySeconds);
}

void NewGameTest::WriteSavedGameReplacesWhole()
{
    const std::filesystem::path folder = dir_.filePath("write").toStdString();
    std::filesystem::create_directory(folder);
    const std::filesystem::path file = folder / "s.sav";
    WriteBytes(file, std::vector<std::uint8_t>(200, 7));  // longer than a saved game
    WriteBytes(folder / "s.sav.Ab12Cd", {1, 2, 3});        // a scratch copy left by a killed save

    QVERIFY(WriteSavedGame(file, TwentyBalls()));
    // 87 bytes and not 200: no tail of the old file survives.
    QCOMPARE(std::filesystem::file_size(file), std::uintmax_t{87});
    const auto read = ReadSavedGame(file);
    QVERIFY(read);
    QCOMPARE(read->Board, TwentyBalls().Board);
    QCOMPARE(read->PlaySeconds, 90);
    // Only the save may remain, so both the stale scratch copy and any made by this write have to
    // be gone.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    QCOMPARE(names, std::vector<std::string>{"s.sav"});

    QVERIFY(RemoveFile(file));
    QVERIFY(!std::filesystem::exists(file));
    QVERIFY(RemoveFile(file));  // nothing to remove is no failure
}

void NewGameTest::FailedSaveKeepsOldFile_data()
{
    AddFailedRewriteStepRows("step");
}

void NewGameTest::FailedSaveKeepsOldFile()
{
    QFETCH(RewriteStep, step);
    // A folder for each step keeps the count of files at the end free of what other rows wrote.
    const std::filesystem::path folder = dir_.filePath(QString("fault%1").arg(static_cast<int>(step))).toStdString();
    std::filesystem::create_directory(folder);
    const std::filesystem::path file = folder / "s.sav";
    const std::vector<std::uint8_t> old = SavedBytes(TwentyBalls());
    WriteBytes(file, old);

    SavedGame next = TwentyBalls();
    // The score differs from the old 140, so a write that got through would change bytes 81 and 82
    // and fail the comparison.
    next.Score = 999;
    {
        // The fault lasts for this block only, so it is over before the file is read back.
        const RewriteFault fault(step);
        QVERIFY(!WriteSavedGame(file, next));
    }
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QCOMPARE(after, old);
    // One entry is the old save itself; a second would be a scratch copy left by the failed write.
    QCOMPARE(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

QTEST_APPLESS_MAIN(NewGameTest)
#include "tst_newgame.moc"
