/*
 * Works the option panel by clicking its real controls, then checks the ticks shown, the settings
 * in memory, data/set.ini and the music player. cmdGameSet opens the panel, the tick boxes change
 * pending choices, cmdSaveSet applies them and cmdNewGame closes the panel without applying them.
 * Help and the high scores can bring up a modal window that holds the click until it closes, so
 * its handler is registered before that click. The shell opener is shared by the whole process,
 * hence each fixture installs its own and resets it at the end.
 */
#include "controls/buttonex.h"
#include "fixedclock.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/programstate.h"
#include "mainwindow/optionpanel.h"
#include "modaldriver.h"
#include "platform/ui/formtimer.h"
#include "platform/ui/imagecontrol.h"
#include "platform/files/shellopen.h"
#include "platform/ui/surface.h"
#include "programfolderfixture.h"
#include "platform/audio/audiomodule.h"
#include "render/pictures.h"
#include "scores/windows/frmtoplist.h"
#include "services/msgbox/frmmsg.h"
#include "shorttrack.h"

#include <QLabel>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <QProcess>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The event is sent straight to the given widget, even when another one covers it. A test about
// covering therefore has to ask childAt() instead of clicking.
void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

// The main window loaded and shown in a program folder of its own, with the desktop's opener
// replaced by one that records what it is given and answers `opens`.
class PanelFixture {
public:
    // prepare lays files into the program folder before the window loads.
    explicit PanelFixture(const QByteArray& settings = {}, const std::function<void(ProgramFolderFixture&)>& prepare = {})
    {
        // Load reads the folder, so every file has to be in place before the window is built. That
        // is why window is a pointer filled in here and not a plain member.
        if (!settings.isEmpty()) folder.WriteSettings(settings);
        if (prepare) prepare(folder);
        // The lambda reads Opens at each call, so a test can still change the answer after
        // construction.
        SetShellOpener([this](const QUrl& target) {
            Opened << target.toString(QUrl::FullyEncoded);
            return Opens;
        });
        window = std::make_unique<frmMain>(state, clock);
        QCOMPARE(window->Load(), QString());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    ~PanelFixture()
    {
        // The window goes while the state, clock and folder it works with still exist. The opener
        // holds a pointer to this fixture and is replaced before the members are destroyed.
        window.reset();
        SetShellOpener({});
    }

    frmMain& w() { return *window; }

    // The ticks the panel shows, read from the pictures of its tick boxes.
    OptionTicks ShownTicks() const
    {
        const QImage& tick = window->imgSelect->Picture();
        OptionTicks ticks;
        for (std::size_t i = 0; i < 5; ++i) {
            const QImage& shown = window->imgLevelSelect[i]->Picture();
            // Images compare by content, and two null images are equal. Without the null test, a
            // missing tick picture would make every empty box count as ticked.
            ticks.imgLevelSelect[i] = !shown.isNull() && shown == tick;
        }
        for (std::size_t i = 0; i < 2; ++i) {
            // Index 0 is the music box and index 1 the sound box, the order in which Ticks fills
            // them.
            const QImage& shown = window->imgMusicSelect[i]->Picture();
            ticks.imgMusicSelect[i] = !shown.isNull() && shown == tick;
        }
        return ticks;
    }

    // Marks the game in play, so that a new game shows by its score going back to 0.
    void MarkGame() { window->Game().Score = 77; }
    // Means something only after MarkGame, because a game just loaded can have a score of 0 as
    // well.
    bool NewGameStarted() const { return window->Game().Score == 0; }

    ProgramFolderFixture folder;
    FixedClock clock{46377.5};
    ProgramState state{clock};
    std::unique_ptr<frmMain> window;
    QStringList Opened;
    bool Opens = true;
};

// Builds the expected ticks for a comparison with ShownTicks. The level must be 1 to 5: level 4
// sets entry 3, while 0 would wrap round to a huge index.
OptionTicks Ticks(int level, bool music, bool sound)
{
    OptionTicks t;
    t.imgLevelSelect[static_cast<std::size_t>(level - 1)] = true;
    t.imgMusicSelect = {music, sound};
    return t;
}

// The desktop's opener as a program on PATH that fails (no program for the file) after a delay.
class SlowFailingOpener {
public:
    // Create it after the PanelFixture, whose constructor installs the recording opener; the empty
    // opener set here puts the desktop's own back in force. 300 milliseconds become "sleep 0.3" in
    // the script.
    explicit SlowFailingOpener(int milliseconds) : path_(qgetenv("PATH"))
    {
        QFile script(bin_.filePath("xdg-open"));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nsleep " + QByteArray::number(milliseconds / 1000.0) + "\nexit 3\n");
        // The script must be closed before it is run, both to flush its text and because Linux
        // refuses to execute a file that is open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The scratch folder comes first so that its xdg-open is found before the system's; the
        // old PATH stays behind it because the script itself needs sleep.
        qputenv("PATH", bin_.path().toLocal8Bit() + ":" + path_);
        SetShellOpener({});
    }
    ~SlowFailingOpener() { qputenv("PATH", path_); }
    // Whether an opener still runs; a finished one is gone with the next turn of the event loop.
    static bool Running() { return !qApp->findChildren<QProcess*>().isEmpty(); }

private:
    QTemporaryDir bin_;
    QByteArray path_;
};

// Collects every message box that shows, and the most shown at once.
class BoxCounter : public QObject {
public:
    BoxCounter() { qApp->installEventFilter(this); }
    ~BoxCounter() override { qApp->removeEventFilter(this); }
    int Seen() const { return seen_; }
    int MostAtOnce() const { return most_; }

protected:
    // Installed on the application, the filter sees the events of every object and picks out the
    // message boxes being shown. Returning false lets each event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<frmMsg*>(watched)) {
            ++seen_;
            int shown = 0;
            // A widget is already marked visible when its show event arrives, so the new box
            // counts itself: a single box gives 1, a second one opened over it gives 2.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<frmMsg*>(window) && window->isVisible()) ++shown;
            most_ = std::max(most_, shown);
        }
        return false;
    }

private:
    int seen_ = 0;
    int most_ = 0;
};

}  // namespace

// Slots share nothing but the process-wide opener and PATH, and the helpers put both back when
// they go out of scope.
class OptionPanelTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitPictures(); }
    void OpeningTicksTheSettingsInForce();
    void NewGameDropsAPickedLevelThatApplyingLaterStarts();
    void NewGameDropsAToggledMusicChoice();
    void ApplyingNothingChangedRewritesOnlyTheSwitches();
    void MusicStartsAndStopsOnlyWhenItsChoiceChanges();
    void PickingTheTickedLevelKeepsIt();
    void NewGameSoundOnlyWithSoundOn();
    void UnwritableSettingsStillApplyInMemory();
    void BoardTakesNoClicksUnderThePanel();
    void HelpOpensThePageBesideTheProgram();
    void HelpThatCannotBeShownSaysSo_data();
    void HelpThatCannotBeShownSaysSo();
    void HelpClicksWhileTheOpenerRunsGiveOneBox();
    void HelpFailureUnderAnotherWindowIsDropped();
    void LinksHandOverTheTwoAddresses();
    void HighScoresOpenModallyOverTheWindow();
    void ApplyPlanFollowsTheChoices();
};

void OptionPanelTest::OpeningTicksTheSettingsInForce()
{
    PanelFixture f("[Settings]\nGameLevel=4\nSound=True\n");
    QVERIFY(f.w().picOption->isHidden());
    Click(f.w().cmdGameSet);
    QVERIFY(f.w().picOption->isVisible());
    QCOMPARE(f.ShownTicks(), Ticks(4, false, true));
    QVERIFY(f.w().imgSelect->isHidden());  // holds the tick picture, never shown
    // Opening again while open renews the ticks from the settings in force.
    Click(f.w().imgMusicSelect[1]);
    QCOMPARE(f.ShownTicks(), Ticks(4, false, false));
    Click(f.w().cmdGameSet);
    QCOMPARE(f.ShownTicks(), Ticks(4, false, true));
}

// Starting a new game and applying the panel are separate steps: the first uses the level in
// force, the second the picked one. The pick survives the panel's closing, so it can still be
// applied later.
void OptionPanelTest::NewGameDropsAPickedLevelThatApplyingLaterStarts()
{
    PanelFixture f;
    Click(f.w().cmdGameSet);
    Click(f.w().imgLevelSelect[2]);
    QCOMPARE(f.ShownTicks(), Ticks(3, false, false));
    f.MarkGame();
    Click(f.w().cmdNewGame);
    QVERIFY(f.w().picOption->isHidden());
    QVERIFY(f.NewGameStarted());
    QCOMPARE(int(f.w().Game().GameLevel), 1);  // the old level
    // Picking a level alone writes nothing; the file gets its level only when the panel is
    // applied.
    QVERIFY(!f.folder.ReadFile("data/set.ini").contains("GameLevel"));

    Click(f.w().cmdGameSet);
    QCOMPARE(f.ShownTicks(), Ticks(3, false, false));  // the picked level is still ticked
    f.MarkGame();
    Click(f.w().cmdSaveSet);
    QVERIFY(f.w().picOption->isHidden());
    QVERIFY(f.NewGameStarted());
    QCOMPARE(int(f.w().Game().GameLevel), 3);
    QVERIFY(f.folder.ReadFile("data/set.ini").contains("GameLevel=3"));
}

// Unlike a picked level, a toggled switch is forgotten: reopening the panel takes music and sound
// from the settings in force.
void OptionPanelTest::NewGameDropsAToggledMusicChoice()
{
    PanelFixture f;
    Click(f.w().cmdGameSet);
    Click(f.w().imgMusicSelect[0]);
    QCOMPARE(f.ShownTicks(), Ticks(1, true, false));
    Click(f.w().cmdNewGame);
    QVERIFY(!f.state.Sounds.BackgroundMusic);
    Click(f.w().cmdGameSet);
    QCOMPARE(f.ShownTicks(), Ticks(1, false, false));  // the setting in force, not the toggled choice
}

void OptionPanelTest::ApplyingNothingChangedRewritesOnlyTheSwitches()
{
    // The spaces around the equals sign and the 1 for Sound are deliberate: the level line must
    // keep its spacing, while the switch must come back as True.
    PanelFixture f("[Settings]\nGameLevel = 2\nSound=1\n");
    Click(f.w().cmdGameSet);
    f.MarkGame();
    Click(f.w().cmdSaveSet);
    QVERIFY(!f.NewGameStarted());
    QVERIFY(!f.state.Sounds.BackgroundMusic);
    QVERIFY(!f.w().timMusic->Enabled());
    const QByteArray ini = f.folder.ReadFile("data/set.ini");
    QVERIFY2(ini.contains("GameLevel = 2"), ini.constData());  // left exactly as it was
    QVERIFY2(ini.contains("BackgroundMusic=False"), ini.constData());
    QVERIFY2(ini.contains("Sound=True"), ini.constData());
}

void OptionPanelTest::MusicStartsAndStopsOnlyWhenItsChoiceChanges()
{
    PanelFixture f("[Settings]\nBackgroundMusic=True\n", [](ProgramFolderFixture& folder) {
        QDir().mkpath(folder.File("Sounds"));
        // Both tracks are long enough not to run out during the test, so the end-of-track check
        // does not change MusicTrack by itself.
        QVERIFY(WriteShortTrack(folder.File("Sounds/0.mid"), 40));
        QVERIFY(WriteShortTrack(folder.File("Sounds/1.mid"), 40));
    });
    // The reference is held through all the switching below, so the test relies on the module
    // keeping one player and only stopping and reloading it.
    MidiOutput& player = f.w().Music().Module.MusicPlayer();
    QVERIFY(f.state.Sounds.BackgroundMusic);
    QVERIFY(f.w().timMusic->Enabled());

    // The second track is playing: turning the music on again changes nothing.
    f.state.Sounds.MusicTrack = 1;
    player.SetFileName(f.folder.File("Sounds/1.mid"));
    QTRY_VERIFY(player.Position() > 0);
    Click(f.w().cmdGameSet);
    QCOMPARE(f.ShownTicks(), Ticks(1, true, false));
    // Taken before applying: a restarted track would fall back to the beginning and fail the
    // comparison below.
    const double position = player.Position();
    Click(f.w().cmdSaveSet);
    QCOMPARE(int(f.state.Sounds.MusicTrack), 1);
    QVERIFY(player.FileName().endsWith("1.mid"));
    QVERIFY(player.Position() >= position);  // not restarted
    QVERIFY(f.w().timMusic->Enabled());

    // Off: the player stops.
    Click(f.w().cmdGameSet);
    Click(f.w().imgMusicSelect[0]);
    Click(f.w().cmdSaveSet);
    QVERIFY(!f.state.Sounds.BackgroundMusic);
    QVERIFY(!f.w().timMusic->Enabled());
    QVERIFY(!player.IsPlaying());
    QVERIFY(f.folder.ReadFile("data/set.ini").contains("BackgroundMusic=False"));

    // Back on: track 0 from its beginning, not the track that was playing.
    Click(f.w().cmdGameSet);
    Click(f.w().imgMusicSelect[0]);
    Click(f.w().cmdSaveSet);
    QVERIFY(f.state.Sounds.BackgroundMusic);
    QCOMPARE(int(f.state.Sounds.MusicTrack), 0);
    QVERIFY(player.FileName().endsWith("0.mid"));
    QVERIFY(player.IsPlaying());
    QVERIFY(f.w().timMusic->Enabled());
    Click(f.w().cmdGameSet);
    Click(f.w().imgMusicSelect[0]);
    Click(f.w().cmdSaveSet);
    // The music was turned off again just above, so the file now says False. This window closes
    // before another one is loaded from the same folder.
    f.w().CloseStep();

    // The stored "False" keeps the music off at the next start.
    ProgramState nextState(f.clock);
    // A fresh state has no memory of the choices made so far; only the file can pass them on.
    frmMain next(nextState, f.clock);
    QCOMPARE(next.Load(), QString());
    QVERIFY(!nextState.Sounds.BackgroundMusic);
    QVERIFY(!next.timMusic->Enabled());
    QVERIFY(!next.Music().Module.HasMusicPlayer());
}

void OptionPanelTest::PickingTheTickedLevelKeepsIt()
{
    PanelFixture f("[Settings]\nGameLevel=5\n");
    Click(f.w().cmdGameSet);
    Click(f.w().imgLevelSelect[4]);
    // The second click must leave the level ticked: the five boxes pick one level and do not
    // toggle like the two switches.
    Click(f.w().imgLevelSelect[4]);
    QCOMPARE(int(f.w().State().Options.OptionLevel), 5);
    QCOMPARE(f.ShownTicks(), Ticks(5, false, false));
    f.MarkGame();
    Click(f.w().cmdSaveSet);
    QVERIFY(!f.NewGameStarted());
}

void OptionPanelTest::NewGameSoundOnlyWithSoundOn()
{
    PanelFixture f;
    Click(f.w().cmdNewGame);
    QVERIFY(f.w().Music().Module.SoundFile.isEmpty());  // sound off: nothing played

    // Turned on in the panel: the next new game plays the new-game sound; the level change does not.
    Click(f.w().cmdGameSet);
    Click(f.w().imgMusicSelect[1]);
    Click(f.w().imgLevelSelect[1]);
    Click(f.w().cmdSaveSet);
    QVERIFY(f.state.Sounds.Sound);
    // Applying has started a game on level 2 with the sound already on, yet without the new-game
    // sound. Only the button below plays it.
    QVERIFY(f.w().Music().Module.SoundFile.isEmpty());
    Click(f.w().cmdNewGame);
    QCOMPARE(f.w().Music().Module.SoundFile, f.folder.File("Sounds/1.wav"));
}

// The folder is put in the file's place after Load, so the window starts normally and only the
// write on applying fails. Both the switch and the new level must still take effect.
void OptionPanelTest::UnwritableSettingsStillApplyInMemory()
{
    PanelFixture f;
    QVERIFY(QDir().mkpath(f.folder.File("data/set.ini")));  // a folder where the file should be
    Click(f.w().cmdGameSet);
    Click(f.w().imgMusicSelect[1]);
    Click(f.w().imgLevelSelect[1]);
    Click(f.w().cmdSaveSet);
    QVERIFY(f.w().picOption->isHidden());
    QVERIFY(f.state.Sounds.Sound);
    QCOMPARE(int(f.w().Game().GameLevel), 2);
}

void OptionPanelTest::BoardTakesNoClicksUnderThePanel()
{
    PanelFixture f;
    Click(f.w().cmdGameSet);
    // childAt() answers the topmost visible child at a point. Board cells are 36 pixels wide, so
    // an offset of 18 is the middle of the first cell; the result may be the panel or something
    // inside it.
    QWidget* under = f.w().childAt(f.w().picMain->geometry().topLeft() + QPoint(18, 18));
    QVERIFY(under == f.w().picOption || f.w().picOption->isAncestorOf(under));
    // The buttons beside the panel still work.
    f.MarkGame();
    Click(f.w().cmdNewGame);
    QVERIFY(f.NewGameStarted());
}

void OptionPanelTest::HelpOpensThePageBesideTheProgram()
{
    PanelFixture f;
    f.folder.CopyRuntime("help/index.html");
    f.folder.CopyRuntime("help/help.css");
    Click(f.w().cmdGameSet);
    ModalWatchdog dog;
    Click(f.w().cmdHelp);
    VERIFY_NO_WATCHDOG(dog);
    // The fixture records targets fully encoded, so the expected file URL has to be encoded the
    // same way to match when the path holds special characters.
    QCOMPARE(f.Opened, QStringList{QUrl::fromLocalFile(f.folder.File("help/index.html")).toString(QUrl::FullyEncoded)});
    QVERIFY(f.w().picOption->isVisible());
}

void OptionPanelTest::HelpThatCannotBeShownSaysSo_data()
{
    QTest::addColumn<bool>("pagePresent");
    QTest::addColumn<bool>("pageIsFolder");
    QTest::addColumn<bool>("opens");
    // In the first two rows the opener would succeed, so the message can only come from the check
    // of the page itself.
    QTest::newRow("missing page") << false << false << true;
    QTest::newRow("a folder in its place") << false << true << true;
    QTest::newRow("no program for it") << true << false << false;
}

void OptionPanelTest::HelpThatCannotBeShownSaysSo()
{
    QFETCH(bool, pagePresent);
    QFETCH(bool, pageIsFolder);
    QFETCH(bool, opens);
    PanelFixture f;
    f.Opens = opens;
    if (pageIsFolder) QDir().mkpath(f.folder.File("help/index.html"));
    if (pagePresent) {
        QDir().mkpath(f.folder.File("help"));
        QFile page(f.folder.File("help/index.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
    }
    Click(f.w().cmdGameSet);
    f.MarkGame();
    QString text;
    bool onlyOk = false;
    // The click on cmdHelp does not return until the box is answered, so the answer is arranged
    // beforehand. Text and button states are copied inside the handler, while the box still
    // exists.
    WhenModal<frmMsg>([&](frmMsg& box) {
        text = box.labMsg->text();
        onlyOk = box.cmdYesNo[2]->isVisible() && !box.cmdYesNo[0]->isVisible() && !box.cmdYesNo[1]->isVisible();
        Click(box.cmdYesNo[2]);
    });
    ModalWatchdog dog;
    Click(f.w().cmdHelp);
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(text, QString("Sorry,can't open the help file."));
    QVERIFY(onlyOk);
    // A missing page or a folder must be caught before the opener is asked; only the row with a
    // real page reaches it, once.
    QCOMPARE(f.Opened.size(), pagePresent ? 1 : 0);
    // Nothing else happens.
    QVERIFY(f.w().picOption->isVisible());
    QVERIFY(!f.NewGameStarted());
}

// The opener runs in the background and fails after 300 milliseconds, so all three clicks arrive
// while the first request is pending. Together they must give a single box.
void OptionPanelTest::HelpClicksWhileTheOpenerRunsGiveOneBox()
{
    PanelFixture f;
    f.folder.CopyRuntime("help/index.html");
    const SlowFailingOpener opener(300);
    BoxCounter boxes;
    Click(f.w().cmdGameSet);
    ModalWatchdog dog;
    WhenModal<frmMsg>([](frmMsg& box) { Click(box.cmdYesNo[2]); });
    for (int i = 0; i < 3; ++i) Click(f.w().cmdHelp);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.Seen(), 1, 5000);
    // Waits for the processes and the box to be gone before counting again, so a box from the
    // second or third click would have had time to appear.
    QTRY_VERIFY_WITH_TIMEOUT(!SlowFailingOpener::Running() && f.w().findChildren<frmMsg*>().isEmpty(), 5000);
    VERIFY_NO_WATCHDOG(dog);
    QCOMPARE(boxes.Seen(), 1);
    QCOMPARE(boxes.MostAtOnce(), 1);
    // Once answered, the button asks again.
    WhenModal<frmMsg>([](frmMsg& box) { Click(box.cmdYesNo[2]); });
    // The count runs on over the whole test, so this new request brings it to 2. It needs its own
    // handler, registered just above.
    Click(f.w().cmdHelp);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.Seen(), 2, 5000);
}

void OptionPanelTest::HelpFailureUnderAnotherWindowIsDropped()
{
    PanelFixture f;
    f.folder.CopyRuntime("help/index.html");
    const SlowFailingOpener opener(300);
    BoxCounter boxes;
    Click(f.w().cmdGameSet);
    Click(f.w().cmdHelp);
    // The click returned while the script was still sleeping, which is what lets its failure
    // arrive under the next window.
    QVERIFY(SlowFailingOpener::Running());
    // The high scores are up when the opener fails; they close only once it has answered.
    QTimer closer;
    // The handler must return for the high-score window to run on, so it only starts a timer that
    // looks every 10 milliseconds. The timer lives outside the handler for that reason, and naming
    // the list as context ends the connection when the list is destroyed.
    WhenModal<frmTopList>([&closer](frmTopList& list) {
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, &list, [&list] {
            if (!SlowFailingOpener::Running()) Click(list.cmdColse);
        });
        closer.start();
    });
    ModalWatchdog dog;
    Click(f.w().cmdTopList);
    VERIFY_NO_WATCHDOG(dog);
    QVERIFY(!SlowFailingOpener::Running());
    // Gives a box still waiting in the event queue the chance to show before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(boxes.Seen(), 0);
}

void OptionPanelTest::LinksHandOverTheTwoAddresses()
{
    PanelFixture f;
    f.Opens = false;  // failures are not reported
    Click(f.w().cmdGameSet);
    ModalWatchdog dog;
    Click(f.w().imgLink[2]);
    Click(f.w().imgLink[1]);
    VERIFY_NO_WATCHDOG(dog);
    // Targets appear in click order, the web page of link 2 before the mail of link 1. The encoded
    // form keeps the %20 in the subject.
    QCOMPARE(f.Opened, (QStringList{"http://www.vantorix.example",
                                    "mailto:support@vantorix.example?subject=about%20vantorix%201.0"}));
    for (std::size_t i : {1u, 2u}) QCOMPARE(f.w().imgLink[i]->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(f.w().picOption->isVisible());
}

void OptionPanelTest::HighScoresOpenModallyOverTheWindow()
{
    PanelFixture f("[Settings]\nGameLevel=3\n");
    Click(f.w().cmdGameSet);
    bool ownedByTheWindow = false;
    int page = -1;
    WhenModal<frmTopList>([&](frmTopList& list) {
        // Parent and page are read here because the window may be gone once cmdTopList returns.
        ownedByTheWindow = list.parentWidget() == &f.w();
        page = list.CurrentList;
        Click(list.cmdColse);
    });
    ModalWatchdog dog;
    Click(f.w().cmdTopList);  // returns once the high-score window has closed
    VERIFY_NO_WATCHDOG(dog);
    QVERIFY(ownedByTheWindow);
    QCOMPARE(page, 2);  // the page of level 3
    QVERIFY(f.w().picOption->isVisible());
}

void OptionPanelTest::ApplyPlanFollowsTheChoices()
{
    OptionChoices choices{3, true, false};
    // The arguments after the choices are the level and the music switch in force. Level 3 against
    // 3 and music on against on leave nothing to do; against 2 and off, the same choices give a
    // new level 3 and a start of the music.
    OptionApply apply = PlanApply(choices, 3, true);
    QVERIFY(!apply.NewLevel);
    QCOMPARE(apply.Music, MusicChange::None);
    apply = PlanApply(choices, 2, false);
    // value_or(0) turns a missing level into 0, which no choice uses, so the comparison fails
    // instead of reading an empty optional.
    QCOMPARE(apply.NewLevel.value_or(0), std::int16_t(3));
    QCOMPARE(apply.Music, MusicChange::Start);
    choices.OptionMusic = false;
    QCOMPARE(PlanApply(choices, 3, true).Music, MusicChange::Stop);
    // A level outside 1 to 5 leaves the earlier pick of 3 untouched.
    PickLevel(choices, 7);  // no such tick
    QCOMPARE(int(choices.OptionLevel), 3);
}

QTEST_MAIN(OptionPanelTest)
#include "tst_optionpanel.moc"
