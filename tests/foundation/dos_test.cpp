#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "host/keyscript.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "tests/support/harness.h"
#include "ui/scenery.h"

using testing_support::read_file;
using testing_support::write_file;

TEST(Dos, PatternsMatchAsOnDos) {
    struct Case { const char* pat; const char* name; bool match; } cases[] = {
        {"*.ims", "NI-WHITE.IMS", true}, {"*.IMS", "song.ims", true}, {"*.*", "README", true},
        {"*.ims", "song.bnk", false},    {"19970305", "19970305", true}, {"1997????", "19970305", true},
        {"1997????", "199703051", false}, {"*.txt", "a.txt.bak", false},
    };
    for (auto& c : cases) EXPECT_EQ(dos_match(c.pat, c.name), c.match) << c.pat << " " << c.name;
}

TEST(Dos, CaseInsensitiveLookupAndAtomicWrite) {
    testing_support::fresh_home();
    ::mkdir("Sub", 0700);
    write_file("Sub/Mixed.TXT", "x");
    EXPECT_EQ(dos::resolve("sub\\mixed.txt"), "Sub/Mixed.TXT");
    EXPECT_TRUE(dos::exists("SUB/MIXED.TXT"));
    EXPECT_FALSE(dos::exists("sub/other.txt"));
    EXPECT_EQ(dos::resolve("new.txt"), "new.txt");
    ASSERT_EQ(dos::write_file_atomic("SUB/mixed.txt", "hello", 5), 0);  // replaces the existing file
    EXPECT_EQ(read_file("Sub/Mixed.TXT"), "hello");
    EXPECT_EQ(dos::write_file_atomic("nodir/x", "a", 1), -1);
    ::chmod("Sub", 0500);
    if (::geteuid() != 0) {
        EXPECT_EQ(dos::write_file_atomic("Sub/Mixed.TXT", "lost", 4), -1);
        EXPECT_EQ(read_file("Sub/Mixed.TXT"), "hello");
    }
    ::chmod("Sub", 0700);
}

TEST(Dos, DirectoriesRemovalAndRenaming) {
    testing_support::fresh_home();
    const std::string home = dos::current_dir();
    ASSERT_FALSE(home.empty());
    ASSERT_EQ(dos::make_dirs("Deep/er/est"), 0);
    EXPECT_TRUE(dos::is_directory("DEEP/ER/EST"));
    struct stat st;
    ASSERT_EQ(::stat("Deep/er", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(dos::make_dirs("Deep/er"), 0);  // already there
    write_file("Deep/File.TXT", "x");
    EXPECT_FALSE(dos::is_directory("deep/file.txt"));
    EXPECT_EQ(dos::make_dirs("Deep/File.TXT/below"), -1);

    {
        dos::DirectoryGuard guard;
        ASSERT_TRUE(dos::change_dir("deep\\ER"));
        EXPECT_EQ(dos::current_dir(), home + "/Deep/er");
        EXPECT_FALSE(dos::change_dir("nowhere"));
    }
    EXPECT_EQ(dos::current_dir(), home);  // put back on leaving the scope
    {
        dos::DirectoryGuard guard;
        ASSERT_TRUE(dos::change_dir("DEEP"));
        guard.keep();
    }
    EXPECT_EQ(dos::current_dir(), home + "/Deep");
    ASSERT_TRUE(dos::change_dir(home.c_str()));

    EXPECT_EQ(dos::rename_file("deep/file.txt", "DEEP/Moved.txt"), 0);
    EXPECT_EQ(read_file("Deep/Moved.txt"), "x");
    EXPECT_EQ(dos::rename_file("deep/file.txt", "deep/again.txt"), -1);  // gone
    EXPECT_EQ(dos::remove_file("DEEP/MOVED.TXT"), 0);
    EXPECT_FALSE(dos::exists("Deep/Moved.txt"));
    EXPECT_EQ(dos::remove_file("Deep/Moved.txt"), -1);
}

TEST(Dos, NewFilesGoIntoTheDirectoryFoundWithoutCase) {
    testing_support::fresh_home();
    ::mkdir("Diary", 0700);
    EXPECT_EQ(dos::resolve("diary\\19970330"), "Diary/19970330");
    FILE* f = dos::open("DIARY\\19970330", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    EXPECT_EQ(read_file("Diary/19970330"), "x");
    ASSERT_EQ(dos::write_file_atomic("diary/new.txt", "y", 1), 0);
    EXPECT_EQ(read_file("Diary/new.txt"), "y");
    EXPECT_EQ(dos::resolve("nodir/sub/x"), "nodir/sub/x");
}

TEST(Dos, NamesWithAndWithoutLettersInABusyDirectory) {
    testing_support::fresh_home();
    ::mkdir("Pages", 0700);
    for (int i = 0; i < 200; ++i) write_file("Pages/" + std::to_string(19970000 + i), "x");
    write_file("Pages/Note.TXT", "n");
    EXPECT_TRUE(dos::exists("pages\\19970005"));
    EXPECT_FALSE(dos::exists("pages\\19970205"));
    EXPECT_EQ(dos::resolve("PAGES/note.txt"), "Pages/Note.TXT");
    // the directory changes: new names of both kinds are found, gone ones are not
    write_file("Pages/19970205", "x");
    write_file("Pages/Other.Txt", "o");
    ::unlink("Pages/Note.TXT");
    EXPECT_TRUE(dos::exists("pages\\19970205"));
    EXPECT_EQ(dos::resolve("pages/OTHER.TXT"), "Pages/Other.Txt");
    EXPECT_FALSE(dos::exists("pages/note.txt"));
    // a directory of caseless names only
    ::mkdir("Digits", 0700);
    write_file("Digits/123", "d");
    EXPECT_FALSE(dos::exists("digits/abc"));
    write_file("Digits/Abc", "a");
    EXPECT_EQ(dos::resolve("digits/ABC"), "Digits/Abc");
    EXPECT_EQ(dos::resolve("DIGITS/123"), "Digits/123");
}

TEST(Dos, JohabNamesBecomeUtf8FileNames) {
    testing_support::fresh_home();
    std::string name = std::string(J("일기")) + ".TXT";
    ASSERT_EQ(dos::write_file_atomic(name.c_str(), "x", 1), 0);
    EXPECT_EQ(read_file("일기.TXT"), "x");  // the file system sees UTF-8
    EXPECT_TRUE(dos::exists(name.c_str()));
    EXPECT_TRUE(dos::exists("일기.txt"));     // a UTF-8 name from a listing stays as it is
    EXPECT_EQ(dos::resolve("plain.txt"), "plain.txt");
}

TEST(Dos, DirectorySearchWithAttributes) {
    testing_support::fresh_home();
    ::mkdir("dir1", 0700);
    write_file("a.ims", "1");
    write_file("B.IMS", "22");
    write_file("c.txt", "3");
    write_file(".hidden.ims", "4");
    auto names = [](const char* pat, int attr) {
        std::set<std::string> s;
        ffblk f;
        for (int r = findfirst(pat, &f, attr); r == 0; r = findnext(&f)) s.insert(f.ff_name);
        return s;
    };
    EXPECT_EQ(names("*.ims", FA_RDONLY | FA_ARCH), (std::set<std::string>{"a.ims", "B.IMS"}));
    auto all = names("*.*", FA_DIREC | FA_ARCH | FA_HIDDEN);
    EXPECT_TRUE(all.count("dir1") && all.count(".") && all.count("..") && all.count(".hidden.ims"));
    EXPECT_FALSE(names("*.*", FA_ARCH).count("dir1"));
    EXPECT_TRUE(names("nowhere/*.*", FA_ARCH).empty());
    {
        // "." and ".." come first, as the DOS directory search gave them
        ffblk d;
        ASSERT_EQ(findfirst("*.*", &d, FA_DIREC | FA_ARCH), 0);
        EXPECT_STREQ(d.ff_name, ".");
        ASSERT_EQ(findnext(&d), 0);
        EXPECT_STREQ(d.ff_name, "..");
    }
    ffblk f;
    ASSERT_EQ(findfirst("b.ims", &f, FA_ARCH), 0);
    EXPECT_EQ(f.ff_fsize, 2);
}

TEST(Dos, TickClockOnTheVirtualClock) {
    testing_support::fresh_home();
    long t0 = dos::clock();
    wait(18);
    long t1 = dos::clock();
    EXPECT_GE(t1 - t0, 18);
    EXPECT_LE(t1 - t0, 19);
    uint64_t us0 = testing_support::host().now_us();
    wait(0);
    EXPECT_LE(testing_support::host().now_us() - us0, 2000u);  // at once: at most the poll steps
    // after an hour the delay is the same
    testing_support::host().advance_us(3600ull * 1000000ull);
    t0 = dos::clock();
    wait(18);
    EXPECT_NEAR(double(dos::clock() - t0), 18.0, 1.0);
}

TEST(KeyCodes, AreTheBiosNumbers) {
    struct Case { int code, bios; } cases[] = {
        {keycode::Enter, 13}, {keycode::Esc, 27}, {keycode::ctrl('L'), 12}, {keycode::scan::Up, 0x48},
        {keycode::Up, 0x4800}, {keycode::Del, 0x5300}, {keycode::F1, 0x3B00}, {keycode::F11, 0x8500},
        {keycode::alt(keycode::scan::X), 0x2D00}, {keycode::CtrlPgUp, 0x8400}, {keycode::shift_f(1), 0x5400},
        {keycode::ctrl_f(10), 0x6700}, {keycode::alt_f(1), 0x6800}, {keycode::alt_digit_row(0x02), 0x7800},
        {keycode::scan_of(keycode::PgDn), 0x51},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, c.bios);
}

TEST(KeyScript, ParsesKeysAndDirectives) {
    std::vector<keyscript::Item> items;
    std::string err;
    ASSERT_TRUE(keyscript::parse("aB{Enter}\n{Alt+X}{Ctrl+L}{wait 5}{shot s1}{{{F1}{Shift+Space}{Close}", items, err));
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[0].key.code, 'a');
    EXPECT_EQ(items[1].key.code, 'B');
    EXPECT_TRUE(items[1].key.mods & host::kShift);
    EXPECT_EQ(items[2].key.code, keycode::Enter);
    EXPECT_EQ(items[3].key.code, keycode::alt(keycode::scan::X));
    EXPECT_EQ(items[4].key.code, keycode::ctrl('L'));
    EXPECT_EQ(items[5].kind, keyscript::Item::kWait);
    EXPECT_EQ(items[5].ticks, 5);
    EXPECT_EQ(items[6].name, "s1");
    EXPECT_EQ(items[7].key.code, '{');
    EXPECT_EQ(items[8].key.code, keycode::F1);
    EXPECT_EQ(items[9].key.code, ' ');
    EXPECT_TRUE(items[10].key.close);
    EXPECT_FALSE(keyscript::parse("{Bogus}", items, err));
    EXPECT_NE(err.find("Bogus"), std::string::npos);
}

TEST(KeyScript, RefusesBadWaitsAndShotNamesOutsideTheShotsFolder) {
    const char* bad[] = {"{wait -5}", "{wait x}", "{wait 5x}", "{wait }", "{wait 99999999999999999999}",
                         "{wait 65537}", "{shot ../up}", "{shot a/b}", "{shot ..}", "{shot .}", "{shot }"};
    for (const char* s : bad) {
        std::vector<keyscript::Item> items;
        std::string err;
        EXPECT_FALSE(keyscript::parse(s, items, err)) << s;
        EXPECT_FALSE(err.empty()) << s;
    }
    std::vector<keyscript::Item> items;
    std::string err;
    ASSERT_TRUE(keyscript::parse("{wait 0}{wait 65536}{shot a.b-c d}", items, err)) << err;
    EXPECT_EQ(items[1].ticks, 65536);
    EXPECT_EQ(items[2].name, "a.b-c d");
}
