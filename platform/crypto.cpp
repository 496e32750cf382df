// Key derivation, the key file, seal and open, over libsodium.
#include "platform/crypto.h"

#include <sodium.h>
#include <sys/prctl.h>

#include <cstring>
#include <mutex>
#include <utility>

namespace crypto {
namespace {
constexpr char kKeyMagic[6] = {'M', 'B', 'K', 'E', 'Y', 0x1A};
constexpr char kSealMagic[7] = {'M', 'B', 'S', 'E', 'A', 'L', 0x1A};
constexpr uint8_t kVersion = 1;
constexpr uint8_t kArgon2id = 2;  // the library's crypto_pwhash_ALG_ARGON2ID13
constexpr char kBase32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
static_assert(crypto_pwhash_ALG_ARGON2ID13 == kArgon2id);
static_assert(crypto_aead_xchacha20poly1305_ietf_KEYBYTES == kKeyBytes);
static_assert(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES == kNonceBytes);
static_assert(crypto_aead_xchacha20poly1305_ietf_ABYTES == kTagBytes);
static_assert(crypto_pwhash_SALTBYTES == kSaltBytes);

void put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint64_t get64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

bool limits_ok(Limits l) {
    return l.ops >= crypto_pwhash_OPSLIMIT_MIN && l.ops <= crypto_pwhash_OPSLIMIT_MAX &&
           l.mem >= crypto_pwhash_MEMLIMIT_MIN && l.mem <= crypto_pwhash_MEMLIMIT_MAX &&
           l.mem <= (uint64_t(4) << 30);  // more than any key file of ours asks for
}

// The key a password gives with these limits and salt.
bool derive(const Secret& password, Limits l, const uint8_t* salt, Secret& out) {
    out = Secret(kKeyBytes);
    if (out.empty()) return false;
    // an empty password still passes a pointer: the call's declaration forbids a null one
    static const char kNone = 0;
    const char* bytes = password.empty() ? &kNone : reinterpret_cast<const char*>(password.data());
    return crypto_pwhash(out.data(), kKeyBytes, bytes, password.size(), salt, l.ops, size_t(l.mem),
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// The key the recovery bytes give.
Secret recovery_wrap_key(const Secret& raw) {
    Secret k(kKeyBytes);
    crypto_generichash(k.data(), kKeyBytes, raw.data(), raw.size(), nullptr, 0);
    return k;
}

void wrap(const Secret& wrapping, const Secret& diary_key, uint8_t* nonce, uint8_t* box) {
    randombytes_buf(nonce, kNonceBytes);
    crypto_aead_xchacha20poly1305_ietf_encrypt(box, nullptr, diary_key.data(), kKeyBytes, nullptr, 0, nullptr, nonce,
                                               wrapping.data());
}

bool unwrap(const Secret& wrapping, const uint8_t* nonce, const uint8_t* box, Secret& diary_key) {
    Secret k(kKeyBytes);
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(k.data(), nullptr, nullptr, box, kKeyBytes + kTagBytes, nullptr, 0,
                                                   nonce, wrapping.data()) != 0)
        return false;
    diary_key = std::move(k);
    return true;
}

// Base32 letters of the typed recovery key, blanks and dashes left out; false
// on any other character or a wrong length.
bool recovery_bytes(std::string_view typed, Secret& raw) {
    raw = Secret(kRecoveryBytes);
    uint32_t acc = 0;
    int bits = 0;
    size_t n = 0, letters = 0;
    for (char c : typed) {
        if (c == ' ' || c == '-' || c == '\t') continue;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        const char* at = c ? std::strchr(kBase32, c) : nullptr;
        if (!at) return false;
        acc = (acc << 5) | uint32_t(at - kBase32);
        bits += 5;
        ++letters;
        if (bits >= 8) {
            bits -= 8;
            if (n == kRecoveryBytes) return false;
            raw.data()[n++] = uint8_t(acc >> bits);
        }
    }
    crypto::wipe(&acc, sizeof acc);
    return n == kRecoveryBytes && letters == (kRecoveryBytes * 8 + 4) / 5;
}

struct Held {
    std::mutex lock;
    Secret key;
    State state = State::On;
};
Held& held_state_record() {
    static Held* h = new Held;  // outlives the exit handlers
    return *h;
}
}  // namespace

bool ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

Secret::Secret(size_t size) {
    if (size == 0 || !ready()) return;
    p_ = static_cast<uint8_t*>(sodium_malloc(size));
    if (p_) n_ = size;
}

Secret::Secret(const void* data, size_t size) : Secret(size) {
    if (p_) std::memcpy(p_, data, size);
}

Secret::~Secret() {
    if (p_) sodium_free(p_);
}

Secret::Secret(Secret&& o) noexcept : p_(std::exchange(o.p_, nullptr)), n_(std::exchange(o.n_, 0)) {}

Secret& Secret::operator=(Secret&& o) noexcept {
    if (this != &o) {
        if (p_) sodium_free(p_);
        p_ = std::exchange(o.p_, nullptr);
        n_ = std::exchange(o.n_, 0);
    }
    return *this;
}

void Secret::shrink(size_t n) {
    if (n >= n_) return;
    sodium_memzero(p_ + n, n_ - n);
    n_ = n;
}

void wipe(void* p, size_t n) {
    if (p && n) sodium_memzero(p, n);
}

Limits default_limits() { return {4, uint64_t(256) << 20}; }
Limits minimum_limits() { return {crypto_pwhash_OPSLIMIT_MIN, 8192}; }

bool parse_key_file(std::string_view bytes, KeyFile& out) {
    if (bytes.size() != kKeyFileSize) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    if (std::memcmp(p, kKeyMagic, 6) != 0 || p[6] != kVersion) return false;
    if (p[7] < uint8_t(State::Sealing) || p[7] > uint8_t(State::Unsealing) || p[8] != kArgon2id) return false;
    KeyFile k;
    k.state = State(p[7]);
    k.limits = {get64(p + 16), get64(p + 24)};
    if (!limits_ok(k.limits)) return false;
    std::memcpy(k.salt, p + 32, kSaltBytes);
    std::memcpy(k.pw_nonce, p + 48, kNonceBytes);
    std::memcpy(k.pw_box, p + 72, sizeof k.pw_box);
    std::memcpy(k.rc_nonce, p + 120, kNonceBytes);
    std::memcpy(k.rc_box, p + 144, sizeof k.rc_box);
    out = k;
    return true;
}

std::string key_file_image(const KeyFile& k) {
    uint8_t b[kKeyFileSize]{};
    std::memcpy(b, kKeyMagic, 6);
    b[6] = kVersion;
    b[7] = uint8_t(k.state);
    b[8] = kArgon2id;
    put64(b + 16, k.limits.ops);
    put64(b + 24, k.limits.mem);
    std::memcpy(b + 32, k.salt, kSaltBytes);
    std::memcpy(b + 48, k.pw_nonce, kNonceBytes);
    std::memcpy(b + 72, k.pw_box, sizeof k.pw_box);
    std::memcpy(b + 120, k.rc_nonce, kNonceBytes);
    std::memcpy(b + 144, k.rc_box, sizeof k.rc_box);
    static_assert(144 + sizeof k.rc_box == kKeyFileSize);
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

std::string recovery_text(const uint8_t* raw, size_t n) {
    std::string letters;
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < n; ++i) {
        acc = (acc << 8) | raw[i];
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            letters.push_back(kBase32[(acc >> bits) & 31]);
        }
    }
    if (bits > 0) letters.push_back(kBase32[(acc << (5 - bits)) & 31]);
    std::string out;
    for (size_t i = 0; i < letters.size(); ++i) {
        if (i && i % 4 == 0) out.push_back(' ');
        out.push_back(letters[i]);
    }
    wipe(letters.data(), letters.size());
    return out;
}

bool create(const Secret& password, Limits limits, KeyFile& out, Secret& diary_key, Secret& recovery) {
    if (!ready() || !limits_ok(limits)) return false;
    KeyFile k;
    k.state = State::Sealing;
    k.limits = limits;
    Secret key(kKeyBytes), raw(kRecoveryBytes);
    if (key.empty() || raw.empty()) return false;
    crypto_aead_xchacha20poly1305_ietf_keygen(key.data());
    randombytes_buf(raw.data(), raw.size());
    if (!rewrap(k, key, password, limits)) return false;
    wrap(recovery_wrap_key(raw), key, k.rc_nonce, k.rc_box);
    std::string text = recovery_text(raw.data(), raw.size());
    recovery = Secret(text.data(), text.size());
    wipe(text.data(), text.size());
    out = k;
    diary_key = std::move(key);
    return true;
}

bool rewrap(KeyFile& k, const Secret& diary_key, const Secret& password, Limits limits) {
    if (!ready() || !limits_ok(limits) || diary_key.size() != kKeyBytes) return false;
    uint8_t salt[kSaltBytes];
    randombytes_buf(salt, sizeof salt);
    Secret wrapping;
    if (!derive(password, limits, salt, wrapping)) return false;
    std::memcpy(k.salt, salt, sizeof salt);
    k.limits = limits;
    wrap(wrapping, diary_key, k.pw_nonce, k.pw_box);
    return true;
}

bool unlock(const KeyFile& k, const Secret& password, Secret& diary_key, bool* no_memory) {
    if (no_memory) *no_memory = false;
    if (!ready()) return false;
    Secret wrapping;
    if (!derive(password, k.limits, k.salt, wrapping)) {
        if (no_memory) *no_memory = true;
        return false;
    }
    return unwrap(wrapping, k.pw_nonce, k.pw_box, diary_key);
}

bool unlock_recovery(const KeyFile& k, std::string_view typed, Secret& diary_key) {
    if (!ready()) return false;
    Secret raw;
    if (!recovery_bytes(typed, raw)) return false;
    return unwrap(recovery_wrap_key(raw), k.rc_nonce, k.rc_box, diary_key);
}

bool is_sealed(std::string_view bytes) {
    return bytes.size() >= kSealOverhead && std::memcmp(bytes.data(), kSealMagic, sizeof kSealMagic) == 0;
}

std::string sealed_name(std::string_view path) {
    size_t slash = path.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return name;
}

std::string seal(const Secret& key, std::string_view name, std::string_view plain) {
    std::string out(kSealHeader + plain.size() + kTagBytes, '\0');
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    std::memcpy(p, kSealMagic, sizeof kSealMagic);
    p[7] = kVersion;
    randombytes_buf(p + 8, kNonceBytes);
    crypto_aead_xchacha20poly1305_ietf_encrypt(p + kSealHeader, nullptr,
                                               reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
                                               reinterpret_cast<const uint8_t*>(name.data()), name.size(), nullptr,
                                               p + 8, key.data());
    return out;
}

bool open(const Secret& key, std::string_view name, std::string_view sealed, std::string& plain) {
    if (!is_sealed(sealed) || key.size() != kKeyBytes) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(sealed.data());
    if (p[7] != kVersion) return false;
    std::string out(sealed.size() - kSealOverhead, '\0');
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<uint8_t*>(out.data()), nullptr, nullptr,
                                                   p + kSealHeader, sealed.size() - kSealHeader,
                                                   reinterpret_cast<const uint8_t*>(name.data()), name.size(),
                                                   p + 8, key.data()) != 0)
        return false;
    plain = std::move(out);
    return true;
}

void hold(Secret key, State state) {
    Held& h = held_state_record();
    std::lock_guard<std::mutex> g(h.lock);
    // Another process of the user could otherwise read the key out of this one.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    h.key = std::move(key);
    h.state = state;
}

bool holding() {
    Held& h = held_state_record();
    std::lock_guard<std::mutex> g(h.lock);
    return !h.key.empty();
}

const Secret& held() { return held_state_record().key; }

State held_state() {
    Held& h = held_state_record();
    std::lock_guard<std::mutex> g(h.lock);
    return h.state;
}

void set_held_state(State s) {
    Held& h = held_state_record();
    std::lock_guard<std::mutex> g(h.lock);
    h.state = s;
}

void forget() {
    Held& h = held_state_record();
    std::lock_guard<std::mutex> g(h.lock);
    h.key = Secret();
    prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
}

}  // namespace crypto
