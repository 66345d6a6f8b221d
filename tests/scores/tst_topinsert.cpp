/*
 * Tests how a new record enters one of six lists of eight. Each row gives a list, a score and a
 * time, with the slot number to be returned and the order of names that must result; the test
 * inserts into a copy and compares it with the untouched original. A higher score ranks first,
 * then fewer seconds, and an entry equal in both goes behind the one already there.
 */
#include "fixedclock.h"
#include "base/random.h"
#include "scores/topinsert.h"
#include "scores/topname.h"
#include "toplistfixture.h"

#include <QTest>

class TopInsertTest : public QObject {
    Q_OBJECT
private slots:
    void EntryTakesTheFirstSlotItOutranks_data();
    void EntryTakesTheFirstSlotItOutranks();
};

void TopInsertTest::EntryTakesTheFirstSlotItOutranks_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("order");
    const QString unchanged = "s1 s2 s3 s4 s5 s6 s7 s8";
    QTest::newRow("best score: slot 1") << 1 << 1000 << 500 << 1 << "new s1 s2 s3 s4 s5 s6 s7";
    QTest::newRow("slot 2: old slot 7 becomes slot 8") << 2 << 850 << 60 << 2 << "s1 new s2 s3 s4 s5 s6 s7";
    QTest::newRow("slot 3's score, fewer seconds") << 3 << 700 << 100 << 3 << "s1 s2 new s3 s4 s5 s6 s7";
    QTest::newRow("slot 3's score and seconds: behind it") << 3 << 700 << 120 << 4 << "s1 s2 s3 new s4 s5 s6 s7";
    QTest::newRow("slot 3's score, more seconds") << 3 << 700 << 121 << 4 << "s1 s2 s3 new s4 s5 s6 s7";
    QTest::newRow("outranks only slot 8") << 4 << 250 << 9999 << 8 << "s1 s2 s3 s4 s5 s6 s7 new";
    QTest::newRow("slot 8's score, fewer seconds") << 5 << 200 << 59 << 8 << "s1 s2 s3 s4 s5 s6 s7 new";
    // Slot 0 means that the entry was not stored: a full tie with slot 8 would place it behind the
    // last slot.
    QTest::newRow("slot 8's score and seconds") << 5 << 200 << 60 << 0 << unchanged;
    QTest::newRow("below slot 8") << 5 << 199 << 1 << 0 << unchanged;
    QTest::newRow("list 6 is a list too") << 6 << 450 << 60 << 6 << "s1 s2 s3 s4 s5 new s6 s7";
    // The empty order makes the test skip the comparison of names, as there is no such list to
    // read.
    QTest::newRow("no list 7") << 7 << 1000 << 1 << 0 << QString();
    QTest::newRow("no list 0") << 0 << 1000 << 1 << 0 << QString();
}

void TopInsertTest::EntryTakesTheFirstSlotItOutranks()
{
    QFETCH(int, list);
    QFETCH(int, score);
    QFETCH(int, seconds);
    QFETCH(int, slot);
    QFETCH(QString, order);
    FixedClock clock(OleDateFromCivil(2026, 12, 21, 20, 0, 0));
    Random random(clock);
    const TopList before = ListsOfEight(random, clock);
    TopList after = before;
    const TopRecord entry = MakeTopRecord("new", static_cast<std::int16_t>(score), seconds, random, clock);
    QCOMPARE(InsertTopRecord(after, list, entry), slot);
    if (!order.isEmpty()) QCOMPARE(SlotOrder(after, list), order);
    // Every record outside the list is the same.
    for (int other = 1; other <= TopListCount; ++other)
        if (other != list)
            for (int s = 1; s <= TopSlotCount; ++s) {
                const auto i = static_cast<std::size_t>(TopRecordIndex(other, s));
                QVERIFY(after[i] == before[i]);
            }
    // The loop above passes over the list that was asked for, so a refused entry needs this
    // comparison to prove that this list is unchanged too.
    if (slot == 0) QVERIFY(after == before);
}

QTEST_MAIN(TopInsertTest)
#include "tst_topinsert.moc"
