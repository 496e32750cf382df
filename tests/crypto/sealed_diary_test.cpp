// The encrypted diary as a user meets it: marubyeol encrypt and decrypt, the
// commands on a sealed home, wrong passwords, a damaged file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "config/records.h"
#include "diary/backup.h"
#include "diary/entry.h"
#include "platform/crypto.h"
#include "platform/johab.h"
#include "tests/support/harness.h"
#include "tests/crypto/sealed_fixture.h"

namespace {
using namespace sealed_fixture;

TEST(SealedDiary, EncryptLeavesNoTextAnywhereAndDecryptGivesItBack) {
    const std::string home = sealed_home();
    ASSERT_EQ(backup::run_now(home, {1997, 3, 5}).outcome, backup::Outcome::Written);  // a plain archive
    const auto plain = files(home);
    const Cmd search_plain = marubyeol("search --home " + home + " 바다");
    const Cmd export_plain = marubyeol("export --home " + home + " --format md");
    ASSERT_EQ(search_plain.code, 0);
    ASSERT_EQ(export_plain.code, 0);

    // A wrong password of the plain diary changes nothing.
    Cmd wrong = marubyeol("encrypt --home " + home + " --password-stdin" + kFast, "dal8\n");
    EXPECT_EQ(wrong.code, 2);
    EXPECT_NE(wrong.err.find("wrong password"), std::string::npos) << wrong.err;
    EXPECT_EQ(files(home), plain);

    Cmd on = marubyeol("encrypt --home " + home + " --password-stdin" + kFast, "dal9\n");
    ASSERT_EQ(on.code, 0) << on.err;
    EXPECT_NE(on.out.find("Recovery key"), std::string::npos);

    // No piece of any entry's text in any file of the home, nor in any archive.
    std::vector<std::string> ns = needles();
    ns.push_back(johab::from_utf8("아직 저장하지 않은"));
    ns.push_back(johab::from_utf8("옮겨 둔 글"));
    for (auto& [path, bytes] : files(home)) {
        std::string which;
        EXPECT_FALSE(holds_any(bytes, ns, &which)) << path << " holds " << johab::to_utf8(which);
        if (path.size() > 7 && path.compare(path.size() - 7, 7, ".tar.gz") == 0) {
            const std::string tar = gunzip(home + "/" + path);
            ASSERT_GT(tar.size(), 1000u) << path;
            EXPECT_FALSE(holds_any(tar, ns, &which)) << path << " holds " << johab::to_utf8(which);
            EXPECT_NE(tar.find("diary.key"), std::string::npos) << path;
        }
    }
    EXPECT_TRUE(crypto::is_sealed(read_file(home + "/DATA/19970305")));
    EXPECT_TRUE(crypto::is_sealed(read_file(home + "/RECOVER.KVA")));
    // the user file holds no password while encryption is on
    EXPECT_EQ(read_file(home + "/yatop.kor").substr(17), std::string(9, '\0'));
    EXPECT_EQ(marubyeol("encrypt --home " + home + " --password-stdin" + kFast, "dal9\n").code, 1);

    // A backup restored elsewhere opens with the same password.
    const std::string restored = home + "-restored";
    std::filesystem::create_directories(restored);
    ASSERT_EQ(std::system(("tar -xzf " + home + "/backups/marubyeol-1997-03-05.tar.gz -C " + restored).c_str()), 0);
    Cmd again = marubyeol("search --home " + restored + " --password-stdin 바다", "dal9\n");
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.out, search_plain.out);

    // With the password the commands read as before; a wrong one changes nothing.
    const auto sealed = files(home);
    Cmd s = marubyeol("search --home " + home + " --password-stdin 바다", "dal9\n");
    EXPECT_EQ(s.code, 0) << s.err;
    EXPECT_EQ(s.out, search_plain.out);
    Cmd x = marubyeol("export --home " + home + " --password-stdin --format md", "dal9\n");
    EXPECT_EQ(x.code, 0) << x.err;
    EXPECT_EQ(x.out, export_plain.out);
    write_file(home + "-note.txt", "a note to import\n");
    for (const std::string& cmd : {std::string("search 바다"), std::string("export --format md"), std::string("decrypt"),
                                   std::string("stats"), std::string("calendar 1997 3"),
                                   std::string("anniversary add 03-05 birthday"),
                                   "import --date 2001-01-03 " + home + "-note.txt"}) {
        Cmd w = marubyeol(cmd + " --home " + home + " --password-stdin", "dal8\n");
        EXPECT_EQ(w.code, 2) << cmd;
        EXPECT_NE(w.err.find("wrong password"), std::string::npos) << cmd << ": " << w.err;
        EXPECT_EQ(w.out, "") << cmd;
    }
    Cmd none = marubyeol("search --home " + home + " --password-stdin 바다", "");
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(files(home), sealed);

    // decrypt gives back every file byte for byte (the key file goes)
    Cmd off = marubyeol("decrypt --home " + home + " --password-stdin", "dal9\n");
    ASSERT_EQ(off.code, 0) << off.err;
    auto back = files(home);
    for (auto& [path, bytes] : plain) {
        if (path.rfind("backups/", 0) == 0) continue;  // written anew: compared by their members below
        EXPECT_EQ(back[path], bytes) << path;
    }
    EXPECT_EQ(back.count("diary.key"), 0u);
    const std::string tar = gunzip(home + "/backups/marubyeol-1997-03-05.tar.gz");
    for (auto& [name, t] : kEntries) EXPECT_NE(tar.find(entry_bytes(t)), std::string::npos) << name;
    EXPECT_EQ(tar.find("diary.key"), std::string::npos);
    EXPECT_EQ(marubyeol("search --home " + home + " 바다").out, search_plain.out);
}

TEST(SealedDiary, AFlippedBitNamesThatEntryAndTheOthersStillOpen) {
    const std::string home = sealed_home();
    ASSERT_EQ(marubyeol("encrypt --home " + home + " --password-stdin" + kFast, "dal9\n").code, 0);
    std::string bytes = read_file(home + "/DATA/19970305");
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x08);
    write_file(home + "/DATA/19970305", bytes);
    // an entry moved to another day does not open either
    std::filesystem::rename(home + "/DATA/10010101", home + "/DATA/10010102");
    Cmd s = marubyeol("search --home " + home + " --password-stdin 다", "dal9\n");
    EXPECT_EQ(s.code, 2);
    EXPECT_NE(s.err.find("DATA/19970305"), std::string::npos) << s.err;
    EXPECT_NE(s.err.find("DATA/10010102"), std::string::npos) << s.err;
    EXPECT_NE(s.out.find("1997-03-05 2"), std::string::npos) << s.out;
    EXPECT_NE(s.out.find("1997-04-12 1"), std::string::npos) << s.out;
    EXPECT_EQ(s.out.find("1997-03-05 1"), std::string::npos) << s.out;
    EXPECT_EQ(read_file(home + "/DATA/19970305"), bytes) << "never overwritten";
    // decrypt opens what it can, names the rest and keeps the key file
    Cmd off = marubyeol("decrypt --home " + home + " --password-stdin", "dal9\n");
    EXPECT_EQ(off.code, 1);
    EXPECT_NE(off.err.find("19970305"), std::string::npos) << off.err;
    EXPECT_TRUE(std::filesystem::exists(home + "/diary.key"));
    EXPECT_EQ(read_file(home + "/DATA/29970305"), entry_bytes(kEntries.at("29970305")));
}

TEST(SealedDiary, ANewPasswordIsAskedWhereThereIsNoneAndALongOneIsShortenedAtDecrypt) {
    std::string home = sealed_home();
    testing_support::write_user(home, "kim", "");
    Cmd empty = marubyeol("encrypt --home " + home + " --password-stdin" + kFast, "\n");
    EXPECT_EQ(empty.code, 2);
    EXPECT_FALSE(std::filesystem::exists(home + "/diary.key"));
    const std::string longer = "a much longer password than eight bytes";
    ASSERT_EQ(marubyeol("encrypt --home " + home + " --password-stdin" + kFast, longer + "\n").code, 0);
    EXPECT_EQ(marubyeol("search --home " + home + " --password-stdin 바다", "a much\n").code, 2);
    EXPECT_EQ(marubyeol("search --home " + home + " --password-stdin 바다", longer + "\n").code, 0);
    // too long for the plain user file: the next line is the new short one
    Cmd off = marubyeol("decrypt --home " + home + " --password-stdin", longer + "\nshort1\n");
    ASSERT_EQ(off.code, 0) << off.err;
    EXPECT_EQ(read_file(home + "/yatop.kor").substr(17), std::string("short1\0\0\0", 9));
}

// A lost password: the recovery key sets a new one; no entry is rewritten.
TEST(SealedDiary, TheRecoveryKeySetsANewPassword) {
    const std::string home = sealed_home();
    Cmd on = marubyeol("encrypt --home " + home + " --password-stdin" + kFast, "dal9\n");
    ASSERT_EQ(on.code, 0) << on.err;
    const std::string recovery = on.out.substr(on.out.find("\n    ") + 5, 39);
    const auto before = files(home);
    std::string wrong = recovery;
    wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
    EXPECT_EQ(marubyeol("recover --home " + home + " --password-stdin", wrong + "\nnew pass\n").code, 2);
    EXPECT_EQ(files(home), before);
    std::string typed;
    for (char ch : recovery) typed += ch == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(ch)));
    Cmd r = marubyeol("recover --home " + home + " --password-stdin", typed + "\nnew pass\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(marubyeol("search --home " + home + " --password-stdin 바다", "dal9\n").code, 2);
    EXPECT_EQ(marubyeol("search --home " + home + " --password-stdin 바다", "new pass\n").code, 0);
    auto after = files(home);
    for (auto& [path, bytes] : before) {
        if (path == "diary.key") continue;
        EXPECT_EQ(after[path], bytes) << path;
    }
}

// docs/encryption.md says how to open the diary without this program; a script
// that follows it with libsodium alone opens what the program sealed.
TEST(SealedDiary, TheDocumentedFormatOpensWithLibsodiumAlone) {
    const std::string home = sealed_home();
    Cmd on = marubyeol("encrypt --home " + home + " --password-stdin" + kFast, "dal9\n");
    ASSERT_EQ(on.code, 0) << on.err;
    const size_t at = on.out.find("\n    ");
    ASSERT_NE(at, std::string::npos);
    const std::string recovery = on.out.substr(at + 5, 39);
    const std::string out = home + "-opened", out2 = home + "-recovered";
    const std::string script = std::string("python3 ") + MB_OPEN_DIARY_PY + " ";
    ASSERT_EQ(std::system(("echo dal9 | " + script + home + " " + out).c_str()), 0);
    ASSERT_EQ(std::system((script + home + " " + out2 + " '" + recovery + "' </dev/null").c_str()), 0);
    EXPECT_NE(std::system(("echo dal8 | " + script + home + " " + home + "-wrong 2>/dev/null").c_str()), 0);
    for (auto& [name, t] : kEntries) {
        EXPECT_EQ(read_file(out + "/" + name), entry_bytes(t)) << name;
        EXPECT_EQ(read_file(out2 + "/" + name), entry_bytes(t)) << name;
    }
}

}  // namespace
