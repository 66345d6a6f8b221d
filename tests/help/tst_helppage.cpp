// The help page for players as the build lays it beside the program: a plain page with one
// stylesheet, whose worked scores are the ones the game gives.

#include "game/rules.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The help page and its stylesheet as the build lays them beside the program.
QString BuiltHelpFile(const QString& name) { return qEnvironmentVariable("VANTORIX_RUNTIME_DIR") + "/help/" + name; }

QString ReadBuiltHelpPage()
{
    QFile page(BuiltHelpFile("index.html"));
    return page.open(QIODevice::ReadOnly) ? QString::fromUtf8(page.readAll()) : QString();
}

QStringList Captures(const QString& text, const QString& pattern)
{
    QStringList found;
    for (const QRegularExpressionMatch& m : QRegularExpression(pattern).globalMatch(text)) found << m.captured(1);
    return found;
}

}  // namespace

class HelpPageTest : public QObject {
    Q_OBJECT
private slots:
    void HelpPageIsPlainWithOneStylesheet();
    void HelpPageScoresAsTheGameDoes_data();
    void HelpPageScoresAsTheGameDoes();
};

void HelpPageTest::HelpPageIsPlainWithOneStylesheet()
{
    const QString page = ReadBuiltHelpPage();
    QVERIFY2(!page.isEmpty(), qPrintable(BuiltHelpFile("index.html")));
    QVERIFY(!page.contains("<script", Qt::CaseInsensitive));
    QVERIFY(!page.contains(QRegularExpression("\\son[a-z]+\\s*=", QRegularExpression::CaseInsensitiveOption)));
    // The one file it loads lies beside it.
    QCOMPARE(Captures(page, "(?:src|href)=\"([^\"#][^\"]*)\""), QStringList{"help.css"});
    QVERIFY(QFile::exists(BuiltHelpFile("help.css")));
    // Every entry of the contents leads to a section.
    const QStringList targets = Captures(page, "href=\"#([^\"]+)\"");
    const QStringList ids = Captures(page, "id=\"([^\"]+)\"");
    QVERIFY(targets.size() >= 10);
    for (const QString& target : targets) QVERIFY2(ids.contains(target), qPrintable(target));
}

void HelpPageTest::HelpPageScoresAsTheGameDoes_data()
{
    // The rows completed at once, and the text of the page that gives their score last.
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("text");
    QTest::newRow("one row") << QList<int>{5} << "a row of 5: 10";
    QTest::newRow("two rows") << QList<int>{5, 5} << "5 and 5: 45";
    QTest::newRow("two unequal rows") << QList<int>{5, 6} << "5 and 6: 51";
    QTest::newRow("three rows") << QList<int>{5, 5, 5} << "three rows of 5: 120";
    QTest::newRow("four rows") << QList<int>{5, 5, 5, 5} << "four rows of 5: 360";
}

void HelpPageTest::HelpPageScoresAsTheGameDoes()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, text);
    const QString page = ReadBuiltHelpPage();
    QVERIFY2(page.contains(text), qPrintable(text));

    // The points table: one entry for each length from 5 to 9.
    QStringList points;
    for (std::size_t length = 5; length <= 9; ++length) points << QString::number(DefaultLinePoints[length]);
    QVERIFY(page.contains("<tr><th>points</th><td>" + points.join("</td><td>") + "</td></tr>"));

    GameState game;
    game.LinePoints = DefaultLinePoints;
    for (int d = 0; d < rows.size(); ++d)
        game.LineCells[static_cast<std::size_t>(d + 1)][RunLengthSlot] = static_cast<CellCode>(rows[d]);
    ScoreLines(game);
    QCOMPARE(QString::number(game.Score), text.section(' ', -1));
}

QTEST_GUILESS_MAIN(HelpPageTest)
#include "tst_helppage.moc"
