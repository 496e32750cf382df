// marubyeol encrypt and decrypt: turning the encrypted diary on and off.
#include <cstdlib>
#include <cstring>

#include "cli/args.h"
#include "cli/common.h"
#include "diary/sealing.h"
#include "platform/crypto.h"
#include "platform/dos.h"
#include "platform/passphrase.h"
#include "platform/vault.h"

namespace cli {
namespace {
constexpr const char* kEncryptHelp =
    "Usage: marubyeol encrypt [--home DIR] [--password-stdin] [--kdf-ops N] [--kdf-mib M]\n"
    "Seals every file the diary writes on its own (the entries, the recovery copies, the\n"
    "backups, ...) with a random key kept in diary.key, wrapped by the diary's password\n"
    "and by a recovery key that is printed once: write it down. The diary's password is\n"
    "asked (or a new one, twice, when it has none; up to 64 bytes) on the terminal, or\n"
    "read as one line of standard input with --password-stdin. --kdf-ops and --kdf-mib\n"
    "set the Argon2id passes and memory (default 4 and 256, about half a second).\n"
    "A run cut short is finished by the next command or start.\n"
    "Exit status: 0 done, 1 already encrypted or files that could not be sealed (named),\n"
    "2 bad arguments or a wrong password (nothing changed).\n";
constexpr const char* kDecryptHelp =
    "Usage: marubyeol decrypt [--home DIR] [--password-stdin]\n"
    "Writes every sealed file of the diary back plain, then removes diary.key. The\n"
    "password is asked on the terminal or read as one line of standard input. A password\n"
    "longer than 8 bytes cannot stay in the plain diary's user file: a new one of at most\n"
    "8 bytes is asked (with --password-stdin, the next line).\n"
    "Exit status: 0 done, 1 not encrypted or files that could not be opened (named; the\n"
    "key file stays), 2 bad arguments or a wrong password (nothing changed).\n";

constexpr const char* kRecoverHelp =
    "Usage: marubyeol recover [--home DIR] [--password-stdin]\n"
    "For a lost password of an encrypted diary: asks the recovery key that encrypt\n"
    "printed (letter case, blanks and dashes do not matter), then a new password\n"
    "(twice on the terminal; with --password-stdin the recovery key is the first line\n"
    "of standard input and the new password the second). No entry is rewritten.\n"
    "Exit status: 0 done, 1 not encrypted, 2 bad arguments or a wrong recovery key.\n";

void report(const Context& c, const sealing::Result& r, const char* verb) {
    for (const std::string& p : r.damaged)
        std::fprintf(c.err, "marubyeol %s: %s does not open (damaged or moved); left as it is\n", c.command.c_str(),
                     p.c_str());
    for (const std::string& p : r.failed)
        std::fprintf(c.err, "marubyeol %s: cannot write %s\n", c.command.c_str(), p.c_str());
    if (!r.error.empty()) std::fprintf(c.err, "marubyeol %s: %s\n", c.command.c_str(), r.error.c_str());
    std::fprintf(c.out, "%s %s and %s.\n", verb, counted(r.files, "file").c_str(), counted(r.archives, "backup archive").c_str());
}

// A new password: twice on the terminal, once from standard input. At most `max` bytes.
bool new_password(const Context& c, const char* what, size_t max, crypto::Secret& out) {
    std::string error;
    crypto::Secret again;
    const std::string prompt = std::string("New password for the diary") + what + ": ";
    if (!passphrase::read(c.password_stdin, prompt, out, error) ||
        (!c.password_stdin && !passphrase::read(false, "The same again: ", again, error))) {
        std::fprintf(c.err, "marubyeol %s: %s\n", c.command.c_str(), error.c_str());
        return false;
    }
    if (!c.password_stdin && again.view() != out.view()) {
        std::fprintf(c.err, "marubyeol %s: the two passwords differ; nothing was changed\n", c.command.c_str());
        return false;
    }
    if (out.size() > max) {
        std::fprintf(c.err, "marubyeol %s: the password is longer than %zu bytes\n", c.command.c_str(), max);
        return false;
    }
    return true;
}

// Waits on the terminal until the user says the recovery key is written down.
void confirm_written(const Context& c) {
    if (!c.password_stdin) passphrase::wait_for_enter("Press Enter once you have written the recovery key down: ");
}
}  // namespace

int encrypt_main(const Context& c, const std::vector<std::string>& args) {
    ParsedArgs a;
    if (!parse_args(args, {{"--kdf-ops", true}, {"--kdf-mib", true}}, "encrypt", c.err, a)) return 2;
    if (a.help) {
        std::fputs(kEncryptHelp, c.out);
        return 0;
    }
    if (!a.operands.empty()) {
        std::fputs("marubyeol encrypt: no words are taken (see --help)\n", c.err);
        return 2;
    }
    crypto::Limits l = crypto::default_limits();
    // a number, whole; anything else gives 0, which is refused below
    auto number = [&](const char* option, uint64_t fallback) -> uint64_t {
        if (!a.has(option)) return fallback;
        const std::string v = a.value(option);
        char* end = nullptr;
        const uint64_t n = std::strtoull(v.c_str(), &end, 10);
        return v.empty() || *end || v[0] == '-' ? 0 : n;
    };
    l.ops = number("--kdf-ops", l.ops);
    l.mem = number("--kdf-mib", l.mem >> 20) << 20;
    const crypto::Limits lo = crypto::minimum_limits();
    if (l.ops < lo.ops || l.ops > 64 || l.mem < lo.mem || l.mem > (uint64_t(4) << 30)) {
        std::fputs("marubyeol encrypt: --kdf-ops takes 1 to 64 passes and --kdf-mib 1 to 4096 MiB\n", c.err);
        return 2;
    }
    vault::set_limits(l);
    if (!dos::is_directory(c.home.c_str())) {
        std::fprintf(c.err, "marubyeol encrypt: no diary home at %s\n", c.home.c_str());
        return 2;
    }
    const bool was_encrypted = [&] {
        dos::DirectoryGuard back;
        return dos::change_dir(c.home.c_str()) && vault::encrypted();
    }();
    if (!enter_home(c, true)) return 2;
    if (was_encrypted) {
        if (crypto::held_state() == crypto::State::On) {
            std::fputs("marubyeol encrypt: the diary is encrypted already\n", c.err);
            return 1;
        }
        sealing::Result r = sealing::resume();
        report(c, r, "Sealed");
        return r.done ? 0 : 1;
    }

    // The diary's password, or a new one where it has none.
    std::vector<uint8_t> user;
    char field[10] = {};
    if (dos::exists("yatop.kor") && dos::read_file("yatop.kor", user, 64) && user.size() == 26)
        std::memcpy(field, user.data() + 17, 8);
    crypto::wipe(user.data(), user.size());
    crypto::Secret password;
    if (field[0]) {
        std::string error;
        if (!passphrase::read(c.password_stdin, "Password of the diary in " + c.home + ": ", password, error)) {
            std::fprintf(c.err, "marubyeol encrypt: %s\n", error.c_str());
            crypto::wipe(field, sizeof field);
            return 2;
        }
        const bool right = password.view() == std::string_view(field, strnlen(field, 8));
        crypto::wipe(field, sizeof field);
        if (!right) {
            std::fputs("marubyeol encrypt: wrong password; nothing was changed\n", c.err);
            return 2;
        }
    } else if (!new_password(c, " (up to 64 bytes)", crypto::kMaxPassword, password)) {
        return 2;
    }
    if (password.empty()) {
        std::fputs("marubyeol encrypt: an empty password seals nothing; give one\n", c.err);
        return 2;
    }
    sealing::Result r = sealing::turn_on(password, [&](const crypto::Secret& recovery) {
        std::fprintf(c.out,
                     "Recovery key (write it down; it is shown only this once, and it opens the diary\n"
                     "when the password is lost):\n\n    %.*s\n\n",
                     int(recovery.size()), reinterpret_cast<const char*>(recovery.data()));
        std::fflush(c.out);
        confirm_written(c);
    });
    report(c, r, "Sealed");
    if (!r.error.empty() && r.files == 0) return 2;
    return r.done ? 0 : 1;
}

int recover_main(const Context& c, const std::vector<std::string>& args) {
    ParsedArgs a;
    if (!parse_args(args, {}, "recover", c.err, a)) return 2;
    if (a.help) {
        std::fputs(kRecoverHelp, c.out);
        return 0;
    }
    if (!a.operands.empty()) {
        std::fputs("marubyeol recover: no words are taken (see --help)\n", c.err);
        return 2;
    }
    if (!dos::is_directory(c.home.c_str()) || !dos::change_dir(c.home.c_str())) {
        std::fprintf(c.err, "marubyeol recover: no diary home at %s\n", c.home.c_str());
        return 2;
    }
    if (dos::lock_dir(".") == dos::Lock::InUse) {
        std::fprintf(c.err, "marubyeol recover: the diary in %s is open in the program; close it first\n",
                     c.home.c_str());
        return 2;
    }
    if (!vault::encrypted()) {
        std::fputs("marubyeol recover: the diary is not encrypted\n", c.err);
        return 1;
    }
    crypto::Secret typed;
    std::string error;
    if (!passphrase::read(c.password_stdin, "Recovery key: ", typed, error)) {
        std::fprintf(c.err, "marubyeol recover: %s\n", error.c_str());
        return 2;
    }
    const vault::Unlock u = vault::unlock_recovery(std::string(typed.view()));
    if (u != vault::Unlock::Ok) {
        std::fprintf(c.err, "marubyeol recover: %s; nothing was changed\n",
                     u == vault::Unlock::Wrong ? "the recovery key does not open the diary" : vault::describe(u));
        return 2;
    }
    crypto::Secret password;
    if (!new_password(c, " (up to 64 bytes)", crypto::kMaxPassword, password)) return 2;
    if (password.empty()) {
        std::fputs("marubyeol recover: an empty password seals nothing; give one\n", c.err);
        return 2;
    }
    if (vault::change_password(password) != 0) {
        std::fputs("marubyeol recover: cannot write the key file diary.key\n", c.err);
        return 2;
    }
    std::fputs("The diary's new password is set.\n", c.out);
    return 0;
}

int decrypt_main(const Context& c, const std::vector<std::string>& args) {
    ParsedArgs a;
    if (!parse_args(args, {}, "decrypt", c.err, a)) return 2;
    if (a.help) {
        std::fputs(kDecryptHelp, c.out);
        return 0;
    }
    if (!a.operands.empty()) {
        std::fputs("marubyeol decrypt: no words are taken (see --help)\n", c.err);
        return 2;
    }
    if (!dos::is_directory(c.home.c_str())) {
        std::fprintf(c.err, "marubyeol decrypt: no diary home at %s\n", c.home.c_str());
        return 2;
    }
    if (!enter_home(c, true)) return 2;
    if (!crypto::holding()) {
        if (vault::encrypted()) return 2;
        std::fputs("marubyeol decrypt: the diary is not encrypted\n", c.err);
        return 1;
    }
    // the plain diary's user file holds a password of at most 8 bytes
    crypto::Secret kept;
    const crypto::Secret& typed = typed_password();
    if (typed.size() <= 8) {
        kept = crypto::Secret(typed.data(), typed.size());
    } else {
        std::fputs("marubyeol decrypt: the password is longer than the plain diary keeps (8 bytes)\n", c.err);
        if (!new_password(c, " (at most 8 bytes)", 8, kept)) return 2;
    }
    sealing::Result r = sealing::turn_off(std::string(kept.view()));
    report(c, r, "Opened");
    return r.done ? 0 : 1;
}
}  // namespace cli
