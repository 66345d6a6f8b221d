/*
 * Checks a PropertyBag that keeps values under names whose case does not matter. The typed Write
 * calls store a value only when it differs from the default given with it, and the Read calls take
 * a default again and return it when the name is absent or the stored type does not fit. Set
 * stores a raw value with no default to compare.
 */
#include "platform/ui/propertybag.h"

#include <QTest>

class PropertyBagTest : public QObject {
    Q_OBJECT

private slots:
    void ReadMatchesKeysWithoutCase();
    void ReadGivesDefaultWhenAbsentOrOfAnotherType();
    void WriteSkipsDefaultsAndUnsetObjects();
    void ColoursKeepTheirHighBit();
};

void PropertyBagTest::ReadMatchesKeysWithoutCase()
{
    PropertyBag bag;
    bag.Set("appearance", std::int64_t{2});
    QCOMPARE(bag.ReadInt("Appearance", 1), 2);
    QCOMPARE(bag.ReadInt("APPEARANCE", 1), 2);
    bag.WriteText("Caption", "1", "ButtonEx1");
    // Names come back in lower case and in the order they were stored, as skinup before font shows
    // further down.
    QCOMPARE(bag.Keys(), (QStringList{"appearance", "caption"}));
    QCOMPARE(bag.ReadText("caption", "x"), QString("1"));
}

void PropertyBagTest::ReadGivesDefaultWhenAbsentOrOfAnotherType()
{
    PropertyBag bag;
    bag.Set("caption", std::int64_t{5});
    bag.Set("value", std::int64_t{1} << 40);  // does not fit 32 bits
    QCOMPARE(bag.ReadText("Caption", "ButtonEx1"), QString("ButtonEx1"));
    // 2 to the power 40 needs the stored 64 bits; ReadInt gives the default instead of cutting it
    // down to 0.
    QCOMPARE(bag.ReadInt("Value", 1), 1);
    QCOMPARE(bag.ReadBool("Enabled", true), true);
    QVERIFY(!bag.ReadPicture("SkinUp", nullptr));
    const FontRef host = Font::Make("Arial", 9, false);
    QCOMPARE(bag.ReadFont("Font", host), host);
}

void PropertyBagTest::WriteSkipsDefaultsAndUnsetObjects()
{
    PropertyBag bag;
    bag.WriteInt("Appearance", 1, 1);
    bag.WriteBool("Enabled", true, true);
    bag.WriteText("ToolTipText", "", "");
    bag.WritePicture("Picture", nullptr);
    bag.WriteFont("Font", nullptr);
    QVERIFY(bag.IsEmpty());

    // A set picture is stored even when it is empty, and the object is shared, not copied.
    const PictureRef empty = Picture::Empty();
    const FontRef font = Font::Make("Arial", 9.75, true);
    bag.WritePicture("SkinUp", empty);
    bag.WriteFont("Font", font);
    QCOMPARE(bag.Keys(), (QStringList{"skinup", "font"}));
    QCOMPARE(bag.ReadPicture("skinup", nullptr), empty);
    QCOMPARE(bag.ReadFont("font", nullptr), font);
}

void PropertyBagTest::ColoursKeepTheirHighBit()
{
    PropertyBag bag;
    bag.WriteColor("ForeColor", 0x80000011u, 0x80000012u);
    bag.Set("TransparentColor", std::int64_t{-1});
    QCOMPARE(bag.ReadColor("forecolor", 0), 0x80000011u);
    // ReadColor takes the low 32 bits, so a stored -1 is a colour and not a reason for the
    // default.
    QCOMPARE(bag.ReadColor("transparentcolor", 0xFF0000u), 0xFFFFFFFFu);
}

QTEST_GUILESS_MAIN(PropertyBagTest)
#include "tst_propertybag.moc"
