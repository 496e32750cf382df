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

namespace {
using testing_support::read_file;
using testing_support::write_file;

struct Cmd {
    int code;
    std::string out, err;
};

// The program's command line, with `input` as its standard input.
Cmd marubyeol(const std::string& args, const std::string& input = "") {
    const std::string base = std::filesystem::temp_directory_path() / ("mb-cmd-" + std::to_string(::getpid()));
    write_file(base + ".in", input);
    const std::string cmd = std::string(MB_PROGRAM) + " " + args + " <" + base + ".in >" + base + ".out 2>" + base +
                            ".err";
    int st = std::system(cmd.c_str());
    Cmd r{WIFEXITED(st) ? WEXITSTATUS(st) : -1, read_file(base + ".out"), read_file(base + ".err")};
    for (const char* s : {".in", ".out", ".err"}) std::remove((base + s).c_str());
    return r;
}

// The cheapest key derivation, so that the tests stay quick.
const std::string kFast = " --kdf-ops 1 --kdf-mib 1";

// Every file under dir, by its path there.
std::map<std::string, std::string> files(const std::string& dir) {
    std::map<std::string, std::string> m;
    for (auto& f : std::filesystem::recursive_directory_iterator(dir))
        if (f.is_regular_file()) m[std::filesystem::relative(f.path(), dir).string()] = read_file(f.path());
    return m;
}

// The bytes of a tar.gz, uncompressed (the members side by side in the tar stream).
std::string gunzip(const std::string& path) {
    std::string out;
    FILE* p = popen(("gzip -dc " + path).c_str(), "r");
    if (!p) return out;
    char buf[8192];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

struct Text {
    const char* title;
    std::vector<const char*> lines;
};
// Real Korean entries (titles and lines of more than a few characters, so that a
// match in sealed bytes is no accident).
const std::map<std::string, Text> kEntries = {
    {"19970305", {"바다에 간 날", {"아침 일찍 바다에 갔다. 파도 소리가 좋았다.", "돌아오는 길에 비가 왔다."}}},
    {"29970305", {"저녁에 쓰는 글", {"오늘은 하루가 참 길었다.", "내일은 도서관에 가야지."}}},
    {"19970412", {"Spring letter 봄 편지", {"벚꽃이 활짝 피었다. Cherry blossoms everywhere.", "친구에게 편지를 썼다."}}},
    {"10010101", {"새해 첫날", {"새해 복 많이 받으세요. 떡국을 먹었다."}}},
};

std::string entry_bytes(const Text& t) {
    EntryFile e;
    std::string title = johab::from_utf8(t.title);
    std::memcpy(e.head.title, title.data(), std::min<size_t>(title.size(), kTitleMax));
    for (const char* l : t.lines) e.lines.push_back(johab::from_utf8(l));
    return entry_image(e);
}

// Each piece of text that must not be found, in Johab and UTF-8, and reversed in
// Johab as the entry files store lines.
std::vector<std::string> needles() {
    std::vector<std::string> n;
    for (auto& [name, t] : kEntries) {
        std::vector<std::string> texts = {t.title};
        for (const char* l : t.lines) texts.push_back(l);
        for (const std::string& u : texts) {
            std::string j = johab::from_utf8(u);
            n.push_back(u);
            n.push_back(j);
            n.push_back(std::string(j.rbegin(), j.rend()));
        }
    }
    // and pieces of them: a long word of each line
    n.push_back(johab::from_utf8("파도 소리"));
    n.push_back(johab::from_utf8("도서관"));
    return n;
}

std::string sealed_home() {
    std::string home = testing_support::fresh_home() + "/h";
    ::mkdir(home.c_str(), 0700);
    testing_support::write_ready_home(home, 5, "kim", "dal9");
    ::mkdir((home + "/DATA").c_str(), 0700);
    for (auto& [name, t] : kEntries) write_file(home + "/DATA/" + name, entry_bytes(t));
    // the program's own files beside: a recovery copy and a put-aside text
    write_file(home + "/RECOVER.KVA", "MBRECOV119970306" + entry_bytes({"쓰다 만 글", {"아직 저장하지 않은 문장입니다."}}));
    write_file(home + "/UNSTORED-19970301.TXT", johab::from_utf8("옮겨 둔 글입니다. 지우지 않아요.\r\n"));
    return home;
}

bool holds_any(const std::string& bytes, const std::vector<std::string>& ns, std::string* which = nullptr) {
    for (const std::string& s : ns)
        if (bytes.find(s) != std::string::npos) {
            if (which) *which = s;
            return true;
        }
    return false;
}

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

    // With the password the commands read as before; a wrong one changes nothing.
    const auto sealed = files(home);
    Cmd s = marubyeol("search --home " + home + " --password-stdin 바다", "dal9\n");
    EXPECT_EQ(s.code, 0) << s.err;
    EXPECT_EQ(s.out, search_plain.out);
    Cmd x = marubyeol("export --home " + home + " --password-stdin --format md", "dal9\n");
    EXPECT_EQ(x.code, 0) << x.err;
    EXPECT_EQ(x.out, export_plain.out);
    for (const char* cmd : {"search 바다", "export --format md", "decrypt", "stats"}) {
        Cmd w = marubyeol(std::string(cmd) + " --home " + home + " --password-stdin", "dal8\n");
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
