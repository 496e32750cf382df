#include "diary/own_files.h"

#include <cstring>
#include <strings.h>

#include "config/records.h"
#include "diary/backup.h"
#include "diary/delete_entry.h"
#include "diary/import_journal.h"
#include "diary/home_files.h"
#include "diary/search.h"
#include "platform/crypto.h"
#include "platform/dos.h"

namespace {
// The files of the home by name. A feature that keeps a file of its own in the
// home adds its name here.
const char* const kOwnNames[] = {
    "dalmuri.cfg",
    "yatop.kor",
    "SWAPFILE.KVA",
    kRecoveryFile,
    kRecoveryEditFile,
    kAnniversaryFile,
    kCleanEndFile,
    crypto::kKeyFile,
    import_journal::kFile,
    kDeleteNote,
    kDeletedName,
    kTemplateFile,
    kWeekdayTemplateFiles[0],
    kWeekdayTemplateFiles[1],
    kWeekdayTemplateFiles[2],
    kWeekdayTemplateFiles[3],
    kWeekdayTemplateFiles[4],
    kWeekdayTemplateFiles[5],
    kWeekdayTemplateFiles[6],
};
std::string base_of(const std::string& p) {
    size_t s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}
}  // namespace

bool is_own_file(const char* name) {
    const std::string path = dos::resolve(name);
    const std::string dir = dos::real_dir(dos::dir_of(path));
    const std::string base = base_of(path);
    if (dir.empty() || base.empty()) return false;
    const std::string home = dos::real_dir(".");
    const std::string entries = dos::real_dir(dos::resolve(Return_data_directory()));
    if (dir == home) {
        if (dos::is_temp_name(base.c_str())) return true;
        for (const char* own : kOwnNames)
            if (strcasecmp(base.c_str(), own) == 0) return true;
        // a diary kept in the home itself: its entry files
        EntryRef ref;
        if ((entries.empty() || entries == home) && entry_ref_of(base.c_str(), ref)) return true;
    }
    // Every file in the diary directory and in the backups folder, and below them.
    for (const std::string& folder : {entries, dos::real_dir(dos::resolve(backup::kDir))}) {
        if (folder.empty() || folder == home) continue;
        if (dir == folder || dir.compare(0, folder.size() + 1, folder + "/") == 0) return true;
    }
    return false;
}
