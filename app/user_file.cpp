#include "app/user_file.h"

#include "app/dialog.h"

#include <cstdio>
#include <string>

#include "config/records.h"
#include "diary/backup.h"
#include "diary/search.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "ui/boxes.h"

namespace app {
namespace {
// Entries in the diary directory of the settings, or, when the settings are
// damaged, in the default one.
bool holds_entries() {
    if (!list_entries().empty()) return true;
    if (!Settings_damaged()) return false;
    EntryRef ref;
    for (const std::string& n : dos::file_names(dos::resolve("DATA")))
        if (entry_ref_of(n.c_str(), ref)) return true;
    return false;
}

bool restore(const char* name, const std::string& bytes) {
    return dos::write_file_atomic(name, bytes.data(), bytes.size()) == 0;
}
}  // namespace

void check_user_file() {
    const UserFile state = User_file_state();
    if (state == UserFile::Whole) return;
    if (!holds_entries()) {
        // Nothing written yet: the delivered user file starts first use.
        if (state != UserFile::Missing) dos::remove_file("yatop.kor");
        return;
    }
    const char* what = state == UserFile::Missing ? J("  사용자 파일(yatop.kor)이 없어요.")
                                                  : J("  사용자 파일(yatop.kor)이 망가졌어요.");
    std::string user, archive;
    auto user_whole = [](const std::string& b) { return User_record_whole(b.data(), b.size()); };
    if (backup::newest_with("", "yatop.kor", user_whole, user, archive)) {
        // "marubyeol-YYYY-MM-DD.tar.gz"
        char ask[64];
        std::snprintf(ask, sizeof ask, JF("  %.10s 백업의 것으로 되살릴까요? (Y/N)", archive.c_str() + 10));
        if (ask_box(what, ask, J("  (일기는 그대로 있어요)"), true)) {
            std::string settings, same;
            auto settings_whole = [](const std::string& b) { return Settings_record_whole(b.data(), b.size()); };
            if (Settings_damaged() && backup::newest_with("", "dalmuri.cfg", settings_whole, settings, same) &&
                restore("dalmuri.cfg", settings)) {
                Default_config();
                Load_DALMURI_CFG();
            }
            if (restore("yatop.kor", user)) return;
            ask_box(J("  사용자 파일을 되살리지 못했어요."), J("  (디스크를 보세요)"), J("  아무 키나 누르세요."), false);
            std::fputs("yatop.kor could not be restored from the backup; the diary was not opened.\n", stderr);
            dos::exit_program(1);
        }
    }
    if (ask_box(what, J("  처음 쓰기를 하면 새 암호를 정해요."), J("  일기는 그대로예요. 처음 쓰기를 할까요? (Y/N)"), true)) {
        if (state != UserFile::Missing) dos::remove_file("yatop.kor");
        return;
    }
    ask_box(J("  사용자 파일이 없어 일기를 열지 않아요."), J("  backups 의 yatop.kor 를 넣어 보세요."), J("  아무 키나 누르세요."),
        false);
    std::fputs("yatop.kor is missing or damaged; the diary was not opened.\n", stderr);
    dos::exit_program(1);
}
}  // namespace app
