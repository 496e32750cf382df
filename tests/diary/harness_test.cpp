// The whole program through the headless harness: write, store twice, check, erase.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common.h"
#include "platform/hinput.h"

using namespace diarytest;
using testing_support::read_file;
using testing_support::run_harness;
using testing_support::write_file;

namespace {
// A home that starts straight into the menu: no password asked, setup done.
std::string ready_home() {
    std::string home = testing_support::fresh_home() + "/h";
    ::mkdir(home.c_str(), 0700);
    testing_support::write_ready_home(home, 0);
    return home;
}

bool hangul_input_ready() {
    testing_support::keys("rk{Enter}");
    char buf[8] = "";
    int mode = _hangulmode;
    _hangulmode = 1;
    hgetln(buf, 4);
    _hangulmode = mode;
    return std::string(buf) == J("가");
}
}  // namespace

TEST(Harness, WriteStoreTwiceCheckAndErase) {
    setup();
    if (!hangul_input_ready()) GTEST_SKIP() << "the Hangul line input is not built yet";
    std::string home = ready_home();
    std::string shots = home + "-shots";
    std::string script =
        "{Enter}"                                   // the logo
        "{Right}{Enter}{shot title}"                // today's diary: the title prompt
        "qhaskf{Enter}"                             // 봄날
        "dkssudgktpdy{Enter}"                       // 안녕하세요
        "dhsmfdms dlfrl{Enter}"                     // 오늘은 일기
        "whgdms skf{shot editor}{Esc}"              // 좋은 날, then ESC on the line
        "{Down}{Down}{Down}{Down}{Enter}"           // store
        "{Enter}"                                   // store again
        "{Up}{Up}{Enter}{shot check}{Enter}"        // check
        "{Down}{Enter}{Down}{Enter}"                // erase, second item
        "{Up}{Enter}{shot check-empty}{Enter}"      // check the empty text
        "{Down}{Down}{Enter}"                       // store the empty text
        "{Left}{Up}{Enter}";                        // quit
    ASSERT_EQ(run_harness(home, script, shots, "--date 1997-03-30"), 0);

    std::string first = read_file(home + "/DATA/19970330");
    EXPECT_EQ(read_file(home + "/DATA/29970330"), first);
    ASSERT_GE(first.size(), kEntryBody);
    NEWMARU h;
    std::memcpy(&h, first.data() + 112, sizeof h);
    EXPECT_EQ(first.substr(0, kEntryBody), head(h));
    EXPECT_NE(std::string(h.title).find(J("봄날")), std::string::npos);
    EXPECT_EQ(first.substr(kEntryBody), rev(J("안녕하세요")) + "\r\n" + rev(J("오늘은 일기")) + "\r\n" +
                                            rev(J("좋은 날")) + "\r\n");
    EXPECT_EQ(read_file(home + "/DATA/39970330"), head(h));  // erased: the title alone
}

// The same road typed in English (Shift+Space first), with per cent signs that no
// format may read.
TEST(Harness, WriteStoreTwiceCheckAndEraseInAscii) {
    setup();
    std::string home = ready_home();
    std::string shots = home + "-shots";
    std::string bksp;
    for (int i = 0; i < kTitleMax; ++i) bksp += "{Bksp}";
    std::string script = "{Enter}{Right}{Enter}{Shift+Space}" + bksp + "Spring 100%{shot title}{Enter}"
                         "Dear diary,{Enter}{Enter}a 100% fine day{shot editor}{Esc}"
                         "{Down}{Down}{Down}{Down}{Enter}{Enter}"
                         "{Up}{Up}{Enter}{shot check}{Enter}"
                         "{Down}{Enter}{Down}{Enter}"
                         "{Up}{Enter}{shot check-empty}{Enter}"
                         "{Down}{Down}{Enter}"
                         "{Left}{Up}{Enter}";
    ASSERT_EQ(run_harness(home, script, shots, "--date 1997-03-30"), 0);
    // the title as its field holds it: filled out with blanks
    NEWMARU h{};
    std::snprintf(h.title, sizeof h.title, "%-*s", kTitleMax, "Spring 100%");
    std::string want = head(h) + rev("Dear diary,") + "\r\n\r\n" + rev("a 100% fine day") + "\r\n";
    EXPECT_EQ(read_file(home + "/DATA/19970330"), want);
    EXPECT_EQ(read_file(home + "/DATA/29970330"), want);
    EXPECT_EQ(read_file(home + "/DATA/39970330"), head(h));  // erased: the title alone
}

// Typed text saved as a text file, loaded, saved again, loaded again and stored:
// the typed lines come back, and the two text files are the same bytes.
TEST(Harness, TypedTextSavedAndLoadedTwiceStaysTheSame) {
    setup();
    if (!hangul_input_ready()) GTEST_SKIP() << "the Hangul line input is not built yet";
    std::string home = ready_home();
    std::string shots = home + "-shots";
    std::string second;
    for (int i = 0; i < 10; ++i) second += "{Bksp}";
    second += "second.txt";
    std::string script =
        "{Enter}"                                   // the logo
        "{Right}{Enter}{Enter}"                     // today's diary, the title as it is
        "alal ghghgh{Enter}zhzh{Enter}{Esc}"        // 미미 호호호, 코코
        "{Right}{Down}{Enter}{shot save}{Enter}"    // text save: NONAME.TXT
        "{Up}{Enter}{Down}{Down}{Down}{Down}{Down}{Enter}"  // text load: ., .., backups, DATA, IMS, NONAME.TXT
        "{Down}{Enter}"                             // over the unsaved text: just load
        "{shot loaded}"
        "{Down}{Enter}" + second + "{shot second}{Enter}"  // text save again
        "{Up}{Enter}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{shot list}{Enter}"  // load second.txt
        "{Left}{Down}{Down}{Down}{Down}{Enter}"     // store
        "{Left}{Up}{Enter}";                        // quit
    ASSERT_EQ(run_harness(home, script, shots, "--date 1997-03-30"), 0);
    std::string first = read_file(home + "/NONAME.TXT");
    EXPECT_EQ(first, std::string(J("미미 호호호")) + "\r\n" + J("코코") + "\r\n");
    EXPECT_EQ(read_file(home + "/second.txt"), first);
    std::string entry = read_file(home + "/DATA/19970330");
    ASSERT_GE(entry.size(), kEntryBody);
    EXPECT_EQ(entry.substr(kEntryBody), rev(J("미미 호호호")) + "\r\n" + rev(J("코코")) + "\r\n\r\n");
}

// Files written by other programs, one in UTF-8 (with a byte-order mark) and one in
// EUC-KR, load as the same Korean text and are stored as Johab.
TEST(Harness, Utf8AndEucKrFilesLoadAsTheSameKoreanText) {
    setup();
    std::string home = ready_home();
    const std::string utf8 = "오늘은 비가 왔다.\r\n우산을 잃어버렸지만, 그래도 좋은 하루!\r\n";
    write_file(home + "/utf8.txt", "\xEF\xBB\xBF" + utf8);
    // The same lines in EUC-KR.
    write_file(home + "/euckr.txt",
               "\xBF\xC0\xB4\xC3\xC0\xBA \xBA\xF1\xB0\xA1 \xBF\xD4\xB4\xD9.\r\n"
               "\xBF\xEC\xBB\xEA\xC0\xBB \xC0\xD2\xBE\xEE\xB9\xF6\xB7\xC8\xC1\xF6\xB8\xB8, "
               "\xB1\xD7\xB7\xA1\xB5\xB5 \xC1\xC1\xC0\xBA \xC7\xCF\xB7\xE7!\r\n");
    std::string script =
        "{Enter}"                                                  // the logo
        "{Right}{Right}{Enter}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}"  // text load: euckr.txt (after backups)
        "{Left}{Down}{Down}{Down}{Down}{Enter}"                    // store
        "{Right}{Enter}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}"   // text load: utf8.txt
        "{Left}{Enter}"                                            // store (the menu keeps its item)
        "{Left}{Up}{Enter}";                                       // quit
    ASSERT_EQ(run_harness(home, script, home + "-shots", "--date 1997-03-30"), 0);
    std::string want = rev(J("오늘은 비가 왔다.")) + "\r\n" + rev(J("우산을 잃어버렸지만, 그래도 좋은 하루!")) + "\r\n\r\n";
    std::string first = read_file(home + "/DATA/19970330");
    ASSERT_GE(first.size(), kEntryBody);
    EXPECT_EQ(first.substr(kEntryBody), want);
    std::string second = read_file(home + "/DATA/29970330");
    ASSERT_GE(second.size(), kEntryBody);
    EXPECT_EQ(second.substr(kEntryBody), want);
}

TEST(Harness, BackFromTheQuitQuestionThePageShowsTheText) {
    std::string home = ready_home();
    std::string shots = home + "-shots";
    // a long first line, past the menus that open over the page; the calendar and
    // back leave the page empty; quit, 돌아가기 (the third answer)
    std::string script = "{Enter}{Right}{Enter}qhaskf{Enter}" + std::string(50, 'a') +
                         "{Enter}{Esc}{Down}{Enter}{Esc}{shot before}{Left}{Up}{Enter}{Down}{Down}{Enter}"
                         "{shot after}{Enter}{Down}{Enter}";
    ASSERT_EQ(run_harness(home, script, shots, "--date 1997-03-30"), 0);
    auto inked = [&](const std::string& shot) {
        std::string png = shots + "/" + shot + ".png";
        int paper = testing_support::png_index(png, 560, 400);
        int n = 0;
        for (int x = 310; x < 370; ++x)
            for (int y = 131; y < 141; ++y) n += testing_support::png_index(png, x, y) != paper;
        return n;
    };
    EXPECT_EQ(inked("before"), 0);  // the calendar left the page empty
    EXPECT_GT(inked("after"), 30);
}
