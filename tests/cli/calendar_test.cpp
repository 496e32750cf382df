// The calendar and anniversary commands, and the anniversaries file.
#include <gtest/gtest.h>

#include "calendar/anniversary.h"
#include "cli/json.h"
#include "common.h"

using namespace clitest;
using testing_support::fresh_home;
using testing_support::read_file;
using testing_support::write_file;

namespace {

// February 2027 as Korean calendars print it: 설날 on 6 to 8 February (Sunday
// the 7th, so the 9th is a substitute holiday), 입춘 on the 4th, 우수 on the 19th.
TEST(CalendarCommand, AMonthWithLunarDaysHolidaysTermsAndAnniversaries) {
    std::string home = fresh_home();
    write_file(home + "/anniversaries.txt", "# ours\n음력 01-03 할머니 생신\n02-14 결혼기념일\n");
    Result r = run({"calendar", "2027", "2"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "             2027년 2월\n"
              "   일   월   화   수   목   금   토\n"
              "        1    2    3    4^   5    6*\n"
              "       25   26   27   28   29   30\n"
              "   7*   8*   9*  10   11   12   13\n"
              " 1.1    2    3    4    5    6    7\n"
              "  14+  15   16   17   18   19^  20\n"
              "   8    9   10   11   12   13   14\n"
              "  21   22   23   24   25   26   27\n"
              "  15   16   17   18   19   20   21\n"
              "  28\n"
              "  22\n"
              " 4일 (목) 입춘 10:46 (음력 2026년 12월 28일)\n"
              " 6일 (토) 설날 (음력 2026년 12월 30일)\n"
              " 7일 (일) 설날 (음력 2027년 1월 1일)\n"
              " 8일 (월) 설날 (음력 2027년 1월 2일)\n"
              " 9일 (화) 대체공휴일(설날), 할머니 생신 (음력 2027년 1월 3일)\n"
              "14일 (일) 결혼기념일 (음력 2027년 1월 8일)\n"
              "19일 (금) 우수 06:33 (음력 2027년 1월 13일)\n"
              "\n* 공휴일  + 기념일  ^ 절기\n");
    // a leap month's first day is marked 윤
    Result leap = run({"calendar", "2025", "7"}, home);
    EXPECT_NE(leap.out.find("윤6.1"), std::string::npos) << leap.out;
}

TEST(CalendarCommand, AYearAsJsonOneObjectADay) {
    std::string home = fresh_home();
    put_entry(home, "10240210", "설", {"떡국"});
    put_entry(home, "20240210", "둘", {"세배"});
    write_file(home + "/anniversaries.txt", "음력 01-03 할머니 생신\n");
    Result r = run({"calendar", "2024", "--json"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    json::Value v;
    std::string error;
    ASSERT_TRUE(json::parse(r.out, v, error)) << error;
    ASSERT_EQ(v.kind, json::Value::Array);
    ASSERT_EQ(v.items.size(), 366u);
    auto day = [&](int index) -> const json::Value& { return v.items[size_t(index)]; };
    auto names = [](const json::Value* a) {
        std::string s;
        for (const json::Value& x : a->items) s += (s.empty() ? "" : ",") + x.text;
        return s;
    };
    const json::Value& jan1 = day(0);
    EXPECT_EQ(jan1.get("date")->text, "2024-01-01");
    EXPECT_EQ(jan1.get("weekday")->text, "1");
    EXPECT_EQ(jan1.get("lunar")->get("month")->text, "11");
    EXPECT_EQ(jan1.get("lunar")->get("day")->text, "20");
    EXPECT_EQ(names(jan1.get("holidays")), "신정");
    const json::Value& seol = day(40);  // 10 February
    EXPECT_EQ(seol.get("date")->text, "2024-02-10");
    EXPECT_EQ(seol.get("lunar")->get("year")->text, "2024");
    EXPECT_EQ(seol.get("lunar")->get("day")->text, "1");
    EXPECT_FALSE(seol.get("lunar")->get("leap")->b);
    EXPECT_EQ(names(seol.get("holidays")), "설날");
    EXPECT_EQ(seol.get("entries")->text, "2");
    EXPECT_EQ(seol.get("term")->kind, json::Value::Null);
    EXPECT_EQ(names(day(42).get("holidays")), "대체공휴일");  // 12 February
    EXPECT_EQ(names(day(42).get("anniversaries")), "할머니 생신");
    EXPECT_EQ(day(125).get("date")->text, "2024-05-05");
    EXPECT_EQ(day(125).get("term")->text, "입하");
    EXPECT_EQ(names(day(125).get("holidays")), "어린이날");
    EXPECT_EQ(day(365).get("date")->text, "2024-12-31");
    // outside the lunar table
    Result old = run({"calendar", "1300", "1", "--json"}, home);
    ASSERT_EQ(old.code, 0);
    ASSERT_TRUE(json::parse(old.out, v, error)) << error;
    ASSERT_EQ(v.items.size(), 31u);
    EXPECT_EQ(v.items[0].get("lunar")->kind, json::Value::Null);
    // no diary home: the calendar still, with no entries
    Result none = run({"calendar", "2024", "2", "--json"}, home + "/none");
    ASSERT_EQ(none.code, 0) << none.err;
    EXPECT_NE(none.out.find("\"entries\": 0"), std::string::npos);
}

TEST(CalendarCommand, BadArguments) {
    std::string home = fresh_home();
    for (auto args : std::vector<std::vector<std::string>>{{"calendar", "0"},
                                                           {"calendar", "10000"},
                                                           {"calendar", "2024", "13"},
                                                           {"calendar", "2024", "0"},
                                                           {"calendar", "2024", "1", "1"},
                                                           {"calendar", "--bogus"},
                                                           {"calendar", "two"}}) {
        Result r = run(args, home);
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_FALSE(r.err.empty()) << args.back();
    }
    EXPECT_EQ(run({"calendar", "9999", "12"}, home).code, 0);
    EXPECT_EQ(run({"calendar", "1", "1"}, home).code, 0);
    EXPECT_NE(run({"calendar", "--help"}, home).out.find("Usage: marubyeol calendar"), std::string::npos);
}

TEST(AnniversaryCommand, AddListRemoveKeepTheFileAsTheUserWroteIt) {
    std::string home = fresh_home();
    write_file(home + "/anniversaries.txt", "# 우리 집\n05-14 결혼기념일\n13-40 잘못된 줄\n");
    Result a = run({"anniversary", "add", "--lunar", "03-02", "할머니", "기일"}, home);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, "음력 03-02 할머니 기일\n");
    EXPECT_EQ(run({"anniversary", "add", "--", "02-29", "-윤일 생일"}, home).code, 0);
    Result l = run({"anniversary", "list"}, home);
    EXPECT_EQ(l.code, 0);
    EXPECT_EQ(l.out, "1 05-14 결혼기념일\n2 음력 03-02 할머니 기일\n3 02-29 -윤일 생일\n");
    EXPECT_NE(l.err.find("line 3: 13-40 잘못된 줄"), std::string::npos) << l.err;
    Result rm = run({"anniversary", "remove", "1"}, home);
    EXPECT_EQ(rm.code, 0) << rm.err;
    EXPECT_EQ(rm.out, "removed 05-14 결혼기념일\n");
    // the comment and the damaged line stay for the user to mend
    EXPECT_EQ(read_file(home + "/anniversaries.txt"),
              "# 우리 집\n13-40 잘못된 줄\n음력 03-02 할머니 기일\n02-29 -윤일 생일\n");
    EXPECT_EQ(run({"anniversary", "remove", "9"}, home).code, 1);
    for (auto args : std::vector<std::vector<std::string>>{{"anniversary"},
                                                           {"anniversary", "add", "02-30", "없는 날"},
                                                           {"anniversary", "add", "--lunar", "01-31", "없는 날"},
                                                           {"anniversary", "add", "0514", "붙은 날"},
                                                           {"anniversary", "add", "05-14"},
                                                           {"anniversary", "add", "05-14", std::string(61, 'x')},
                                                           {"anniversary", "remove", "x"},
                                                           {"anniversary", "bogus"}}) {
        Result r = run(args, home);
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_FALSE(r.err.empty()) << args.back();
    }
}

TEST(Anniversaries, WhenTheyComeBack) {
    Anniversaries list = read_anniversaries(
        "음력 02-10 윤달 핑계\n"
        "음력 12-30 섣달 그믐 제사\n"
        "02-29 윤일 생일\n"
        "lunar 08-15 한가위\n"
        "12-25  성탄  \n");
    ASSERT_EQ(list.days.size(), 5u);
    EXPECT_TRUE(list.damaged.empty());
    EXPECT_EQ(list.days[4].name, "성탄");
    auto on = [&](int y, int m, int d) {
        std::string s;
        for (const std::string& n : anniversaries_on(list, y, m, d)) s += (s.empty() ? "" : ",") + n;
        return s;
    };
    // 2023 has a leap 2nd month: the ordinary month's 10th only (1 March 2023), not 31 March
    EXPECT_EQ(on(2023, 3, 1), "윤달 핑계");
    EXPECT_EQ(on(2023, 3, 31), "");
    // the 12th lunar month of 2025 has 29 days: the 30th falls on its 29th (16 February 2026)
    EXPECT_EQ(korean::lunar_month_days(2025, 12, false), 29);
    EXPECT_EQ(on(2026, 2, 16), "섣달 그믐 제사");
    // that of 2023 has 30 days: on the 30th only (9 February 2024)
    EXPECT_EQ(on(2024, 2, 8), "");
    EXPECT_EQ(on(2024, 2, 9), "섣달 그믐 제사");
    EXPECT_EQ(on(2024, 2, 29), "윤일 생일");
    EXPECT_EQ(on(2024, 2, 28), "");
    EXPECT_EQ(on(2025, 2, 28), "윤일 생일");
    EXPECT_EQ(on(2024, 9, 17), "한가위");
    EXPECT_EQ(on(2300, 9, 17), "");  // no lunar date there
    EXPECT_EQ(on(2300, 12, 25), "성탄");
}

}  // namespace
