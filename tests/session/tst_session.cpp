// The session without a window: the start-up, the closing step and the game over, with the
// windows faked behind the session's ports and the turn played by the simulated host.

#include "base/filerewrite.h"
#include "boardfixture.h"
#include "fixedclock.h"
#include "game/savedgame.h"
#include "scores/topfile.h"
#include "session/session.h"
#include "simulatedhost.h"
#include "toplistfixture.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// Qt Test stores table cells by meta-type, so the GameOverEnd column of
// EveryAnswerEndsAsItShould_data() needs this. The macro has to stand at global scope.
Q_DECLARE_METATYPE(GameOverEnd)

namespace fs = std::filesystem;

namespace {

// The windows as the session sees them: every call recorded in order, each answered as the test
// sets it.
class FakeWindows final : public SessionPort, public GameOverPort {
public:
    StartSettings Settings;        // what the settings file holds
    std::string SheetFailure;      // the ball sheet's answer: empty when it loads
    bool ClosingAtNotice = false;  // the program begins closing while "Game over!" is up
    bool ClosingAtName = false;    // ... or while the name page is up
    std::string TypedName = "Ada";  // the name the page gives back (empty: Cancel)
    // Run from inside ShowBestScore(), so a test can look at the data folder at the very moment
    // the score is shown.
    std::function<void()> AtBestScore;
    std::vector<std::string> Calls;

    StartSettings ReadSettings(const fs::path& file) override
    {
        // Only the file name is recorded: the temporary folder's path differs from run to run and
        // could not stand in an expected string.
        Calls.push_back("settings " + file.filename().string());
        return Settings;
    }
    void OpenSoundDevice() override { Calls.push_back("sound device"); }
    void StartMusic() override { Calls.push_back("music on"); }
    void StopMusic() override { Calls.push_back("music off"); }
    std::string LoadBallSheet() override
    {
        Calls.push_back("ball sheet");
        return SheetFailure;
    }
    void DisableBoard() override { Calls.push_back("board off"); }
    void ShowBestScore(std::int16_t best) override
    {
        Calls.push_back("best " + std::to_string(best));
        // Calling an empty std::function throws, and most tests leave this one unset.
        if (AtBestScore) AtBestScore();
    }
    bool TellGameOver() override
    {
        Calls.push_back("Game over!");
        // False tells the session that the program is closing, as it does in AskPlayerName().
        return !ClosingAtNotice;
    }
    bool AskPlayerName(std::string& playerName) override
    {
        Calls.push_back("name page offers '" + playerName + "'");
        // Closing leaves the caller's name as it was. Cancel is a different answer: it returns
        // true with an empty name, and the tests expect NoName for it, not Closing.
        if (ClosingAtName) return false;
        playerName = TypedName;
        return true;
    }

    // Joins the calls recorded so far and forgets them, so the next check sees only what came
    // after this one. An empty string means that nothing was called.
    QString TakeCalls()
    {
        QStringList calls;
        for (const std::string& call : Calls) calls << QString::fromStdString(call);
        Calls.clear();
        return calls.join(", ");
    }
};

// A file that is missing or cannot be opened reads as empty, so a caller that must tell it from an
// empty file has to ask fs::exists() as well.
QByteArray ReadBytes(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const fs::path& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path.string()));
    // In a helper a failed QVERIFY marks the test as failed but returns only from the helper; the
    // calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A board with exactly `free` empty cells, none of them in a row of five.
SavedGame BoardWithFreeCells(int free, std::int16_t score = 140, std::int32_t seconds = 90)
{
    SavedGame saved;
    int filled = 0;
    // Fills column by column from the left, each from the top. With 61 free, 20 balls are placed:
    // columns 1 and 2 and the top two cells of column 3.
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            if (filled < 81 - free) {
                // The colours run from 1 to 7. A step along a row changes the sum by 1, down a
                // column by 2, and along the diagonals by 3 or by 1. None of these is a multiple
                // of 7, so two neighbours never share a colour and no line can form.
                saved.Board(x, y) = static_cast<CellValue>((x + 2 * y) % 7 + 1);
                ++filled;
            }
    saved.Score = score;
    saved.PlaySeconds = seconds;
    return saved;
}

// A session in a data folder of its own (not made yet), its windows faked and its turn simulated.
class Session {
public:
    Session() : data_(fs::path(dir_.path().toStdString()) / "data") { host.Recording = false; }

    // The same FakeWindows object is passed to all three calls, so its one record shows the order
    // of the calls across the session's ports.
    std::string Start() { return StartSession(state, clock, data_, windows, host); }
    void Close() { CloseSession(state, clock, data_, windows, host); }
    // Takes no host: the game over is decided from the state, the clock, the data folder and the
    // windows alone.
    GameOverEnd End() { return DecideGameOver(state, clock, data_, windows); }

    const fs::path& Data() const { return data_; }
    fs::path SavedFile() const { return data_ / "s.sav"; }
    // Does nothing when the folder is already there, so WriteSaved() may follow an earlier call.
    void MakeData() const { fs::create_directories(data_); }
    void WriteSaved(const SavedGame& saved) const
    {
        MakeData();
        QVERIFY(WriteSavedGame(SavedFile(), saved));
    }

    // A game on level, scored and played for seconds up to now.
    void Play(int level, int score, int seconds)
    {
        state.Game.GameLevel = static_cast<std::int16_t>(level);
        state.Game.Score = static_cast<std::int16_t>(score);
        // Clock times count in days, so seconds are divided by 86400: 60 s is about 0.00069 of a
        // day.
        state.Game.StartTime = clock.Now() - seconds / 86400.0;
        // Cleared so that a later check of IsGameOver shows the work of DecideGameOver().
        state.Game.IsGameOver = false;
    }

    // The order of these members matters, as they are built from top to bottom: state is given the
    // clock, and host is given parts of state. Moving one above what it is built from would hand
    // it an object that does not exist yet.
    FixedClock clock{46377.5};  // 21 December 2026, noon
    SessionState state{clock, 7};
    // The host works on the session's own game, turn and random source, so a click made through it
    // changes the game that Close() saves.
    SimulatedHost host{state.Game, state.Turn, state.Random};
    FakeWindows windows;

private:
    // Has to stay above data_, whose path is built from it. The folder and what is in it are
    // removed with the Session.
    QTemporaryDir dir_;
    fs::path data_;
};

// A session whose data folder holds the fixture lists (slot 8 of every list: 200 points in 60 s,
// slot 1: 900), with the summaries read from them.
class ListedSession : public Session {
public:
    // The tests that use this class do not call Start(), which would read the summaries, so they
    // are read here. The order counts: the lists are written first, and both the kept bytes and
    // the summaries then come from the file.
    ListedSession()
    {
        MakeData();
        QVERIFY(WriteTopList(Data(), ListsOfEight(state.Random, clock)));
        // The file's exact bytes, kept as the measure for "nothing was written" in the game-over
        // tests.
        original = ReadBytes(TopFile());
        state.Scores.Summaries = SummarizeTopList(ReadTopList(Data(), state.Random, clock));
    }
    fs::path TopFile() const { return Data() / TopFileName; }

    QByteArray original;
};

}  // namespace

// Each test makes a Session of its own, with its own folder, clock and fake windows. Nothing
// passes from one test to the next, so there is no init() or cleanup().
class SessionTest : public QObject {
    Q_OBJECT
private slots:
    void StartUpTakesTheSettings_data();
    void StartUpTakesTheSettings();
    void ResumesOnlyWithSavingOn_data();
    void ResumesOnlyWithSavingOn();
    void StartUpClearsLeftoversAndReadsTheSummaries();
    void MissingBallSheetStartsNoGame();
    void SavesOnlyARunningGameWithMoreThanThreeFreeCells_data();
    void SavesOnlyARunningGameWithMoreThanThreeFreeCells();
    void SavedSecondsStayWithinTheirCount_data();
    void SavedSecondsStayWithinTheirCount();
    void ClosingRunsOnceAndStopsTheMusic();
    void ClosingMidMoveSavesTheTurnAtRest();
    void QualifiesByScoreOrFewerSecondsOnATie_data();
    void QualifiesByScoreOrFewerSecondsOnATie();
    void EveryAnswerEndsAsItShould_data();
    void EveryAnswerEndsAsItShould();
    void NewBestShowsBeforeTheEntryIsWritten();
    void FailedRewritePutsTheBestScoreBack();
};

void SessionTest::StartUpTakesTheSettings_data()
{
    QTest::addColumn<bool>("music");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<int>("level");
    // The calls in their exact order, as TakeCalls() joins them. The rows fix that the sound
    // device opens before the music starts and that the ball sheet comes last.
    QTest::addColumn<QString>("calls");
    QTest::newRow("first start: all off, level 1") << false << false << 1 << "settings set.ini, ball sheet";
    QTest::newRow("sound on: the device opens") << false << true << 3 << "settings set.ini, sound device, ball sheet";
    // Music alone does not open the sound device: that call belongs to the sound setting.
    QTest::newRow("music on: track 0 starts") << true << false << 5 << "settings set.ini, music on, ball sheet";
    QTest::newRow("both on") << true << true << 2 << "settings set.ini, sound device, music on, ball sheet";
}

void SessionTest::StartUpTakesTheSettings()
{
    QFETCH(bool, music);
    QFETCH(bool, sound);
    QFETCH(int, level);
    QFETCH(QString, calls);
    Session s;
    // Set to another track first, so that the check for 0 below proves that the start-up chose it.
    s.state.Sounds.MusicTrack = 1;
    // The fields are music, sound, level and saving, in that order.
    s.windows.Settings = StartSettings{music, sound, static_cast<std::int16_t>(level), false};
    QCOMPARE(s.Start(), std::string());
    QCOMPARE(s.windows.TakeCalls(), calls);
    QVERIFY(fs::is_directory(s.Data()));  // the missing data folder is made
    QCOMPARE(s.state.Sounds.BackgroundMusic, music);
    QCOMPARE(s.state.Sounds.Sound, sound);
    QCOMPARE(int(s.state.Sounds.MusicTrack), 0);
    QCOMPARE(int(s.state.Game.GameLevel), level);
    QCOMPARE(int(s.state.Options.OptionLevel), level);
    QVERIFY(!s.state.AutoSave);
    QCOMPARE(s.state.Game.LinePoints, DefaultLinePoints);
    QCOMPARE(int(s.state.Game.Score), 0);
    // A new game drops three balls on the 81 cells, which leaves 78; the obstacle takes one more.
    QCOMPARE(int(s.state.Game.FreeCells), level == 5 ? 77 : 78);  // level 5 has its obstacle
    QVERIFY(s.host.BoardEnabled);
    QVERIFY(!fs::exists(s.Data() / "set.ini"));  // the start-up writes no settings
}

void SessionTest::ResumesOnlyWithSavingOn_data()
{
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<QByteArray>("saved");  // the saved game's bytes; empty: no file
    QTest::addColumn<bool>("resumed");
    // Encoded in memory and not through a file, so that a row can also offer the same bytes cut
    // short.
    const SavedGameBytes bytes = EncodeSavedGame(BoardWithFreeCells(61, 140, 90));
    // QByteArray makes its own copy here, so the rows stay valid after the local bytes are gone.
    const QByteArray game(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QTest::newRow("saving on, a saved game: resumed") << true << game << true;
    QTest::newRow("saving on, no saved game: a new one") << true << QByteArray() << false;
    QTest::newRow("saving off, a saved game: ignored") << false << game << false;
    QTest::newRow("saving off, no saved game") << false << QByteArray() << false;
    QTest::newRow("saving on, a saved game cut short: a new one") << true << game.left(40) << false;
}

void SessionTest::ResumesOnlyWithSavingOn()
{
    QFETCH(bool, autoSave);
    QFETCH(QByteArray, saved);
    QFETCH(bool, resumed);
    Session s;
    // Without a saved game not even the folder is made, so those rows also cover a start with no
    // data folder.
    if (!saved.isEmpty()) {
        s.MakeData();
        WriteBytes(s.SavedFile(), saved);
    }
    s.windows.Settings.AutoSave = autoSave;
    QCOMPARE(s.Start(), std::string());
    QCOMPARE(s.state.AutoSave, autoSave);
    // In the rows without a file both sides are empty, so the check holds for them too.
    QCOMPARE(ReadBytes(s.SavedFile()), saved);  // the start-up leaves the file as it is
    if (resumed) {
        // The board is built again by the same rule, which always gives the same cells for the
        // same count.
        QCOMPARE(s.state.Game.Board, BoardWithFreeCells(61).Board);
        QCOMPARE(int(s.state.Game.Score), 140);
        QCOMPARE(int(s.state.Game.FreeCells), 61);
        // The clock stands still, so the start time must have been set 90 s before now.
        QCOMPARE(PlayingSeconds(s.state.Game.StartTime, s.clock.Now()), 90);  // the time goes on from the save
    } else {
        QCOMPARE(int(s.state.Game.Score), 0);
        // 81 cells less the three balls of a new game, which tells it from the saved one with 61.
        QCOMPARE(int(s.state.Game.FreeCells), 78);
    }
}

void SessionTest::StartUpClearsLeftoversAndReadsTheSummaries()
{
    Session s;
    s.MakeData();
    TopList list = ListsOfEight(s.state.Random, s.clock);
    // Each level has eight records, so level 5 starts after 4 * 8 = 32 others. Its first slot
    // gives the list's best score and its eighth the lowest score with that record's seconds.
    list[TopRecordIndex(5, 1)] = MakeTopRecord("Best", 777, 300, s.state.Random, s.clock);  // the 33rd record
    list[TopRecordIndex(5, 8)] = MakeTopRecord("Last", 55, 1234, s.state.Random, s.clock);  // the 40th
    QVERIFY(WriteTopList(s.Data(), list));
    // The first four names have to be cleared away. The last one belongs to nobody here and must
    // stay.
    for (const char* name : {"s.sav.Ab12Cd", "set.ini.x1y2z3", "toplist2.txt", "toplist2.txt.QwErTy", "notes.txt"})
        WriteBytes(s.Data() / name, "left");
    QCOMPARE(s.Start(), std::string());
    QStringList names;
    for (const fs::directory_entry& entry : fs::directory_iterator(s.Data()))
        names << QString::fromStdString(entry.path().filename().string());
    // The directory iterator gives the names in no fixed order.
    names.sort();
    QCOMPARE(names, (QStringList{"notes.txt", "toplist.txt"}));
    const TopSummaries& sums = s.state.Scores.Summaries;
    QCOMPARE(int(sums.TopMax[5]), 777);
    QCOMPARE(int(sums.TopMin[5]), 55);
    QCOMPARE(sums.TopMinSeconds[5], 1234);
    // Lists 1 and 6 keep the fixture's own scores, which shows that the changed records were
    // counted for level 5 alone.
    QCOMPARE(int(sums.TopMax[1]), 900);
    QCOMPARE(int(sums.TopMin[6]), 200);
}

void SessionTest::MissingBallSheetStartsNoGame()
{
    Session s;
    s.windows.Settings.BackgroundMusic = true;
    s.windows.SheetFailure = "cannot read Image/mainball1.bmp";
    QCOMPARE(s.Start(), std::string("cannot read Image/mainball1.bmp"));
    // The music is already on when the ball sheet fails. The failure only stops what would follow,
    // and its text comes back from Start() unchanged.
    QCOMPARE(s.windows.TakeCalls(), QString("settings set.ini, music on, ball sheet"));
    QCOMPARE(s.state.Game.Board.CountEmpty(), 81);  // no game was started
    QCOMPARE(int(s.state.Turn.GameNumber), 0);
}

void SessionTest::SavesOnlyARunningGameWithMoreThanThreeFreeCells_data()
{
    QTest::addColumn<int>("free");
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<bool>("over");
    QTest::addColumn<bool>("saved");
    // This row and the next stand on the two sides of the limit. The last two rows have ample
    // room, so only the flag they change can be the reason for deleting.
    QTest::newRow("4 free: saved") << 4 << true << false << true;
    QTest::newRow("3 free: deleted") << 3 << true << false << false;
    QTest::newRow("game over: deleted") << 20 << true << true << false;
    QTest::newRow("saving off: deleted") << 20 << false << false << false;
}

void SessionTest::SavesOnlyARunningGameWithMoreThanThreeFreeCells()
{
    QFETCH(int, free);
    QFETCH(bool, autoSave);
    QFETCH(bool, over);
    QFETCH(bool, saved);
    Session s;
    // A saved game is there from the beginning, so a missing file at the end proves that the
    // closing deleted it. Without it, the "deleted" rows would pass even if nothing happened.
    s.WriteSaved(BoardWithFreeCells(30));
    s.windows.Settings.AutoSave = autoSave;
    QCOMPARE(s.Start(), std::string());
    const SavedGame position = BoardWithFreeCells(free, 77);
    // Set after Start(), which in the rows with saving on has just resumed the game written above.
    s.state.Game.Board = position.Board;
    // The number of free cells is kept beside the board, so a board put in by hand needs it set to
    // match.
    s.state.Game.FreeCells = static_cast<std::int16_t>(free);
    s.state.Game.Score = 77;
    s.state.Game.IsGameOver = over;
    s.state.Game.StartTime = s.clock.Now() - 45 / 86400.0;
    // Drops the calls of the start-up, so that the last check sees those of the closing alone.
    s.windows.Calls.clear();
    s.Close();
    QCOMPARE(fs::exists(s.SavedFile()), saved);
    if (saved) {
        const auto onDisk = ReadSavedGame(s.SavedFile());
        QVERIFY(onDisk);
        QCOMPARE(onDisk->Board, position.Board);
        QCOMPARE(int(onDisk->Score), 77);
        QCOMPARE(onDisk->PlaySeconds, 45);
    }
    QCOMPARE(s.windows.TakeCalls(), QString());  // the music was off: nothing to stop
    QVERIFY(!fs::exists(s.Data() / "set.ini"));  // the settings file is not touched
}

void SessionTest::SavedSecondsStayWithinTheirCount_data()
{
    QTest::addColumn<double>("played");  // seconds from the start to the closing
    QTest::addColumn<int>("seconds");
    QTest::newRow("90 s") << 90.0 << 90;
    QTest::newRow("to the nearest second") << 89.6 << 90;
    // A negative value puts the start time after the present, as happens when the clock is set
    // back during a game.
    QTest::newRow("a clock set back: 0") << -120.0 << 0;
    // 3,000,000,000 s is above 2,147,483,647, the largest 32-bit value, so the count stops there
    // and does not wrap round to a negative one.
    QTest::newRow("past the 32-bit count: its largest value") << 3.0e9 << std::numeric_limits<std::int32_t>::max();
}

void SessionTest::SavedSecondsStayWithinTheirCount()
{
    QFETCH(double, played);
    QFETCH(int, seconds);
    Session s;
    s.windows.Settings.AutoSave = true;
    QCOMPARE(s.Start(), std::string());
    s.state.Game.StartTime = s.clock.Now() - played / 86400.0;
    // The limits are checked twice: in the function that counts the seconds, and below in the
    // file, so that the saving can neither skip nor undo them.
    QCOMPARE(PlayingSeconds(s.state.Game.StartTime, s.clock.Now()), seconds);
    s.Close();
    const auto onDisk = ReadSavedGame(s.SavedFile());
    QVERIFY(onDisk);
    QCOMPARE(onDisk->PlaySeconds, seconds);
}

void SessionTest::ClosingRunsOnceAndStopsTheMusic()
{
    Session s;
    // Music and saving are both on, so the closing has two visible effects: a call to stop the
    // music and a written file.
    s.windows.Settings = StartSettings{true, false, 1, true};
    QCOMPARE(s.Start(), std::string());
    QCOMPARE(s.windows.TakeCalls(), QString("settings set.ini, music on, ball sheet"));
    s.Close();
    QVERIFY(s.state.Closed);
    QCOMPARE(s.windows.TakeCalls(), QString("music off"));
    QVERIFY(!s.state.Sounds.BackgroundMusic);  // in memory only: the next start plays again
    const QByteArray file = ReadBytes(s.SavedFile());
    QCOMPARE(file.size(), qsizetype(SavedGameSize));

    // The score and the music flag are changed so that a repeated closing would show: the file
    // would hold other bytes, and "music off" would be recorded again.
    s.state.Game.Score = 999;  // a second closing does nothing more
    s.state.Sounds.BackgroundMusic = true;
    s.Close();
    QCOMPARE(s.windows.TakeCalls(), QString());
    QCOMPARE(ReadBytes(s.SavedFile()), file);
}

void SessionTest::ClosingMidMoveSavesTheTurnAtRest()
{
    Session s;
    s.windows.Settings.AutoSave = true;
    QCOMPARE(s.Start(), std::string());
    // A single ball of colour 3 stands in the top left cell, so its way down column 1 is free.
    LoadBoard(s.state.Game,
              "3........"
              "........."
              "........."
              "........."
              "........."
              "........."
              "........."
              "........."
              ".........");
    // These are the balls that drop when the move is over. With the moved one they make four on
    // the board, too few for a row of five, so none is cleared.
    s.state.Game.NextBalls = {0, 1, 2, 4};
    // A cell is given as ten times its column plus its row: 11 is (1, 1), and 13 below is (1, 3).
    s.host.Click(11);
    s.host.Click(13);  // down two cells, along column 1
    s.host.RunFor(20);
    // Proves that the closing falls within the move. Had the ball already arrived, the test would
    // show nothing about a turn cut short.
    QVERIFY(s.host.TimerEnabled(TurnTimer::Move));
    s.Close();
    // The closing must finish the turn and leave no timer on, or a later tick would change a game
    // that is already saved.
    for (int t = 0; t < TurnTimerCount; ++t) QVERIFY(!s.host.TimerEnabled(static_cast<TurnTimer>(t)));
    const auto onDisk = ReadSavedGame(s.SavedFile());
    QVERIFY(onDisk);
    QCOMPARE(onDisk->Board(1, 1), EmptyCell);  // the ball stands on its target, not on the way
    QCOMPARE(onDisk->Board(1, 3), CellValue(3));
    // 81 cells less the moved ball and the three that dropped.
    QCOMPARE(onDisk->Board.CountEmpty(), 77);  // and the next three were dropped
}

void SessionTest::QualifiesByScoreOrFewerSecondsOnATie_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("qualifies");
    // The long time shows that seconds count only between equal scores.
    QTest::newRow("more points than slot 8") << 201 << 5000 << true;
    QTest::newRow("slot 8's points in fewer seconds") << 200 << 59 << true;
    QTest::newRow("slot 8's points in as many seconds") << 200 << 60 << false;
    QTest::newRow("slot 8's points in more seconds") << 200 << 61 << false;
    QTest::newRow("fewer points, however fast") << 199 << 1 << false;
}

void SessionTest::QualifiesByScoreOrFewerSecondsOnATie()
{
    QFETCH(int, score);
    QFETCH(int, seconds);
    QFETCH(bool, qualifies);
    ListedSession s;
    s.Play(2, score, seconds);
    QCOMPARE(s.End(), qualifies ? GameOverEnd::Entered : GameOverEnd::NotListed);
    QVERIFY(s.state.Game.IsGameOver);
    QCOMPARE(s.windows.TakeCalls(), qualifies ? QString("board off, Game over!, name page offers ''")
                                              : QString("board off, Game over!"));
    // Both sides are booleans: the file must have changed when the game qualifies, and must be the
    // same byte for byte when it does not.
    QCOMPARE(ReadBytes(s.TopFile()) == s.original, !qualifies);
    // The new entry takes slot 8 and pushes the old one out, so the list's lowest record becomes
    // the game just played: 201 points in 5000 s, or 200 in 59 s. Otherwise the old 200 in 60 s
    // stays.
    QCOMPARE(int(s.state.Scores.Summaries.TopMin[2]), qualifies ? (score > 200 ? 201 : 200) : 200);
    QCOMPARE(s.state.Scores.Summaries.TopMinSeconds[2], qualifies ? (score > 200 ? 5000 : 59) : 60);
}

void SessionTest::EveryAnswerEndsAsItShould_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("closingAtNotice");
    QTest::addColumn<bool>("closingAtName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<GameOverEnd>("end");
    QTest::addColumn<QString>("calls");
    // The score of 850 is below the 900 in slot 1, so the entry goes to slot 2 and no best score
    // is shown.
    QTest::newRow("a name: entered at slot 2, slot 8 the old slot 7")
        << 1 << false << false << "Ada" << GameOverEnd::Entered << "board off, Game over!, name page offers 'Grace'";
    QTest::newRow("no name: nothing written")
        << 1 << false << false << "" << GameOverEnd::NoName << "board off, Game over!, name page offers 'Grace'";
    QTest::newRow("closing at the notice: no name asked")
        << 1 << true << false << "Ada" << GameOverEnd::Closing << "board off, Game over!";
    QTest::newRow("closing at the name page: nothing written")
        << 1 << false << true << "Ada" << GameOverEnd::Closing << "board off, Game over!, name page offers 'Grace'";
    // The lists belong to levels 1 to 6. Level 0 here and 7 below lie just outside, and must end
    // without the name page although the score is high enough for a list.
    QTest::newRow("no level: no list") << 0 << false << false << "Ada" << GameOverEnd::NotListed << "board off, Game over!";
    QTest::newRow("past the sixth list: no list")
        << 7 << false << false << "Ada" << GameOverEnd::NotListed << "board off, Game over!";
}

void SessionTest::EveryAnswerEndsAsItShould()
{
    QFETCH(int, level);
    QFETCH(bool, closingAtNotice);
    QFETCH(bool, closingAtName);
    QFETCH(QString, typed);
    QFETCH(GameOverEnd, end);
    QFETCH(QString, calls);
    ListedSession s;
    // The name already in the state is the one the page has to offer, before TypedName replaces
    // it.
    s.state.Scores.PlayerName = "Grace";
    s.windows.ClosingAtNotice = closingAtNotice;
    s.windows.ClosingAtName = closingAtName;
    s.windows.TypedName = typed.toStdString();
    s.Play(level, 850, 60);
    QCOMPARE(s.End(), end);
    QCOMPARE(s.windows.TakeCalls(), calls);
    QVERIFY(s.state.Game.IsGameOver);
    const bool entered = end == GameOverEnd::Entered;
    QCOMPARE(ReadBytes(s.TopFile()) == s.original, !entered);
    if (entered) {
        // The entries below the new one each move down a slot, and the old slot 8 drops out.
        QCOMPARE(SlotOrder(ReadTopList(s.Data(), s.state.Random, s.clock), 1), QString("s1 new s2 s3 s4 s5 s6 s7"));
        // The lowest score rises from 200 to 300, since the old slot 7 is now the last. Its 60 s
        // are checked on the next line.
        QCOMPARE(int(s.state.Scores.Summaries.TopMin[1]), 300);
        QCOMPARE(s.state.Scores.Summaries.TopMinSeconds[1], 60);
    } else if (level == 1) {
        QCOMPARE(int(s.state.Scores.Summaries.TopMin[1]), 200);
    }
    QCOMPARE(int(s.state.Scores.Summaries.TopMax[1]), 900);
}

void SessionTest::NewBestShowsBeforeTheEntryIsWritten()
{
    ListedSession s;
    s.Play(3, 1000, 30);
    // Starts as false, so the test also fails if the best score is never shown.
    bool fileAsBefore = false;
    // Runs inside End(), while the locals it refers to are still alive, and compares the file at
    // that moment with the bytes kept by the constructor.
    s.windows.AtBestScore = [&] { fileAsBefore = ReadBytes(s.TopFile()) == s.original; };
    QCOMPARE(s.End(), GameOverEnd::Entered);
    QCOMPARE(s.windows.TakeCalls(), QString("board off, Game over!, name page offers '', best 1000"));
    QVERIFY(fileAsBefore);
    QCOMPARE(int(s.state.Scores.Summaries.TopMax[3]), 1000);
    // A new best goes to slot 1 and moves the whole list down by one, again losing the old slot 8.
    QCOMPARE(SlotOrder(ReadTopList(s.Data(), s.state.Random, s.clock), 3), QString("new s1 s2 s3 s4 s5 s6 s7"));
}

void SessionTest::FailedRewritePutsTheBestScoreBack()
{
    ListedSession s;
    // A copy, not a reference: End() changes the summaries in the state and has to put them back.
    const TopSummaries before = s.state.Scores.Summaries;
    // Something other than a file in the high-score file's place is never replaced.
    fs::remove(s.TopFile());
    // A folder with the file's name makes the rewrite fail. The constructor has already read the
    // summaries, so the state still knows the old scores.
    fs::create_directory(s.TopFile());
    s.Play(2, 1000, 30);
    QCOMPARE(s.End(), GameOverEnd::NotWritten);
    // The best score is shown twice: 1000 before the writing, then 900 again once it has failed,
    // so the window does not keep a score that is in no list.
    QCOMPARE(s.windows.TakeCalls(), QString("board off, Game over!, name page offers '', best 1000, best 900"));
    QCOMPARE(s.state.Scores.Summaries.TopMax, before.TopMax);
    QCOMPARE(s.state.Scores.Summaries.TopMin, before.TopMin);
    QCOMPARE(s.state.Scores.Summaries.TopMinSeconds, before.TopMinSeconds);
    QVERIFY(fs::is_directory(s.TopFile()));
    // Only the scores are put back. The typed name stays in the state although its entry was not
    // written.
    QCOMPARE(s.state.Scores.PlayerName, std::string("Ada"));
}

QTEST_GUILESS_MAIN(SessionTest)
#include "tst_session.moc"
