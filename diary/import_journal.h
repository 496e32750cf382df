// The journal of an import: what it will write, kept in the home until every
// entry is in place, so that an import cut short is finished at the next start.
#pragma once

namespace import_journal {
inline constexpr char kFile[] = "IMPORT.KVA";
}  // namespace import_journal
