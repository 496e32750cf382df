#include "app/sealed_home.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/dialog.h"
#include "config/password.h"
#include "config/records.h"
#include "diary/backup.h"
#include "diary/delete_entry.h"
#include "diary/import_journal.h"
#include "diary/sealing.h"
#include "diary/search.h"
#include "platform/crypto.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/vault.h"

namespace app {
namespace {
// An entry file that is sealed: the first or the last of the diary.
bool sealed_entries() {
    EntryRef first, last;
    if (!first_and_last_entry(first, last)) return false;
    for (const EntryRef* r : {&first, &last}) {
        std::string head;
        if (dos::read_path(r->path, head, crypto::kSealOverhead) && crypto::is_sealed(head)) return true;
    }
    return false;
}

// The key file back from the newest backup holding a whole one; false when none
// does or the user says no.
bool offer_key_file(bool missing) {
    std::string bytes, archive;
    auto whole = [](const std::string& b) {
        crypto::KeyFile k;
        return crypto::parse_key_file(b, k);
    };
    const char* what = missing ? J("  열쇠 파일(diary.key)이 없어요.") : J("  열쇠 파일(diary.key)이 망가졌어요.");
    if (!backup::newest_with("", crypto::kKeyFile, whole, bytes, archive)) return false;
    char ask[64];
    std::snprintf(ask, sizeof ask, JF("  %.10s 백업의 것으로 되살릴까요? (Y/N)", archive.c_str() + 10));
    if (!ask_box(what, ask, J("  (잠근 일기는 열쇠 파일로만 열려요)"), true)) return false;
    return dos::write_file_atomic(crypto::kKeyFile, bytes.data(), bytes.size()) == 0;
}

void finish_change() {
    if (!crypto::holding() || crypto::held_state() == crypto::State::On) return;
    const bool sealing_on = crypto::held_state() == crypto::State::Sealing;
    ask_box(sealing_on ? J("  일기를 잠그다 말았어요. 마저 잠글게요.") : J("  잠금을 풀다 말았어요. 마저 풀게요."),
            J("  (파일이 많으면 조금 걸려요)"), J("  아무 키나 누르세요."), false);
    sealing::Result r = sealing::resume();
    if (!r.done)
        ask_box(J("  다 마치지 못한 파일이 있어요."), J("  다음에 시작할 때 다시 해 볼게요."), J("  아무 키나 누르세요."),
                false);
}

// A typed password in guarded memory; the typed buffer is wiped.
crypto::Secret taken(char* typed, size_t size) {
    crypto::Secret s(typed, std::strlen(typed));
    crypto::wipe(typed, size);
    return s;
}

void turn_on() {
    char typed[crypto::kMaxPassword + 1], again[crypto::kMaxPassword + 1];
    crypto::Secret password;
    char stored[sizeof user_data.password];
    field_copy(stored, sizeof stored, user_data.password, sizeof user_data.password);
    if (stored[0]) {
        password_box(J("  일기를 암호로 잠가요."), J("  지금 암호를 쳐 주세요."), J("  암호 -> "), typed, 8);
        const bool right = std::strcmp(typed, stored) == 0;
        crypto::wipe(stored, sizeof stored);
        password = taken(typed, sizeof typed);
        if (!right) {
            ask_box(J("  암호가 틀렸어요."), J("  일기는 그대로예요."), J("  아무 키나 누르세요."), false);
            return;
        }
    } else {
        password_box(J("  일기를 암호로 잠가요. 새 암호를"), J("  정해 주세요. (64자까지)"), J("  새 암호 -> "), typed,
                     int(crypto::kMaxPassword));
        password_box(J("  일기를 암호로 잠가요. 새 암호를"), J("  정해 주세요. (64자까지)"), J("  한번 더 -> "), again,
                     int(crypto::kMaxPassword));
        const bool same = std::strcmp(typed, again) == 0;
        crypto::wipe(again, sizeof again);
        password = taken(typed, sizeof typed);
        if (!same || password.empty()) {
            ask_box(same ? J("  빈 암호로는 잠글 수 없어요.") : J("  두 번 친 암호가 달라요."), J("  일기는 그대로예요."),
                    J("  아무 키나 누르세요."), false);
            return;
        }
    }
    if (!ask_box(J("  잠그면 암호 없이는 아무도 못 읽어요."), J("  복구 열쇠를 보여 드리면 꼭 적어 두세요."),
                 J("  일기를 잠글까요? (Y/N)"), true))
        return;
    sealing::Result r = sealing::turn_on(password, [](const crypto::Secret& recovery) {
        std::string line = "  " + std::string(recovery.view());
        for (;;)
            if (ask_box(J("  복구 열쇠예요. 한 번만 보여요. 적어 두세요:"), line.c_str(),
                        J("  적어 두셨으면 Y 를 누르세요."), true))
                break;
        crypto::wipe(line.data(), line.size());
    });
    char done[96];
    if (r.done) {
        std::snprintf(done, sizeof done, JF("  일기를 잠갔어요. (파일 %zu개, 백업 %zu개)", r.files, r.archives));
        ask_box(done, J("  이제 시작할 때마다 암호를 물어요."), J("  아무 키나 누르세요."), false);
    } else if (!r.error.empty() && !crypto::holding()) {
        ask_box(J("  일기를 잠그지 못했어요."), J("  (디스크나 메모리를 보세요)"), J("  아무 키나 누르세요."), false);
    } else {
        std::snprintf(done, sizeof done, JF("  못 잠근 파일이 %zu개 있어요.", r.damaged.size() + r.failed.size()));
        ask_box(done, J("  다음에 시작할 때 마저 잠가요."), J("  아무 키나 누르세요."), false);
    }
}

void turn_off() {
    char typed[crypto::kMaxPassword + 1], again[9];
    password_box(J("  일기의 잠금을 풀어요."), J("  암호를 쳐 주세요."), J("  암호 -> "), typed, int(crypto::kMaxPassword));
    crypto::Secret password = taken(typed, sizeof typed);
    if (!vault::check(password)) {
        ask_box(J("  암호가 틀렸어요."), J("  일기는 그대로예요."), J("  아무 키나 누르세요."), false);
        return;
    }
    std::string kept(password.view());
    if (password.size() > 8) {
        char first[9];
        password_box(J("  잠금을 풀면 암호는 8자까지예요."), J("  새 암호를 정해 주세요."), J("  새 암호 -> "), first, 8);
        password_box(J("  잠금을 풀면 암호는 8자까지예요."), J("  새 암호를 정해 주세요."), J("  한번 더 -> "), again, 8);
        const bool same = std::strcmp(first, again) == 0;
        kept = first;
        crypto::wipe(first, sizeof first);
        crypto::wipe(again, sizeof again);
        if (!same) {
            crypto::wipe(kept.data(), kept.size());
            ask_box(J("  두 번 친 암호가 달라요."), J("  일기는 그대로예요."), J("  아무 키나 누르세요."), false);
            return;
        }
    }
    if (!ask_box(J("  잠금을 풀면 일기 파일을 누구나 읽을 수"), J("  있어요. (백업도 풀어요)"), J("  잠금을 풀까요? (Y/N)"),
                 true)) {
        crypto::wipe(kept.data(), kept.size());
        return;
    }
    sealing::Result r = sealing::turn_off(kept);
    crypto::wipe(kept.data(), kept.size());
    char done[96];
    if (r.done) {
        std::snprintf(done, sizeof done, JF("  잠금을 풀었어요. (파일 %zu개, 백업 %zu개)", r.files, r.archives));
        ask_box(done, J("  암호는 사용자 파일에 다시 두었어요."), J("  아무 키나 누르세요."), false);
    } else {
        std::snprintf(done, sizeof done, JF("  열지 못한 파일이 %zu개 있어요.", r.damaged.size() + r.failed.size()));
        ask_box(done, J("  그 파일들 때문에 잠금은 그대로 둘게요."), J("  아무 키나 누르세요."), false);
    }
}
}  // namespace

bool sealed_home() { return vault::encrypted() || sealed_entries(); }

void unlock_at_start() {
    for (;;) {
        const vault::Found f = vault::find();
        if (f == vault::Found::Whole) break;
        if (offer_key_file(f == vault::Found::None)) continue;
        ask_box(J("  열쇠 파일이 없어 잠근 일기를 열 수 없어요."), J("  backups 의 diary.key 를 넣어 보세요."),
                J("  아무 키나 누르세요."), false);
        std::fputs("diary.key is missing or damaged; the encrypted diary was not opened.\n", stderr);
        dos::exit_program(1);
    }
    Input_Password(1);
}

void finish_at_start() {
    // what waited for the key: an unfinished delete or import, an unfinished change
    finish_interrupted_delete();
    import_journal::finish();
    finish_change();
}

void lock_item(int px, int py) {
    if (vault::encrypted()) turn_off();
    else turn_on();
}
}  // namespace app
