// A file the diary owns, sealed through the crypto layer when the home is encrypted.
#include "platform/owned.h"

#include "platform/crypto.h"
#include "platform/dos.h"

namespace owned {

bool sealing() { return crypto::holding() && crypto::held_state() != crypto::State::Unsealing; }

namespace {
// The files of the home the diary keeps for itself, as DOS patterns (their owners
// name them in diary/home_files.h, diary/import_journal.h and diary/delete_entry.h;
// a test keeps the two in step). A feature that keeps a file of its own in the
// home adds it here. The page templates are the user's, but they are the diary's
// words too: sealed with the rest (a template written plain later still reads).
constexpr const char* kHomeFiles[] = {
    "RECOVER.KVA", "RECOVER2.KVA", "SWAPFILE.KVA", "*.KVA.BAD", "UNSTORED-*.TXT", ".marubyeol.delete",
    "anniversaries.txt", "IMPORT.KVA", "template.txt", "template-???.txt",
};
}  // namespace

bool home_file(const std::string& name) {
    for (const char* p : kHomeFiles)
        if (dos_match(p, name.c_str())) return true;
    return false;
}

Read decode(const std::string& path, const std::string& raw, std::string& out) {
    out.clear();
    if (!crypto::is_sealed(raw)) {
        out = raw;
        return Read::Ok;
    }
    if (!crypto::holding()) return Read::Locked;
    return crypto::open(crypto::held(), crypto::sealed_name(path), raw, out) ? Read::Ok : Read::Damaged;
}

Read read_path(const std::string& path, std::string& out, size_t cap) {
    out.clear();
    std::string raw;
    const size_t raw_cap = cap > SIZE_MAX - crypto::kSealOverhead ? SIZE_MAX : cap + crypto::kSealOverhead;
    if (!dos::read_path(path, raw, raw_cap)) {
        dos::Status st;
        return dos::status(path.c_str(), st) ? Read::Unreadable : Read::Missing;
    }
    if (!crypto::is_sealed(raw)) {
        if (raw.size() > cap) raw.resize(cap);
        out = std::move(raw);
        return Read::Ok;
    }
    if (!crypto::holding()) return Read::Locked;
    // A sealed file opens only whole.
    if (raw.size() == raw_cap && !dos::read_path(path, raw)) return Read::Unreadable;
    std::string plain;
    if (!crypto::open(crypto::held(), crypto::sealed_name(path), raw, plain)) return Read::Damaged;
    if (plain.size() > cap) plain.resize(cap);
    out = std::move(plain);
    return Read::Ok;
}

Read read(const char* name, std::string& out, size_t cap) { return read_path(dos::resolve(name), out, cap); }

std::string image(const std::string& path, std::string_view data) {
    if (!sealing()) return std::string(data);
    return crypto::seal(crypto::held(), crypto::sealed_name(path), data);
}

int write_path(const std::string& path, std::string_view data) {
    if (!sealing()) return dos::write_path_atomic(path, data.data(), data.size());
    std::string bytes = image(path, data);
    return dos::write_path_atomic(path, bytes.data(), bytes.size());
}

int write(const char* name, std::string_view data) {
    if (!sealing()) return dos::write_file_atomic(name, data.data(), data.size());
    std::string bytes = image(dos::resolve(name), data);
    return dos::write_file_atomic(name, bytes.data(), bytes.size());
}

const char* describe(Read r) {
    switch (r) {
    case Read::Ok: return "read";
    case Read::Missing: return "missing";
    case Read::Unreadable: return "unreadable";
    case Read::Damaged: return "damaged (it does not open with the diary's key)";
    case Read::Locked: return "sealed (the diary's password is needed)";
    }
    return "";
}

}  // namespace owned
