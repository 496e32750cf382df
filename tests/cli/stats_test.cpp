// marubyeol stats: the figures of diaries with known days, streaks, tags, weather
// and moods, read back from the JSON; and the whole-tag search.
#include <gtest/gtest.h>

#include "cli/json.h"
#include "common.h"

using namespace clitest;
using testing_support::fresh_home;

namespace {
struct Fixture {
    const char* date;  // YYYY-MM-DD
    int index;
    const char* title;
    std::vector<const char*> lines;
    int weather = 0, mood = 0;
};

void put(const std::string& home, const Fixture& f) {
    int y = std::stoi(std::string(f.date, 4)), m = std::stoi(std::string(f.date + 5, 2)),
        d = std::stoi(std::string(f.date + 8, 2));
    EntryFile e;
    std::string t = jb(f.title);
    std::memcpy(e.head.title, t.data(), std::min<size_t>(t.size(), kTitleMax));
    e.head.weather = int16_t(f.weather);
    e.head.condition = int16_t(f.mood);
    for (const char* l : f.lines) e.lines.push_back(jb(l));
    std::filesystem::create_directories(home + "/DATA");
    testing_support::write_file(home + "/DATA/" + entry_name(entry_number(y, m, d, f.index)), entry_image(e));
}

json::Value stats(const std::string& home, std::vector<std::string> extra) {
    std::vector<std::string> args{"stats", "--json"};
    args.insert(args.end(), extra.begin(), extra.end());
    Result r = run(args, home);
    EXPECT_EQ(r.code, 0) << r.err;
    json::Value v;
    std::string error;
    EXPECT_TRUE(json::parse(r.out, v, error)) << error << "\n" << r.out;
    return v;
}

int num(const json::Value& v, const char* name) {
    const json::Value* m = v.get(name);
    return m && m->kind == json::Value::Number ? std::stoi(m->text) : -1;
}

// "days from to" of a streak, "0 null null" when there is none.
std::string streak(const json::Value& v, const char* name) {
    const json::Value* s = v.get(name);
    if (!s) return "missing";
    auto text = [&](const char* k) {
        const json::Value* x = s->get(k);
        return !x ? "missing" : x->kind == json::Value::Null ? "null" : x->text;
    };
    return std::to_string(num(*s, "days")) + " " + text("from") + " " + text("to");
}

std::string list(const json::Value* v) {
    std::string o;
    for (const json::Value& i : v->items) o += (o.empty() ? "" : " ") + i.text;
    return o;
}
}  // namespace

TEST(StatsCommand, FiguresOfKnownDiaries) {
    struct Case {
        const char* what;
        std::vector<Fixture> entries;
        std::vector<std::string> args;  // after --json
        int days, entries_n;
        const char* longest;
        const char* current;
        const char* weekdays;
    } cases[] = {
        {"no entries at all", {}, {"--today", "2026-03-01"}, 0, 0, "0 null null", "0 null null", "0 0 0 0 0 0 0"},
        {"a streak across a month end, ending today",
         {{"2026-01-30", 1, "", {"a"}}, {"2026-01-31", 1, "", {"a"}}, {"2026-02-01", 1, "", {"a"}},
          {"2026-02-02", 1, "", {"a"}}, {"2026-01-20", 1, "", {"a"}}},
         {"--today", "2026-02-02"}, 5, 5, "4 2026-01-30 2026-02-02", "4 2026-01-30 2026-02-02", "1 1 1 0 0 1 1"},
        {"the current run may end yesterday, not earlier",
         {{"2026-02-01", 1, "", {}}, {"2026-02-02", 1, "", {}}}, {"--today", "2026-02-03"}, 2, 2,
         "2 2026-02-01 2026-02-02", "2 2026-02-01 2026-02-02", "1 1 0 0 0 0 0"},
        {"a run that ended two days ago is no current one",
         {{"2026-02-01", 1, "", {}}, {"2026-02-02", 1, "", {}}}, {"--today", "2026-02-04"}, 2, 2,
         "2 2026-02-01 2026-02-02", "0 null null", "1 1 0 0 0 0 0"},
        {"a streak across a year end",
         {{"2025-12-30", 1, "", {}}, {"2025-12-31", 1, "", {}}, {"2026-01-01", 1, "", {}}},
         {"--today", "2026-01-01"}, 3, 3, "3 2025-12-30 2026-01-01", "3 2025-12-30 2026-01-01", "0 0 1 1 1 0 0"},
        {"one year's figures stop at its end; the current run is the diary's",
         {{"2025-12-30", 1, "", {}}, {"2025-12-31", 1, "", {}}, {"2026-01-01", 1, "", {}}},
         {"--today", "2026-01-01", "--year", "2026"}, 1, 1, "1 2026-01-01 2026-01-01", "3 2025-12-30 2026-01-01",
         "0 0 0 0 1 0 0"},
        {"a leap day in a run",
         {{"2024-02-28", 1, "", {}}, {"2024-02-29", 1, "", {}}, {"2024-03-01", 1, "", {}}},
         {"--today", "2024-06-01"}, 3, 3, "3 2024-02-28 2024-03-01", "0 null null", "0 0 0 1 1 1 0"},
        {"no leap day in 1900 (the day after 28 February is 1 March)",
         {{"1900-02-28", 1, "", {}}, {"1900-03-01", 1, "", {}}}, {"--today", "1900-03-02"}, 2, 2,
         "2 1900-02-28 1900-03-01", "2 1900-02-28 1900-03-01", "0 0 0 1 1 0 0"},
        {"a day with nine entries is one day written",
         {{"2026-05-05", 1, "", {}}, {"2026-05-05", 2, "", {}}, {"2026-05-05", 3, "", {}}, {"2026-05-05", 4, "", {}},
          {"2026-05-05", 5, "", {}}, {"2026-05-05", 6, "", {}}, {"2026-05-05", 7, "", {}}, {"2026-05-05", 8, "", {}},
          {"2026-05-05", 9, "", {}}},
         {"--today", "2026-05-05"}, 1, 9, "1 2026-05-05 2026-05-05", "1 2026-05-05 2026-05-05", "0 0 1 0 0 0 0"},
        {"an entry on day 0 of a month counts as an entry, not as a day",
         {{"2026-05-00", 1, "", {}}, {"2026-05-01", 1, "", {}}}, {"--today", "2026-05-01"}, 1, 2,
         "1 2026-05-01 2026-05-01", "1 2026-05-01 2026-05-01", "0 0 0 0 0 1 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string home = fresh_home();
        for (const Fixture& f : c.entries) put(home, f);
        json::Value v = stats(home, c.args);
        EXPECT_EQ(num(v, "days"), c.days);
        EXPECT_EQ(num(v, "entries"), c.entries_n);
        EXPECT_EQ(streak(v, "longest_streak"), c.longest);
        EXPECT_EQ(streak(v, "current_streak"), c.current);
        ASSERT_TRUE(v.get("weekdays"));
        EXPECT_EQ(list(v.get("weekdays")), c.weekdays);
        ASSERT_TRUE(v.get("months"));
        EXPECT_EQ(v.get("months")->items.size(), 12u);
    }
}

TEST(StatsCommand, WhatIsCounted) {
    std::string home = fresh_home();
    // titles are padded with spaces as the editor leaves them
    put(home, {"2026-03-01", 1, "봄날 #여행                  ", {"오늘은 바다를 봤다 #여행을 #Work", "", "hello  world 12"},
               1, 4});
    put(home, {"2026-03-02", 1, "", {"#work 그리고 #work", "#여행, #가족!"}, 1, 0});
    put(home, {"2026-04-02", 1, "", {"#가족"}, 4, 5});
    put(home, {"2026-04-03", 1, "", {"#"}, 9, -1});  // codes out of range read as not set
    put(home, {"2025-04-03", 1, "", {"작년 #여행"}, 7, 1});
    json::Value v = stats(home, {"--today", "2026-04-03", "--year", "2026"});
    EXPECT_EQ(num(v, "entries"), 4);
    EXPECT_EQ(num(v, "lines"), 6);  // the empty line and the titles are not counted
    // 봄날 여행 + 오늘은 바다를 봤다 여행을 + 그리고 + 여행 가족 + 가족
    EXPECT_EQ(num(v, "syllables"), 4 + 11 + 3 + 4 + 2);
    // 2 + 5 + 3, 3 + 2, 1, 1
    EXPECT_EQ(num(v, "words"), 10 + 5 + 1 + 1);
    const json::Value* months = v.get("months");
    ASSERT_TRUE(months);
    EXPECT_EQ(num(months->items[2], "entries"), 2);
    EXPECT_EQ(num(months->items[2], "syllables"), 22);
    EXPECT_EQ(num(months->items[3], "entries"), 2);
    EXPECT_EQ(num(months->items[3], "syllables"), 2);
    // the entries holding each tag, most used first; a tag in the title counts; ASCII
    // case does not; #여행을 is a tag of its own; a lone # is none; equal counts go
    // in the order of the text (ASCII before Hangul)
    std::string tags;
    for (const json::Value& t : v.get("tags")->items) tags += t.get("tag")->text + ":" + t.get("count")->text + " ";
    EXPECT_EQ(tags, "work:2 가족:2 여행:2 여행을:1 ");
    std::string weather, mood;
    for (const auto& [k, n] : v.get("weather")->members) weather += k + ":" + n.text + " ";
    for (const auto& [k, n] : v.get("mood")->members) mood += k + ":" + n.text + " ";
    EXPECT_EQ(weather, "1:2 4:1 ");
    EXPECT_EQ(mood, "4:1 5:1 ");
    // the whole diary: last year's entry too, and this year's months
    json::Value all = stats(home, {"--today", "2026-04-03"});
    EXPECT_EQ(num(all, "entries"), 5);
    EXPECT_EQ(num(all, "months_year"), 2026);
    EXPECT_EQ(all.get("tags")->items[0].get("tag")->text, "여행");
    EXPECT_EQ(all.get("tags")->items[0].get("count")->text, "3");
}

TEST(StatsCommand, TextBadArgumentsAndUnreadableEntries) {
    std::string home = fresh_home();
    put(home, {"2026-03-01", 1, "봄", {"바다 #여행"}, 1, 4});
    Result t = run({"stats", "--today", "2026-03-01"}, home);
    EXPECT_EQ(t.code, 0);
    EXPECT_NE(t.out.find("쓴 날"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find(" 3월      5자  1편 ████"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("#여행 1"), std::string::npos);
    EXPECT_NE(t.out.find("맑음 1"), std::string::npos);
    EXPECT_NE(t.out.find("좋음 1"), std::string::npos);
    for (auto args : std::vector<std::vector<std::string>>{{"stats", "--year", "26"},
                                                           {"stats", "--today", "2026-02-30"},
                                                           {"stats", "--year"},
                                                           {"stats", "--jsn"},
                                                           {"stats", "--home", home + "/none"}}) {
        Result b = run(args, home);
        EXPECT_EQ(b.code, 2) << args.back();
        EXPECT_FALSE(b.err.empty());
    }
    testing_support::write_file(home + "/DATA/10260302", "short");
    Result r = run({"stats", "--json", "--today", "2026-03-02"}, home);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("1 entries could not be read"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\"entries\": 1,"), std::string::npos);
}

TEST(SearchCommand, AWholeTag) {
    std::string home = fresh_home();
    put(home, {"2026-03-01", 1, "", {"제주 #여행"}});
    put(home, {"2026-03-02", 1, "", {"#여행을 떠나요"}});
    put(home, {"2026-03-03", 1, "#여행. 끝", {}});
    put(home, {"2026-03-04", 1, "", {"여행 이야기"}});
    put(home, {"2026-03-05", 1, "", {"#WORK 시작"}});
    Result r = run({"search", "#여행"}, home);
    EXPECT_EQ(r.out, "2026-03-01 1 : 제주 #여행\n2026-03-03 1 #여행. 끝: #여행. 끝\n");
    r = run({"search", "#여행을"}, home);
    EXPECT_EQ(r.out, "2026-03-02 1 : #여행을 떠나요\n");
    EXPECT_EQ(run({"search", "#여"}, home).code, 1);  // no part of a tag, no unfinished syllable
    EXPECT_EQ(run({"search", "#work"}, home).out, "2026-03-05 1 : #WORK 시작\n");
    // a word that merely starts with # is matched as before
    EXPECT_EQ(run({"search", "#여행."}, home).out, "2026-03-03 1 #여행. 끝: #여행. 끝\n");
}

TEST(DayFields, ExportsCarryWeatherMoodAndTagsAndMarkdownGivesThemBack) {
    std::string home = fresh_home();
    put(home, {"2026-03-01", 1, "봄 #여행", {"바다 #가족 #여행"}, 1, 4});
    put(home, {"2026-03-01", 2, "", {"비가 왔다"}, 4, 0});
    put(home, {"2026-03-02", 1, "", {"기분만"}, 0, 5});
    put(home, {"2026-03-03", 1, "", {"아무것도"}, 0, 0});
    Result j = run({"export", "--format", "json"}, home);
    ASSERT_EQ(j.code, 0) << j.err;
    json::Value v;
    std::string error;
    ASSERT_TRUE(json::parse(j.out, v, error)) << error;
    ASSERT_EQ(v.items.size(), 4u);
    EXPECT_EQ(v.items[0].get("weather")->text, "1");
    EXPECT_EQ(v.items[0].get("mood")->text, "4");
    EXPECT_EQ(list(v.items[0].get("tags")), "여행 가족");
    EXPECT_EQ(v.items[1].get("weather")->text, "4");
    EXPECT_EQ(v.items[1].get("mood")->text, "0");
    EXPECT_EQ(v.items[3].get("tags")->items.size(), 0u);

    Result md = run({"export", "--format", "md"}, home);
    ASSERT_EQ(md.code, 0);
    EXPECT_NE(md.out.find("# 2026-03-01 1 봄 #여행\n<!-- marubyeol day weather 1 맑음, mood 4 좋음 -->\n\n바다"),
              std::string::npos)
        << md.out;
    EXPECT_NE(md.out.find("<!-- marubyeol day weather 4 비 -->"), std::string::npos);
    EXPECT_NE(md.out.find("<!-- marubyeol day mood 5 아주 좋음 -->"), std::string::npos);
    EXPECT_EQ(md.out.find("header"), std::string::npos);
    testing_support::write_file(home + "/day.md", md.out);
    std::string copy = fresh_home() + "/copy";
    Result in = run({"import", "--home", copy, home + "/day.md"}, home);
    ASSERT_EQ(in.code, 0) << in.err;
    auto a = files(home + "/DATA"), b = files(copy + "/DATA");
    EXPECT_EQ(a, b);

    // a header holding more than that keeps its whole form, weather and mood in it
    EntryFile odd;
    odd.head.todate = 35000.5;
    odd.head.weather = 7;
    odd.head.condition = 2;
    odd.lines.push_back("x");
    std::string odd_home = fresh_home();
    std::filesystem::create_directories(odd_home + "/DATA");
    testing_support::write_file(odd_home + "/DATA/10260304", entry_image(odd));
    Result md2 = run({"export", "--format", "md"}, odd_home);
    EXPECT_NE(md2.out.find("<!-- marubyeol header "), std::string::npos);
    EXPECT_EQ(md2.out.find("<!-- marubyeol day"), std::string::npos);
    testing_support::write_file(odd_home + "/odd.md", md2.out);
    std::string copy2 = fresh_home() + "/copy2";
    ASSERT_EQ(run({"import", "--home", copy2, odd_home + "/odd.md"}, odd_home).code, 0);
    EXPECT_EQ(files(odd_home + "/DATA"), files(copy2 + "/DATA"));

    // another diary's export brings no weather or mood
    std::string other = fresh_home();
    testing_support::write_file(other + "/jrnl.json",
                                R"({"entries": [{"title": "t", "body": "b", "date": "2021-04-08", "time": "09:00"}]})");
    ASSERT_EQ(run({"import", "--home", other + "/h", other + "/jrnl.json"}, other).code, 0);
    std::string bytes = testing_support::read_file(other + "/h/DATA/10210408");
    ASSERT_GE(bytes.size(), kEntryBody);
    NEWMARU h;
    std::memcpy(&h, bytes.data() + 112, sizeof h);
    EXPECT_EQ(h.weather, 0);
    EXPECT_EQ(h.condition, 0);
}
