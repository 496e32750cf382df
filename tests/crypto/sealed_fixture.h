// What the tests of the encrypted diary share: a home of real Korean entries,
// the program's command line, and the search for entry text in sealed bytes.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "diary/entry.h"
#include "platform/johab.h"
#include "tests/support/harness.h"

namespace sealed_fixture {
using testing_support::read_file;
using testing_support::write_file;

struct Cmd {
    int code;
    std::string out, err;
};

// The program's command line, with `input` as its standard input.
inline Cmd marubyeol(const std::string& args, const std::string& input = "") {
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
inline const std::string kFast = " --kdf-ops 1 --kdf-mib 1";

// Every file under dir, by its path there.
inline std::map<std::string, std::string> files(const std::string& dir) {
    std::map<std::string, std::string> m;
    for (auto& f : std::filesystem::recursive_directory_iterator(dir))
        if (f.is_regular_file()) m[std::filesystem::relative(f.path(), dir).string()] = read_file(f.path());
    return m;
}

// The bytes of a tar.gz, uncompressed (the members side by side in the tar stream).
inline std::string gunzip(const std::string& path) {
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
inline const std::map<std::string, Text> kEntries = {
    {"19970305", {"바다에 간 날", {"아침 일찍 바다에 갔다. 파도 소리가 좋았다.", "돌아오는 길에 비가 왔다."}}},
    {"29970305", {"저녁에 쓰는 글", {"오늘은 하루가 참 길었다.", "내일은 도서관에 가야지."}}},
    {"19970412", {"Spring letter 봄 편지", {"벚꽃이 활짝 피었다. Cherry blossoms everywhere.", "친구에게 편지를 썼다."}}},
    {"10010101", {"새해 첫날", {"새해 복 많이 받으세요. 떡국을 먹었다."}}},
};

inline std::string entry_bytes(const Text& t) {
    EntryFile e;
    std::string title = johab::from_utf8(t.title);
    std::memcpy(e.head.title, title.data(), std::min<size_t>(title.size(), kTitleMax));
    for (const char* l : t.lines) e.lines.push_back(johab::from_utf8(l));
    return entry_image(e);
}

// Each piece of text that must not be found, in Johab and UTF-8, and reversed in
// Johab as the entry files store lines.
inline std::vector<std::string> needles() {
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

inline std::string sealed_home() {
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

inline bool holds_any(const std::string& bytes, const std::vector<std::string>& ns, std::string* which = nullptr) {
    for (const std::string& s : ns)
        if (bytes.find(s) != std::string::npos) {
            if (which) *which = s;
            return true;
        }
    return false;
}


// True when no file of the home, and no member of its backup archives, holds a
// piece of the entries' text; says where one is.
inline bool nothing_readable(const std::string& home, const std::vector<std::string>& ns, std::string& where) {
    for (auto& [path, bytes] : files(home)) {
        std::string which;
        if (holds_any(bytes, ns, &which)) {
            where = path + " holds " + johab::to_utf8(which);
            return false;
        }
        if (path.size() > 7 && path.compare(path.size() - 7, 7, ".tar.gz") == 0 &&
            holds_any(gunzip(home + "/" + path), ns, &which)) {
            where = path + " (inside) holds " + johab::to_utf8(which);
            return false;
        }
    }
    return true;
}
}  // namespace sealed_fixture
