// Sealing the diary's files: key derivation from the password, the key file, and
// the seal and open of a file image. The only code that calls libsodium.
//
// A random diary key seals the files (XChaCha20-Poly1305). The key file holds it
// wrapped twice: by a key derived from the password (Argon2id) and by a recovery
// key that is shown to the user once and never stored. docs/encryption.md gives
// both formats byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace crypto {

// Starts the library; false when it cannot (nothing here works then).
bool ready();

// Bytes in guarded memory: allocated apart, locked out of swap, wiped when freed.
class Secret {
public:
    Secret() = default;
    explicit Secret(size_t size);
    Secret(const void* data, size_t size);
    ~Secret();
    Secret(Secret&& o) noexcept;
    Secret& operator=(Secret&& o) noexcept;
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    uint8_t* data() { return p_; }
    const uint8_t* data() const { return p_; }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    std::string_view view() const { return {reinterpret_cast<const char*>(p_), n_}; }
    // Keeps the first n bytes (n <= size()); the rest is wiped.
    void shrink(size_t n);

private:
    uint8_t* p_ = nullptr;
    size_t n_ = 0;
};
// Wipes bytes that held a secret outside guarded memory.
void wipe(void* p, size_t n);

inline constexpr size_t kKeyBytes = 32;
inline constexpr size_t kSaltBytes = 16;
inline constexpr size_t kNonceBytes = 24;
inline constexpr size_t kTagBytes = 16;
inline constexpr size_t kRecoveryBytes = 20;  // 32 letters of base32
inline constexpr size_t kMaxPassword = 64;

// Argon2id limits: passes over the memory and the memory in bytes.
struct Limits {
    uint64_t ops = 0;
    uint64_t mem = 0;
};
// About half a second on the machine the program was measured on.
Limits default_limits();
// The smallest the library accepts (tests).
Limits minimum_limits();

// The key file, in the diary home.
inline constexpr char kKeyFile[] = "diary.key";
inline constexpr size_t kKeyFileSize = 192;
// Where the diary is: being sealed (turning on, unfinished), sealed, or being
// written back plain (turning off, unfinished).
enum class State : uint8_t { Sealing = 1, On = 2, Unsealing = 3 };
struct KeyFile {
    State state = State::Sealing;
    Limits limits;
    uint8_t salt[kSaltBytes]{};
    uint8_t pw_nonce[kNonceBytes]{};
    uint8_t pw_box[kKeyBytes + kTagBytes]{};
    uint8_t rc_nonce[kNonceBytes]{};
    uint8_t rc_box[kKeyBytes + kTagBytes]{};
};
// False when the bytes are no key file of ours (size, magic, version, state, limits).
bool parse_key_file(std::string_view bytes, KeyFile& out);
std::string key_file_image(const KeyFile& k);

// A new diary key, wrapped by the password (with `limits`) and by a new recovery
// key, given as the text the user writes down (8 groups of 4 letters and digits).
// False when the library fails (no memory for the derivation).
bool create(const Secret& password, Limits limits, KeyFile& out, Secret& diary_key, Secret& recovery_text);
// The diary key from the password; false when the password is wrong (or the
// derivation fails for want of memory: `no_memory` then says so).
bool unlock(const KeyFile& k, const Secret& password, Secret& diary_key, bool* no_memory = nullptr);
// The diary key from the recovery key as the user typed it (letter case, blanks
// and dashes do not matter); false when it does not open the key file.
bool unlock_recovery(const KeyFile& k, std::string_view typed, Secret& diary_key);
// Wraps the diary key anew for another password (new salt); the recovery key's
// wrap stays. False when the derivation fails.
bool rewrap(KeyFile& k, const Secret& diary_key, const Secret& password, Limits limits);
// The recovery key text of raw bytes (for tests and docs).
std::string recovery_text(const uint8_t* raw, size_t n);

// Sealed files: a 32-byte header (magic, format version, nonce), then the
// sealed bytes. The name is the file's name, upper-cased; it is bound to the
// sealed bytes, so a file moved to another name does not open.
inline constexpr size_t kSealHeader = 32;
inline constexpr size_t kSealOverhead = kSealHeader + kTagBytes;
bool is_sealed(std::string_view bytes);
// The associated data of a file: the last part of its path, ASCII upper-cased.
std::string sealed_name(std::string_view path);
// A fresh nonce every call.
std::string seal(const Secret& key, std::string_view name, std::string_view plain);
// False when the bytes are not sealed by this key under this name (damaged,
// cut short, moved, another diary's).
bool open(const Secret& key, std::string_view name, std::string_view sealed, std::string& plain);

// The diary key the process holds while the home is encrypted. While it is held
// the process cannot be dumped or traced by others of the same user.
void hold(Secret key, State state);
bool holding();
// The held key (only while holding()).
const Secret& held();
State held_state();
void set_held_state(State s);
// Wipes the key; the process becomes dumpable again.
void forget();

}  // namespace crypto
