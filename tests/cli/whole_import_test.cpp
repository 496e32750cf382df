// Imports that are whole or not at all: the journal completed after a kill, an
// import run twice, every byte of an entry through the md and json exports, a
// Markdown file with a byte-order mark.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>

#include "common.h"
#include "diary/import_journal.h"

using namespace clitest;
using testing_support::fresh_home;
using testing_support::read_file;
using testing_support::write_file;

namespace {
// Every byte an entry file can hold in a line (all but CR), in lines of the
// entry's width, and the awkward ones where they matter most.
EntryFile every_byte() {
    EntryFile e;
    std::string t = "t\t\n";
    t += '\xFF';
    t += "\\x41 ";
    t += jb("제목");
    t += '\x88';  // a lone lead byte at the end of the title
    std::memcpy(e.head.title, t.data(), t.size());
    std::string all;
    for (int b = 0; b < 256; ++b)
        if (b != 0x0D) all += char(b);
    for (size_t i = 0; i < all.size(); i += kLineMax) e.lines.push_back(all.substr(i, kLineMax));
    for (const char* l : {"\t", "\n", "\nstarts with LF", "ends with LF\n", "\\x41", "\\x4", "\\", "#", "\\#", "\x1A",
                          "a\x1A" "b", "\xFF", "\x80\x80", "", "  "})
        e.lines.emplace_back(l);
    e.lines.emplace_back(std::string("\0a\0", 3));
    e.lines.push_back(jb("가나다") + std::string("\x84"));  // a lone lead byte at the end of a line
    e.lines.emplace_back("");  // a last empty line
    return e;
}

size_t entries_in(const std::string& dir) {
    size_t n = 0;
    std::error_code ec;
    for (auto& f : std::filesystem::directory_iterator(dir, ec)) n += f.path().filename().string().size() == 8;
    return n;
}
}  // namespace

TEST(WholeImport, EveryByteOfAnEntryComesBackThroughMarkdownAndJson) {
    std::string home = fresh_home();
    EntryFile odd = every_byte();
    std::filesystem::create_directories(home + "/DATA");
    write_file(home + "/DATA/19970305", entry_image(odd));
    EntryFile plain;
    std::string t = jb("그냥 제목") + std::string(34 - jb("그냥 제목").size(), ' ');  // the editor's padding
    std::memcpy(plain.head.title, t.data(), t.size());
    plain.lines = {"\ttab first", "mid\ttab", std::string(62, '\t')};
    write_file(home + "/DATA/29970305", entry_image(plain));
    const auto before = files(home + "/DATA");
    for (const char* format : {"md", "json"}) {
        std::string out = home + "/../" + std::filesystem::path(home).filename().string() + "." + format;
        Result r = run({"export", "--format", format, "-o", out}, home);
        ASSERT_EQ(r.code, 0) << r.err;
        std::string other = fresh_home() + "/fresh";
        r = run({"import", "--home", other, out}, home);
        ASSERT_EQ(r.code, 0) << format << ": " << r.err;
        EXPECT_EQ(files(other + "/DATA"), before) << format;
        std::remove(out.c_str());
    }
}

TEST(WholeImport, AMarkdownFileWithAByteOrderMarkIsTaken) {
    std::string home = fresh_home();
    for (const std::string& body : {std::string("x"), jb("가나")}) {  // UTF-8 or Johab after the mark
        write_file(home + "/bom.md", "\xEF\xBB\xBF# 1998-01-01 1 t\r\n\r\n" + body + "\r\n\r\n");
        std::string other = fresh_home() + "/fresh";
        Result r = run({"import", "--home", other, home + "/bom.md"}, home);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(entries_in(other + "/DATA"), 1u);
    }
}

TEST(WholeImport, RunTwiceAddsNothingTheSecondTime) {
    std::string home = fresh_home();
    put_entry(home, "19980101", "있던 것", {"already here"});
    // Two equal entries in one import are both written; the one equal to an entry
    // there before the import is not.
    write_file("in.md",
               "# 1998-01-01 1 있던 것\n\nalready here\n\n"
               "# 1998-01-01 2 새 것\n\nnew\n\n"
               "# 1998-01-01 3 새 것\n\nnew\n\n"
               "# 1998-01-02 1 다른 날\n\nother day\n\n");
    Result r = run({"import", "in.md"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("already there 1998-01-01 있던 것 (1 line)"), std::string::npos) << r.out;
    EXPECT_EQ(entries_in(home + "/DATA"), 4u);
    const auto once = files(home + "/DATA");
    r = run({"import", "in.md"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("wrote"), std::string::npos) << r.out;
    EXPECT_EQ(files(home + "/DATA"), once);
    // a dry run says the same
    r = run({"import", "--dry-run", "in.md"}, home);
    EXPECT_EQ(r.out.find("would write"), std::string::npos) << r.out;
}

TEST(WholeImport, AJournalLeftByAKillIsCompletedByTheNextImportStartOrExport) {
    for (const std::string by : {"import", "program", "export"}) {
        const bool by_program = by == "program";
        std::string home = fresh_home();
        testing_support::write_ready_home(home, 0);
        put_entry(home, "19980101", "old", {"one"});
        // What a kill leaves: the journal of three entries, the first written, the
        // second cut short, the third not begun; a stale temporary file beside them.
        std::vector<import_journal::Planned> plan;
        for (int i = 0; i < 3; ++i) {
            EntryFile e;
            e.head.title[0] = char('a' + i);
            for (int l = 0; l < 5; ++l) e.lines.push_back("line " + std::to_string(l));
            plan.push_back({"DATA/" + entry_name(entry_number(1998, 1, 1, i + 2)), e});
        }
        // the journal as write_all makes it, kept in a second home where no entry can be written
        std::string journal_home = fresh_home();
        std::filesystem::remove_all(journal_home + "/DATA");
        write_file(journal_home + "/DATA", "a file where the folder would be");
        std::string error;
        ASSERT_EQ(import_journal::write_all(plan, error), -1) << "the entries cannot be written: the journal stays";
        const std::string journal = read_file(journal_home + "/" + import_journal::kFile);
        ASSERT_FALSE(journal.empty());
        ASSERT_EQ(::chdir(home.c_str()), 0);
        write_file(home + "/" + import_journal::kFile, journal);
        write_file(home + "/DATA/" + entry_name(entry_number(1998, 1, 1, 2)), entry_image(plan[0].entry));
        const std::string image = entry_image(plan[1].entry);
        write_file(home + "/DATA/" + entry_name(entry_number(1998, 1, 1, 3)), image.substr(0, image.size() - 9));
        write_file(home + "/DATA/.mrb-AbCdEf", "half");

        if (by_program) {
            EXPECT_EQ(testing_support::run_harness(home, "{Enter}", ""), 3);
        } else if (by == "export") {
            // the export reads the diary whole, the import completed first
            Result r = run({"export", "--format", "md"}, home);
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_NE(r.err.find("completed an import cut short"), std::string::npos) << r.err;
            EXPECT_NE(r.out.find("# 1998-01-01 3 b\n\nline 0\nline 1\nline 2\nline 3\nline 4\n"), std::string::npos) << r.out;
        } else {
            write_file(home + "/other.md", "# 1999-01-01 1 x\n\ny\n\n");
            Result r = run({"import", "other.md"}, home);
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_NE(r.err.find("completed an import cut short: 2 entries written, 1 was in place"), std::string::npos)
                << r.err;
        }
        EXPECT_FALSE(std::filesystem::exists(home + "/" + import_journal::kFile));
        // an import or a start also removes what the kill left half written
        EXPECT_EQ(std::filesystem::exists(home + "/DATA/.mrb-AbCdEf"), by == "export") << by;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(read_file(home + "/DATA/" + entry_name(entry_number(1998, 1, 1, i + 2))), entry_image(plan[size_t(i)].entry))
                << i << " by " << by;
        EXPECT_EQ(entries_in(home + "/DATA"), by == "import" ? 5u : 4u);
    }
}

TEST(WholeImport, AJournalThatCannotBeWrittenWritesNothing) {
    std::string home = fresh_home();
    put_entry(home, "19980101", "old", {"one"});
    std::string md;
    for (int i = 1; i <= 28; ++i) md += "# 1998-02-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " 1 t\n\nsome text of the day\n\n";
    write_file(home + "/in.md", md);
    const auto before = files(home + "/DATA");
    Result r;
    {
        testing_support::FileSizeLimit full(4096);  // the journal is larger; the backup and each entry are not
        r = run({"import", home + "/in.md"}, home);
    }
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("the import's journal"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing is imported"), std::string::npos) << r.err;
    EXPECT_EQ(files(home + "/DATA"), before);
    EXPECT_FALSE(std::filesystem::exists(home + "/" + import_journal::kFile));
}
