/*
 * Checks how the text of a setting becomes a value: SettingToBoolean for the switches,
 * SettingToLevel for the game level. The _data slots supply the rows, and the slot of the same
 * name converts one row at a time.
 */
#include "mainwindow/settingstext.h"

#include <QTest>

class SettingsTextTest : public QObject {
    Q_OBJECT
private slots:
    void Boolean_data();
    void Boolean();
    void Level_data();
    void Level();
};

void SettingsTextTest::Boolean_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");
    QTest::newRow("True") << "True" << true;
    QTest::newRow("false lower") << "false" << false;
    QTest::newRow("TRUE upper") << "TRUE" << true;
    QTest::newRow("-1") << "-1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("2") << "2" << true;
    // Numbers other than 0 count as true, but the only word that does is True, in whatever letter
    // case.
    QTest::newRow("other word") << "yes" << false;
    QTest::newRow("empty") << "" << false;
}

void SettingsTextTest::Boolean()
{
    QFETCH(QString, text);
    QFETCH(bool, value);
    QCOMPARE(SettingToBoolean(text), value);
}

void SettingsTextTest::Level_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("4.4 to nearest") << "4.4" << 4;
    QTest::newRow("2.5 to even") << "2.5" << 2;
    QTest::newRow("3.5 to even") << "3.5" << 4;
    QTest::newRow("5.4") << "5.4" << 5;
    // Rounding comes before the range check: 5.4 becomes 5 and is kept, while 5.6 becomes 6 and
    // falls back to 1.
    QTest::newRow("5.6 is no level") << "5.6" << 1;
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("9") << "9" << 1;
    QTest::newRow("-3") << "-3" << 1;
    QTest::newRow("word") << "five" << 1;
    QTest::newRow("huge") << "1e300" << 1;
}

void SettingsTextTest::Level()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    QCOMPARE(int(SettingToLevel(text)), level);
}

QTEST_APPLESS_MAIN(SettingsTextTest)
#include "tst_settingstext.moc"
