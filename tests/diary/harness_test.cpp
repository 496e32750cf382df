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
    // Earlier tests may leave the editor's hooks or another layout behind.
    _hookinsertmodetoggle = nullptr;
    _hookhangulmodetoggle = nullptr;
    _hookhgetln = nullptr;
    _alpha2hantbl = _alpha2hantbl2;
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

// The same road with ASCII text, for as long as the line input has no Hangul.
TEST(Harness, WriteStoreTwiceCheckAndEraseInAscii) {
    setup();
    if (hangul_input_ready()) GTEST_SKIP() << "covered by the Hangul run";
    std::string home = ready_home();
    std::string shots = home + "-shots";
    std::string bksp;
    for (int i = 0; i < kTitleMax; ++i) bksp += "{Bksp}";
    std::string script = "{Enter}{Right}{Enter}" + bksp + "Spring 100%{shot title}{Enter}"
                         "Dear diary,{Enter}{Enter}a 100% fine day{shot editor}{Esc}"
                         "{Down}{Down}{Down}{Down}{Enter}{Enter}"
                         "{Up}{Up}{Enter}{shot check}{Enter}"
                         "{Down}{Enter}{Down}{Enter}"
                         "{Up}{Enter}{shot check-empty}{Enter}"
                         "{Down}{Down}{Enter}"
                         "{Left}{Up}{Enter}";
    ASSERT_EQ(run_harness(home, script, shots, "--date 1997-03-30"), 0);
    NEWMARU h{};
    std::strcpy(h.title, "Spring 100%");
    std::string want = head(h) + rev("Dear diary,") + "\r\n\r\n" + rev("a 100% fine day") + "\r\n";
    EXPECT_EQ(read_file(home + "/DATA/19970330"), want);
    EXPECT_EQ(read_file(home + "/DATA/29970330"), want);
    EXPECT_EQ(read_file(home + "/DATA/39970330"), head(h));
}
