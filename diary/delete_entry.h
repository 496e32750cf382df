// Deleting an entry of a day and moving the later entries down, safe against a
// kill or a power cut at any moment.
#pragma once

#include <string>

inline constexpr int kDeleted = 0;
inline constexpr int kNotDeleted = -1;         // nothing was changed
inline constexpr int kRenumberUnfinished = -2;  // the entry is gone; a later entry could not
                                                // move down yet, the next start goes on
// The note of an unfinished delete, in the diary home.
inline constexpr char kDeleteNote[] = ".marubyeol.delete";
// What the entry being deleted is renamed to while the later entries move.
inline constexpr char kDeletedName[] = ".marubyeol.deleted";

// Deletes entry `index` (1..9) of the day whose entry 1 is numbered `first`, then
// moves each later entry of the day down by one index, from index + 1 up to 9 over
// any gap (entries 1, 2 and 4, delete 1: 1 and 3 remain). A note in the home lets
// the next start finish what a kill left: the day is either as it was or as it is
// after the delete. `steps` takes only that many steps (tests stand for a kill
// with it); negative takes all. Returns kDeleted, kNotDeleted or kRenumberUnfinished.
int delete_entry(long first, int index, int steps = -1);
// Finishes a delete that was interrupted (called at start). True when no
// unfinished delete is left.
bool finish_interrupted_delete();
