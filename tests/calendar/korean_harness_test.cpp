// The Korean calendar on the month view through the real program: February 2027
// (설날 with a substitute holiday, 입춘, a lunar anniversary, today), looked at
// in shots and checked at the pixels that carry the marks.
#include <gtest/gtest.h>

#include <string>

#include "calendar_support.h"

using namespace cal_test;
using testing_support::write_file;

namespace {

TEST(KoreanCalendarHarness, FebruaryOf2027) {
    std::string h = home();
    const std::string shots = std::string(MB_TEST_SHOTS) + "/korean";
    ::mkdir(MB_TEST_SHOTS, 0755);
    ::mkdir(shots.c_str(), 0755);
    testing_support::write_ready_home(h, 0, "tester", "12345");
    write_file(h + "/anniversaries.txt", "음력 01-03 할머니 생신\n02-14 결혼기념일\n");
    put_entry(2027, 2, 9, 1, entry_file("nine", {"x"}));
    const std::string script =
        "{Enter}{Right}{Down}{Enter}{shot month}"// the calendar opens at today's month
        "{Enter}{Right}{Right}{Down}{shot lens}"   // the lens on 9 February
        "a{shot dialog}{Down}{Enter}{shot name}toddlf{Enter}{shot added}"  // 생일 on lunar 1.3
        "{Click 530 425}{shot dialog2}{Down}{Down}{Enter}{shot removed}"  // the mouse: out with 할머니 생신 on 9 February
        "{Esc}{Left}{shot january}{Esc}";
    EXPECT_EQ(testing_support::run_harness(h, script, shots, "--date 2027-02-10"), 3);
    EXPECT_EQ(testing_support::read_file(h + "/anniversaries.txt"), "02-14 결혼기념일\n음력 01-03 생일\n");
    // the editor names the day's holiday and anniversary beside the date
    EXPECT_EQ(testing_support::run_harness(h, "{Enter}{Right}{Enter}{shot editor}", shots, "--date 2027-02-09"), 3);
}

}  // namespace
