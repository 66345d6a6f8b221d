/*
 * Checks reading, writing, listing and deleting of INI settings against real files in a temporary
 * folder, comparing exact bytes so that line ends, encoding marks and untouched lines count too.
 * Qt Test runs a slot whose name ends in _data first to fill a table, then runs the slot of the
 * plain name once for each row. Before each such run init empties the one path that the tests
 * share and points the CIniFile object back at it. A run then lays down its starting file or
 * special fixture, makes the call, and reads the result through both the raw bytes and the class.
 * The failing cases also check that the old content, or the object standing in the file's place,
 * is still there.
 */
#include "platform/files/profile.h"
#include "rewritesteps.h"
#include "services/settings/inifile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <sys/stat.h>


namespace {

// Fixtures that are no regular file: a folder, a named pipe with no writer, a device.
const QByteArray FolderFixture = "<folder>";
const QByteArray PipeFixture = "<named pipe>";
const QByteArray DeviceFixture = "<device>";

// A file that does not exist is written as a null QByteArray in the tables.
void WriteFixture(const QString& path, const QByteArray& bytes)
{
    // Null and empty differ here: a null array creates nothing, while an empty array that is not
    // null would go on to create a file of zero bytes.
    if (bytes.isNull()) return;
    // The special fixtures are recognised by their content, so no table row can use these marker
    // texts as the bytes of an ordinary file.
    if (bytes == FolderFixture) {
        QVERIFY(QDir().mkdir(path));
        return;
    }
    if (bytes == PipeFixture) {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        return;
    }
    if (bytes == DeviceFixture) {
        // This makes a symbolic link, not a device node, which needs no special rights. Reading
        // /dev/zero never reaches an end, so code that reads until the end of the file would not
        // return.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives a null array, and QByteArray compares null and empty as
// equal. A test that must tell a missing file from an empty one therefore has to check for
// existence as well.
QByteArray ReadBack(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The blanks around the equals sign, the comment ahead of the first section and the blank lines
// between sections are deliberate content: the expected bytes in the save and delete tables show
// which of them survive a change.
const QByteArray ThreeSections =
    "; written by hand\n"
    "[Display]\n"
    "Width=530\n"
    "\n"
    "[Settings]\n"
    "Sound = False\n"
    "GameLevel=3\n"
    "\n"
    "[Online]\n"
    "Server=example.org\n";

// GetSetting with the default of the row's type.
QString GetWithDefault(const CIniFile& ini, const QString& section, const QString& key, const QVariant& fallback)
{
    // The variant's type picks the overload, so the default's own text form is tested too: false
    // comes back as "False", 1 as "1" and 1.5 as "1.5". A row with an empty QVariant() falls
    // through to the last case and passes an empty string.
    switch (fallback.typeId()) {
    case QMetaType::Bool: return ini.GetSetting(section, key, fallback.toBool());
    case QMetaType::Int: return ini.GetSetting(section, key, fallback.toInt());
    case QMetaType::Double: return ini.GetSetting(section, key, fallback.toDouble());
    default: return ini.GetSetting(section, key, fallback.toString());
    }
}

}  // namespace

class IniFileTest : public QObject {
    Q_OBJECT
private slots:
    void init();

    void GetSetting_data();
    void GetSetting();
    void SaveSetting_data();
    void SaveSetting();
    void SaveSettingFailureLeavesFile_data();
    void SaveSettingFailureLeavesFile();
    void FailedWriteStepLeavesFile_data();
    void FailedWriteStepLeavesFile();
    void NotARegularFileIsNeverWritten_data();
    void NotARegularFileIsNeverWritten();
    void SavedValueReadsBack();
    void GetSection_data();
    void GetSection();
    void DeleteSection_data();
    void DeleteSection();

private:
    // One folder serves the whole test object and is deleted with it, so whatever a run leaves
    // behind stays until init clears it.
    QTemporaryDir dir_;
    CIniFile ini_;
};

void IniFileTest::init()
{
    QVERIFY(dir_.isValid());
    // The path may hold a file, a link, a pipe or a folder from the previous run. Each of the two
    // calls fails harmlessly on what the other one handles, so their results are ignored. Removing
    // the device fixture deletes the link and not /dev/zero.
    QFile::remove(dir_.filePath("set.ini"));
    QDir().rmdir(dir_.filePath("set.ini"));
    // Needed before each run because SaveSettingFailureLeavesFile points File at another path.
    ini_.File = dir_.filePath("set.ini");
}

void IniFileTest::GetSetting_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("fallback");
    QTest::addColumn<QString>("expected");

    const QByteArray settings = "[Settings]\nSound=True\nGameLevel=4\n";
    // The default differs from the stored value, so "4" can only have come from the file.
    QTest::newRow("value") << settings << "Settings" << "GameLevel" << QVariant(1) << "4";
    // A key that is present with nothing after its equals sign counts as having no value.
    // SaveSetting relies on the same rule when it reads back an empty value.
    QTest::newRow("empty value gives the default")
        << QByteArray("[Settings]\nSound=\n") << "Settings" << "Sound" << QVariant(false) << "False";
    QTest::newRow("missing key, default 1") << settings << "Settings" << "AutoSave" << QVariant(1) << "1";
    QTest::newRow("missing key, default true") << settings << "Settings" << "AutoSave" << QVariant(true) << "True";
    QTest::newRow("missing section") << settings << "Options" << "Sound" << QVariant(false) << "False";
    QTest::newRow("missing file") << QByteArray() << "Settings" << "Sound" << QVariant(false) << "False";
    QTest::newRow("names in any letter case")
        << QByteArray("[SETTINGS]\nsound=True\n") << "settings" << "SOUND" << QVariant(false) << "True";
    QTest::newRow("blanks around the equals sign")
        << QByteArray("[Settings]\n  Sound \t=  True  \n") << "Settings" << "Sound" << QVariant(false) << "True";
    QTest::newRow("CRLF lines") << QByteArray("[Settings]\r\nSound=True\r\nGameLevel=2\r\n") << "Settings"
                                << "GameLevel" << QVariant(1) << "2";
    // Only the first equals sign separates key from value; the later ones belong to the value.
    QTest::newRow("equals sign inside the value")
        << QByteArray("[Online]\nQuery=a=1&b=2\n") << "Online" << "Query" << QVariant() << "a=1&b=2";
    QTest::newRow("same key in another section is not seen")
        << QByteArray("[Other]\nSound=True\n[Settings]\nGameLevel=2\n") << "Settings" << "Sound" << QVariant(false)
        << "False";
    QTest::newRow("comment line is no key")
        << QByteArray("[Settings]\n;Sound=True\n") << "Settings" << "Sound" << QVariant(false) << "False";
    QTest::newRow("300 characters come back as 254")
        << QByteArray("[Settings]\nName=" + QByteArray(300, 'x') + "\n") << "Settings" << "Name" << QVariant()
        << QString(254, u'x');
    // The length is passed because the constructor would otherwise stop at the NUL: 11 bytes for
    // the header line, 5 for "Name=", then a, NUL, b and the line end make 20.
    QTest::newRow("NUL characters dropped")
        << QByteArray("[Settings]\nName=a\0b\n", 20) << "Settings" << "Name" << QVariant() << "ab";
    QTest::newRow("double default") << settings << "Settings" << "Speed" << QVariant(1.5) << "1.5";
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Settings]\r\nAutoSave=True\r\n") << "Settings" << "AutoSave" << QVariant(false)
        << "True";
    // The two mark bytes plus ten characters of two bytes each give 22. The accented letter shows
    // that the text is really decoded and not just stripped of its zero bytes.
    QTest::newRow("UTF-16 LE with its mark")
        << QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0A\0=\0\xE9\0\r\0\n\0", 22) << "S" << "A" << QVariant() << "é";
    // The literal is split before the 1 because "\01" would be read as a single octal escape. The
    // text also stops without a line end, so the last line has to be read without one.
    QTest::newRow("UTF-16 BE with its mark")
        << QByteArray("\xFE\xFF\0[\0S\0]\0\n\0A\0=\0" "1", 16) << "S" << "A" << QVariant(0) << "1";
    QTest::newRow("double quotes dropped")
        << QByteArray("[Settings]\nSound=\"True\"\n") << "Settings" << "Sound" << QVariant(false) << "True";
    // Blanks are trimmed outside the quotes only, which is what lets a value keep blanks at its
    // ends.
    QTest::newRow("single quotes dropped, blanks inside kept")
        << QByteArray("[Settings]\nName=' a b '\n") << "Settings" << "Name" << QVariant() << " a b ";
    QTest::newRow("unmatched quotes kept")
        << QByteArray("[Settings]\nName=\"abc'\n") << "Settings" << "Name" << QVariant() << "\"abc'";
    // One quote character is both first and last in the value, yet it must not be taken for a
    // pair.
    QTest::newRow("lone quote kept") << QByteArray("[Settings]\nName=\"\n") << "Settings" << "Name" << QVariant()
                                     << "\"";
    QTest::newRow("folder in place of the file") << FolderFixture << "Settings" << "Sound" << QVariant(false)
                                                 << "False";
    QTest::newRow("named pipe in place of the file")
        << PipeFixture << "Settings" << "Sound" << QVariant(false) << "False";
    // The default is true here, unlike in the folder and pipe rows, so a fixed "False" for
    // unreadable files would not pass.
    QTest::newRow("device in place of the file") << DeviceFixture << "Settings" << "Sound" << QVariant(true)
                                                 << "True";
}

void IniFileTest::GetSetting()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QVariant, fallback);
    QFETCH(QString, expected);
    WriteFixture(ini_.File, file);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(GetWithDefault(ini_, section, key, fallback), expected);
    // A pipe with no writer must not hold the read up.
    QVERIFY(timer.elapsed() < 5000);
}

void IniFileTest::SaveSetting_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new file") << QByteArray() << "Settings" << "Sound" << "True"
                              << QByteArray("[Settings]\nSound=True\n");
    // The replaced line is written afresh as "Sound=True", without the blanks that stood around
    // the equals sign.
    QTest::newRow("existing value replaced, every other line kept")
        << ThreeSections << "Settings" << "Sound" << "True"
        << QByteArray("; written by hand\n[Display]\nWidth=530\n\n[Settings]\nSound=True\nGameLevel=3\n\n"
                      "[Online]\nServer=example.org\n");
    // The new key goes after the last line with content, ahead of the blank line that separates
    // the sections, so the gap before [Online] stays.
    QTest::newRow("new key at the end of its section")
        << ThreeSections << "settings" << "AutoSave" << "False"
        << QByteArray("; written by hand\n[Display]\nWidth=530\n\n[Settings]\nSound = False\nGameLevel=3\n"
                      "AutoSave=False\n\n[Online]\nServer=example.org\n");
    // The unfinished last line has to be closed first, otherwise the new header would be glued to
    // "example.org".
    QTest::newRow("new section after a last line without line end")
        << QByteArray("[Online]\nServer=example.org") << "Settings" << "Sound" << "True"
        << QByteArray("[Online]\nServer=example.org\n[Settings]\nSound=True\n");
    // The spelling already in the file wins over the one passed in: SOUND stays and only its value
    // changes.
    QTest::newRow("names matched in any letter case")
        << QByteArray("[settings]\nSOUND=False\n") << "Settings" << "Sound" << "True"
        << QByteArray("[settings]\nSOUND=True\n");
    QTest::newRow("CRLF file replaced in CRLF")
        << QByteArray("[Settings]\r\nSound=False\r\n") << "Settings" << "Sound" << "True"
        << QByteArray("[Settings]\r\nSound=True\r\n");
    QTest::newRow("CRLF file grows in CRLF")
        << QByteArray("[Settings]\r\nSound=False\r\n") << "Settings" << "GameLevel" << "5"
        << QByteArray("[Settings]\r\nSound=False\r\nGameLevel=5\r\n");
    QTest::newRow("empty value") << QByteArray("[Settings]\nSound=True\n") << "Settings" << "Sound" << ""
                                 << QByteArray("[Settings]\nSound=\n");
    QTest::newRow("UTF-8 mark kept")
        << QByteArray("\xEF\xBB\xBF[Settings]\r\nAutoSave=True\r\nSound=False\r\n") << "Settings" << "Sound"
        << "True" << QByteArray("\xEF\xBB\xBF[Settings]\r\nAutoSave=True\r\nSound=True\r\n");
    QTest::newRow("UTF-16 LE written back in UTF-16 LE")
        << QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0", 12) << "S" << "A" << "é"
        << QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0A\0=\0\xE9\0\r\0\n\0", 22);
    // The file grows from 10 to 18 bytes: four characters, "A=1" and the line end, at two bytes
    // each. The header ends in a plain LF, so the new line does too.
    QTest::newRow("UTF-16 BE written back in UTF-16 BE")
        << QByteArray("\xFE\xFF\0[\0S\0]\0\n", 10) << "S" << "A" << "1"
        << QByteArray("\xFE\xFF\0[\0S\0]\0\n\0A\0=\0" "1\0\n", 18);
    // Only the missing LF is added to complete the pair. A full CR LF after the lone CR would
    // leave a stray CR in the file.
    QTest::newRow("last line ending in a lone CR gets its LF")
        << QByteArray("[Online]\r\nServer=example.org\r") << "Settings" << "Sound" << "True"
        << QByteArray("[Online]\r\nServer=example.org\r\n[Settings]\r\nSound=True\r\n");
    // The bytes of this character equal the UTF-8 mark, but here they follow the bracket. They
    // have to stay part of the name, both when written and when the value is looked up again.
    QTest::newRow("section name starting with U+FEFF")
        << QByteArray() << QString(QChar(0xFEFF)) + "S" << "K" << "v" << QByteArray("[\xEF\xBB\xBFS]\nK=v\n");
    QTest::newRow("hand-quoted value replaced plain")
        << QByteArray("[Settings]\nSound=\"False\"\n") << "Settings" << "Sound" << "True"
        << QByteArray("[Settings]\nSound=True\n");
    // Without the quotes the blanks would be trimmed on reading and "Ann" would come back in place
    // of " Ann ".
    QTest::newRow("blanks at the ends stored in quotes")
        << QByteArray() << "Settings" << "Name" << " Ann " << QByteArray("[Settings]\nName=\" Ann \"\n");
    // Reading drops one pair of quotes, so a value that has its own pair needs another around it:
    // "'Ann'" in the file reads back as 'Ann'.
    QTest::newRow("quoted value stored in one more pair")
        << QByteArray() << "Settings" << "Name" << "'Ann'" << QByteArray("[Settings]\nName=\"'Ann'\"\n");
}

void IniFileTest::SaveSetting()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    WriteFixture(ini_.File, before);
    QVERIFY(ini_.SaveSetting(section, key, value) != 0);
    QCOMPARE(ReadBack(ini_.File), after);
    // An empty value is stored but reads as if there were none, so the default is expected in that
    // row.
    QCOMPARE(ini_.GetSetting(section, key, "missing"), value.isEmpty() ? QStringLiteral("missing") : value);
    // The scratch copy has been renamed over the file: nothing else is left in the folder.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"set.ini"});
}

void IniFileTest::SaveSettingFailureLeavesFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("folder missing") << "nofolder/set.ini" << "Sound" << "True";
    // Written as it stands, this value would put [Injected] on a line of its own and so start a
    // new section.
    QTest::newRow("line break in the value") << "set.ini" << "Sound" << "True\n[Injected]";
    // A line "So=und=True" would read back as key "So" with the value "und=True", so such a key
    // cannot be stored.
    QTest::newRow("equals sign in the key") << "set.ini" << "So=und" << "True";
    QTest::newRow("empty key") << "set.ini" << "" << "True";
}

void IniFileTest::FailedWriteStepLeavesFile_data()
{
    // The column name has to match the variable name that QFETCH uses in the test.
    AddFailedRewriteStepRows("step");
}

void IniFileTest::FailedWriteStepLeavesFile()
{
    QFETCH(RewriteStep, step);
    WriteFixture(ini_.File, ThreeSections);
    {
        // The fault object lives only to the end of this block. The same write is repeated after
        // it and has to succeed, which shows that a failed attempt does not get in the way of the
        // next one.
        const RewriteFault fault(step);
        QVERIFY(!WriteProfileString(ini_.File, "Settings", "Sound", "True"));
    }
    QCOMPARE(ReadBack(ini_.File), ThreeSections);
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"set.ini"});
    QVERIFY(WriteProfileString(ini_.File, "Settings", "Sound", "True"));
    // The default would give "False", so "True" proves that the second write reached the file.
    QCOMPARE(ini_.GetSetting("Settings", "Sound", false), "True");
}

void IniFileTest::NotARegularFileIsNeverWritten_data()
{
    QTest::addColumn<QByteArray>("fixture");
    QTest::newRow("folder") << FolderFixture;
    QTest::newRow("named pipe") << PipeFixture;
    QTest::newRow("device") << DeviceFixture;
}

void IniFileTest::NotARegularFileIsNeverWritten()
{
    QFETCH(QByteArray, fixture);
    WriteFixture(ini_.File, fixture);
    QCOMPARE(ini_.SaveSetting("Settings", "Sound", "True"), 0);
    struct stat info {};
    // stat follows the link, so the device fixture shows as a device; had the save replaced the
    // link with an ordinary file, the next check would fail. It also does not open the path, which
    // for a pipe without a writer would block.
    QVERIFY(::stat(QFile::encodeName(ini_.File).constData(), &info) == 0);
    QVERIFY(!S_ISREG(info.st_mode));
    // The wider filter is needed because QDir::Files alone lists neither folders nor pipes and
    // devices. Exactly one entry means that no scratch copy was left beside the fixture.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::AllDirs | QDir::NoDotAndDotDot),
             QStringList{"set.ini"});
}

void IniFileTest::SaveSettingFailureLeavesFile()
{
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, value);
    WriteFixture(ini_.File, ThreeSections);
    // The path changes only after the fixture is written, so the good file always exists at
    // set.ini, even in the row that aims at a missing folder.
    ini_.File = dir_.filePath(file);
    QCOMPARE(ini_.SaveSetting("Settings", key, value), 0);
    QCOMPARE(ReadBack(dir_.filePath("set.ini")), ThreeSections);
    // A failed save must not create the missing folder on the way.
    QVERIFY(!QFile::exists(dir_.filePath("nofolder")));
}

void IniFileTest::SavedValueReadsBack()
{
    const QString name = QStringLiteral("Ünïcode name with spaces");
    QVERIFY(ini_.SaveSetting("Settings", "PlayerName", name) != 0);
    // The second save rewrites a file that already holds the non-ASCII name, so the name has to
    // survive being read and written once more.
    QVERIFY(ini_.SaveSetting("Settings", "GameLevel", "2") != 0);
    QCOMPARE(ini_.GetSetting("Settings", "PlayerName", ""), name);
    QCOMPARE(ini_.GetSetting("Settings", "GameLevel", 1), "2");
}

void IniFileTest::GetSection_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("keys");  // element 0 is always the empty text

    // A section that is not found still yields the one empty element, with a count of 0.
    QTest::newRow("missing section") << ThreeSections << "Options" << QStringList{""};
    QTest::newRow("missing file") << QByteArray() << "Settings" << QStringList{""};
    QTest::newRow("two keys in file order")
        << QByteArray("[Settings]\nSound=True\nGameLevel=1\n[Other]\nx=1\n") << "Settings"
        << QStringList{"", "Sound", "GameLevel"};
    QTest::newRow("comments and blank lines skipped, CRLF")
        << QByteArray("[settings]\r\n; note\r\n\r\nSound = True\r\nAutoSave=False\r\n") << "SETTINGS"
        << QStringList{"", "Sound", "AutoSave"};
    QTest::newRow("one-character name listed")
        << QByteArray("[S]\nx=1\nyy=2\n") << "S" << QStringList{"", "x", "yy"};
}

void IniFileTest::GetSection()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QStringList, keys);
    WriteFixture(ini_.File, file);
    // The list starts with old content to show that GetSection replaces it and does not append to
    // it.
    QStringList keyArray{"left", "from", "before"};
    // The returned count leaves out the empty element 0: for "", "Sound", "GameLevel" it is 2.
    QCOMPARE(ini_.GetSection(section, keyArray), keys.size() - 1);
    QCOMPARE(keyArray, keys);
}

void IniFileTest::DeleteSection_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("after");
    // The deletion runs from the header up to the next header, so the blank line that closes
    // [Settings] goes with it.
    QTest::newRow("middle section, the others kept")
        << ThreeSections << "settings"
        << QByteArray("; written by hand\n[Display]\nWidth=530\n\n[Online]\nServer=example.org\n");
    // The blank line before [Online] belongs to [Settings] and therefore stays at the end of the
    // file.
    QTest::newRow("last section") << ThreeSections << "Online"
                                  << QByteArray("; written by hand\n[Display]\nWidth=530\n\n[Settings]\n"
                                                "Sound = False\nGameLevel=3\n\n");
    QTest::newRow("missing section leaves the file") << ThreeSections << "Options" << ThreeSections;
    QTest::newRow("missing file stays missing") << QByteArray() << "Settings" << QByteArray();
}

void IniFileTest::DeleteSection()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QByteArray, after);
    WriteFixture(ini_.File, before);
    ini_.DeleteSection(section);
    QCOMPARE(ReadBack(ini_.File), after);
    // Tells a missing file from an empty one, which ReadBack cannot do: deleting from a file that
    // does not exist must not create it.
    QCOMPARE(QFile::exists(ini_.File), !before.isNull());
    QCOMPARE(ini_.GetSetting(section, "Sound", false), "False");
}

// This main sets up a core application without a GUI, so the test runs with no display.
QTEST_GUILESS_MAIN(IniFileTest)
#include "tst_inifile.moc"
