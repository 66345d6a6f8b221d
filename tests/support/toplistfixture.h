#pragma once

// High-score lists for tests: every list p holds "Lps1".."Lps8" with 900, 800, 700, 700, ... points
// so that ranks, equal scores and seconds can be told apart.

#include "base/random.h"
#include "scores/topfile.h"
#include "scores/topname.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>

// Slots 1..8 of every list: (score, seconds). Slot 3 has more seconds than the others.
inline constexpr std::pair<std::int16_t, std::int32_t> FixtureSlots[8] = {
    {900, 60}, {800, 60}, {700, 120}, {600, 60}, {500, 60}, {400, 60}, {300, 60}, {200, 60}};

inline TopList ListsOfEight(Random& random, const Clock& clock)
{
    TopList records;
    for (int list = 1; list <= TopListCount; ++list)
        for (int slot = 1; slot <= TopSlotCount; ++slot) {
            const auto [score, seconds] = FixtureSlots[slot - 1];
            const QByteArray name = QByteArray("L") + QByteArray::number(list) + 's' + QByteArray::number(slot);
            records[static_cast<std::size_t>(TopRecordIndex(list, slot))] =
                MakeTopRecord(name.toStdString(), score, seconds, random, clock);
        }
    return records;
}

// The eight slots of a list by name: "s1".."s8" for the fixture's entries, "new" for any other.
inline QString SlotOrder(const TopList& records, int list)
{
    QStringList names;
    for (int slot = 1; slot <= TopSlotCount; ++slot) {
        const QString name =
            QString::fromStdString(DecodeTopName(records[static_cast<std::size_t>(TopRecordIndex(list, slot))])).trimmed();
        names << (name.startsWith('L') && name.contains('s') ? name.mid(name.indexOf('s')) : QStringLiteral("new"));
    }
    return names.join(' ');
}
