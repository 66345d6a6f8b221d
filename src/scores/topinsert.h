#pragma once

#include "scores/topfile.h"

// Inserts entry into list (1..6) by rank: it takes the first slot, from slot 1 down, whose entry it
// outranks (a lower score, or the same score with more seconds); that entry and every one below it
// move down one slot and the old slot 8 leaves the list. An entry with the same score and the same
// or fewer seconds stays in front of the new one. Returns the slot taken (1..8), or 0 when the entry
// outranks none of the eight or list is out of range; the records are then unchanged.
int InsertTopRecord(TopList& records, int list, const TopRecord& entry);
