#include "diary/sealing.h"

#include <cstring>

#include "config/records.h"
#include "diary/backup.h"
#include "diary/delete_entry.h"
#include "diary/search.h"
#include "platform/dos.h"
#include "platform/owned.h"
#include "platform/vault.h"

namespace sealing {
namespace {
State g_sealing;

constexpr size_t kPasswordAt = 17;  // the password field of yatop.kor
constexpr size_t kPasswordSize = 9;

// Rewrites one file in the direction of the held state, when it is not so yet.
void convert(const std::string& path, bool seal, Result& r) {
    std::string raw, plain;
    if (!dos::read_path(path, raw)) {
        if (dos::is_regular_file(path)) r.failed.push_back(path);
        return;
    }
    if (crypto::is_sealed(raw) == seal) return;
    if (owned::decode(path, raw, plain) != owned::Read::Ok) {
        r.damaged.push_back(path);
        return;
    }
    if (owned::write_path(path, plain) != 0) {
        r.failed.push_back(path);
        return;
    }
    ++r.files;
    if (g_sealing.step) g_sealing.step(path);
}

// The user file's password field set to `password` (empty: no password).
bool set_user_password(const std::string& password) {
    std::vector<uint8_t> bytes;
    if (!dos::exists("yatop.kor") || !dos::read_file("yatop.kor", bytes, 64)) return true;  // none to change
    if (bytes.size() != kPasswordAt + kPasswordSize) return true;
    char field[kPasswordSize] = {};
    std::memcpy(field, password.data(), std::min(password.size(), kPasswordSize - 1));
    if (std::memcmp(bytes.data() + kPasswordAt, field, kPasswordSize) == 0) return true;
    std::memcpy(bytes.data() + kPasswordAt, field, kPasswordSize);
    crypto::wipe(field, sizeof field);
    const bool ok = dos::write_file_atomic("yatop.kor", bytes.data(), bytes.size()) == 0;
    std::memcpy(user_data.password, bytes.data() + kPasswordAt, sizeof user_data.password);
    crypto::wipe(bytes.data(), bytes.size());
    return ok;
}

std::string last_part(const std::string& p) {
    size_t s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

// The backups: members of the diary sealed or opened, the user file's password
// field as in the home, the key file in (sealing) or out (opening).
void convert_archives(bool seal, const std::string& user_password, Result& r) {
    EntryRef ref;
    auto change = [&](const std::string& member, std::string& bytes) {
        const std::string name = last_part(member);
        if (dos_match("diary.key", name.c_str())) return seal ? backup::Change::Kept : backup::Change::Drop;
        if (dos_match("yatop.kor", name.c_str())) {
            if (bytes.size() != kPasswordAt + kPasswordSize) return backup::Change::Kept;
            std::string field(kPasswordSize, '\0');
            std::memcpy(field.data(), user_password.data(), std::min(user_password.size(), kPasswordSize - 1));
            if (bytes.compare(kPasswordAt, kPasswordSize, field) == 0) return backup::Change::Kept;
            bytes.replace(kPasswordAt, kPasswordSize, field);
            return backup::Change::Changed;
        }
        if (!entry_ref_of(name.c_str(), ref) && !owned::home_file(name)) return backup::Change::Kept;
        if (crypto::is_sealed(bytes) == seal) return backup::Change::Kept;
        std::string plain;
        if (owned::decode(member, bytes, plain) != owned::Read::Ok) return backup::Change::Fail;
        bytes = seal ? owned::image(member, plain) : plain;
        return backup::Change::Changed;
    };
    std::vector<backup::AddedMember> added;
    if (seal) {
        std::string key;
        dos::Status st;
        if (dos::read_path(dos::resolve("diary.key"), key) && dos::status("diary.key", st))
            added.push_back({"diary.key", key, st.mtime});
    }
    r.archives += size_t(backup::rewrite_archives("", change, added, r.failed));
}

// Every file, then the backups, in the direction of the held state.
void convert_all(Result& r, const std::string& user_password) {
    const bool seal = owned::sealing();
    backup::wait();  // a backup being written beside is written first
    for (const std::string& p : owned_files()) convert(p, seal, r);
    convert_archives(seal, user_password, r);
}

Result finish(Result r) {
    if (r.damaged.empty() && r.failed.empty() && r.error.empty()) r.done = true;
    return r;
}
}  // namespace

std::vector<std::string> owned_files() {
    std::vector<std::string> out;
    for (const EntryRef& e : list_entries()) out.push_back(e.path);
    std::vector<std::string> names;
    if (dos::list_dir(".", names))
        for (const std::string& n : names)
            if (owned::home_file(n)) out.push_back(n);
    return out;
}

void set_step_hook(void (*hook)(const std::string&)) { g_sealing.step = hook; }
void reset() { g_sealing = State{}; }

Result turn_on(const crypto::Secret& password, const std::function<void(const crypto::Secret&)>& show) {
    Result r;
    if (password.empty()) {
        r.error = "an empty password seals nothing";
        return r;
    }
    if (vault::encrypted()) {
        r.error = "the diary is encrypted already";
        return r;
    }
    // An unfinished delete is finished while its record is plain.
    if (!finish_interrupted_delete()) {
        r.error = "an unfinished delete could not be finished";
        return r;
    }
    crypto::KeyFile k;
    crypto::Secret key, recovery;
    if (!crypto::create(password, vault::limits(), k, key, recovery)) {
        r.error = "the key could not be made (not enough memory?)";
        return r;
    }
    k.state = crypto::State::Sealing;
    if (vault::save(k) != 0) {
        r.error = "cannot write the key file diary.key";
        return r;
    }
    crypto::hold(std::move(key), crypto::State::Sealing);
    if (show) show(recovery);
    return resume();
}

Result resume() {
    Result r;
    if (!crypto::holding()) {
        r.error = "the diary's key is not held";
        return r;
    }
    const crypto::State state = crypto::held_state();
    if (state == crypto::State::On) {
        r.done = true;
        return r;
    }
    if (state == crypto::State::Sealing) {
        if (!set_user_password("")) r.failed.push_back("yatop.kor");
        convert_all(r, "");
        if (!r.damaged.empty() || !r.failed.empty()) return r;
        if (vault::set_state(crypto::State::On) != 0) r.failed.push_back(crypto::kKeyFile);
        return finish(r);
    }
    // Turning off: what the user file holds goes into the backups' copies too.
    char field[sizeof user_data.password + 1] = {};
    std::vector<uint8_t> bytes;
    if (dos::read_file("yatop.kor", bytes, 64) && bytes.size() == kPasswordAt + kPasswordSize)
        std::memcpy(field, bytes.data() + kPasswordAt, kPasswordSize - 1);
    convert_all(r, field);
    crypto::wipe(field, sizeof field);
    if (!r.damaged.empty() || !r.failed.empty()) return r;
    if (vault::remove() != 0) {
        r.failed.push_back(crypto::kKeyFile);
        return r;
    }
    crypto::forget();
    return finish(r);
}

Result turn_off(const std::string& short_password) {
    Result r;
    if (!crypto::holding() || !vault::encrypted()) {
        r.error = "the diary is not encrypted";
        return r;
    }
    if (short_password.size() > kPasswordSize - 1) {
        r.error = "the password for the plain diary is longer than 8 bytes";
        return r;
    }
    if (!finish_interrupted_delete()) {
        r.error = "an unfinished delete could not be finished";
        return r;
    }
    if (vault::set_state(crypto::State::Unsealing) != 0) {
        r.error = "cannot write the key file diary.key";
        return r;
    }
    if (!set_user_password(short_password)) {
        r.failed.push_back("yatop.kor");
        return r;
    }
    return resume();
}

}  // namespace sealing
