/*
 * Ranks one entry into its list by scanning the slots from the best down, then shifts the tail to
 * make room.
 */
#include "scores/topinsert.h"

int InsertTopRecord(TopList& records, int list, const TopRecord& entry)
{
    if (list < 1 || list > TopListCount) return 0;
    const std::int16_t score = DecodeTopScore(entry);
    for (int slot = 1; slot <= TopSlotCount; ++slot) {
        const TopRecord& held = records[static_cast<std::size_t>(TopRecordIndex(list, slot))];
        const std::int16_t heldScore = DecodeTopScore(held);
        if (heldScore < score || (heldScore == score && held.PlaySeconds > entry.PlaySeconds)) {
            // Copying runs from the bottom up so that no entry is overwritten before it has moved:
            // for slot 6, 7 goes to 8, then 6 to 7.
            for (int below = TopSlotCount; below > slot; --below)
                records[static_cast<std::size_t>(TopRecordIndex(list, below))] =
                    records[static_cast<std::size_t>(TopRecordIndex(list, below - 1))];
            records[static_cast<std::size_t>(TopRecordIndex(list, slot))] = entry;
            return slot;
        }
    }
    return 0;
}
