#include "platform/vault.h"

#include "platform/dos.h"

namespace vault {
namespace {
crypto::Limits g_limits = crypto::default_limits();

bool read_key_file(std::string& bytes) {
    return dos::read_path(dos::resolve(crypto::kKeyFile), bytes, crypto::kKeyFileSize + 1);
}
}  // namespace

Found find(crypto::KeyFile* out) {
    if (!dos::exists(crypto::kKeyFile)) return Found::None;
    std::string bytes;
    crypto::KeyFile k;
    if (!read_key_file(bytes) || !crypto::parse_key_file(bytes, k)) return Found::Damaged;
    if (out) *out = k;
    return Found::Whole;
}

bool encrypted() { return find() != Found::None; }

int save(const crypto::KeyFile& k) {
    std::string image = crypto::key_file_image(k);
    return dos::write_file_atomic(crypto::kKeyFile, image.data(), image.size());
}

int remove() {
    if (dos::remove_file(crypto::kKeyFile) != 0) return -1;
    dos::sync_dir(".");
    return 0;
}

namespace {
// The home's key file read into k: Ok, or why there is none to open.
Unlock key_file_for_unlock(crypto::KeyFile& k) {
    switch (find(&k)) {
    case Found::None: return Unlock::Missing;
    case Found::Damaged: return Unlock::Damaged;
    case Found::Whole: break;
    }
    return Unlock::Ok;
}
}  // namespace

Unlock unlock(const crypto::Secret& password) {
    crypto::KeyFile k;
    if (Unlock r = key_file_for_unlock(k); r != Unlock::Ok) return r;
    crypto::Secret key;
    bool no_memory = false;
    if (!crypto::unlock(k, password, key, &no_memory)) return no_memory ? Unlock::NoMemory : Unlock::Wrong;
    crypto::hold(std::move(key), k.state);
    return Unlock::Ok;
}

Unlock unlock_recovery(const std::string& typed) {
    crypto::KeyFile k;
    if (Unlock r = key_file_for_unlock(k); r != Unlock::Ok) return r;
    crypto::Secret key;
    if (!crypto::unlock_recovery(k, typed, key)) return Unlock::Wrong;
    crypto::hold(std::move(key), k.state);
    return Unlock::Ok;
}

bool check(const crypto::Secret& password) {
    crypto::KeyFile k;
    crypto::Secret key;
    if (!crypto::holding() || find(&k) != Found::Whole || !crypto::unlock(k, password, key)) return false;
    return key.view() == crypto::held().view();
}

int set_state(crypto::State s) {
    crypto::KeyFile k;
    if (find(&k) != Found::Whole) return -1;
    k.state = s;
    if (save(k) != 0) return -1;
    crypto::set_held_state(s);
    return 0;
}

int change_password(const crypto::Secret& password) {
    crypto::KeyFile k;
    if (!crypto::holding() || find(&k) != Found::Whole) return -1;
    if (!crypto::rewrap(k, crypto::held(), password, g_limits)) return -1;
    return save(k);
}

crypto::Limits limits() { return g_limits; }
void set_limits(crypto::Limits l) { g_limits = l; }

const char* describe(Unlock u) {
    switch (u) {
    case Unlock::Ok: return "unlocked";
    case Unlock::Wrong: return "wrong password";
    case Unlock::NoMemory: return "not enough memory to check the password";
    case Unlock::Missing: return "the key file diary.key is missing";
    case Unlock::Damaged: return "the key file diary.key is damaged";
    }
    return "";
}

}  // namespace vault
