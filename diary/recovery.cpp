// Today's page, its recovery copy in the diary home, the start-up offer and the
// questions before leaving or replacing unsaved text.
#include "diary/recovery.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "config/password.h"
#include "diary/entry.h"
#include "diary/page_template.h"
#include "diary/textfile.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/mouse.h"
#include "platform/owned.h"
#include "platform/palette.h"
#include "ui/boxes.h"
#include "ui/choice.h"

namespace recovery {
namespace {

constexpr char kMagic[] = "MBRECOV1";  // then the day as 8 digits, then the image
constexpr char kHiddenMagic[] = "MBRECOVH";  // the same, written while the page was hidden
constexpr size_t kHead = 16;

// What makes the current entry's text: the title ("" when blank) and the lines.
struct Content {
    std::string title, lines;
    bool operator==(const Content&) const = default;
};

// The module's state, in one record.
struct State {
    Content baseline;          // the page's content when it was last settled
    std::string written;       // the copy's bytes as last written, "" for none
    bool armed = false;        // the start-up offer has run
    bool hidden = false;       // the page is behind the privacy screen
    int year = 0, month = 0, day = 0;  // the page's own day, 0 for today

    // The calendar's editor on a page of its own: the page, null when none.
    const Page* edit_page = nullptr;
    Content edit_base;         // the entry as it was when the edit began
    std::string edit_written;
    int edit_year = 0, edit_month = 0, edit_day = 0;
};
State g_state;

// The content of an entry.
Content content_of(const EntryFile& e) {
    Content c;
    std::string title = entry_title(e.head);
    if (title.find_first_not_of(' ') != std::string::npos) c.title = title;
    for (const std::string& l : e.lines) {
        c.lines.append(l.c_str(), strnlen(l.c_str(), kLineMax));
        c.lines.push_back('\n');
    }
    return c;
}

Content content(const Page& page = current_page) { return content_of(page.value()); }

// True when the content holds a character other than blanks and line ends.
bool has_text(const Content& c) { return !c.title.empty() || c.lines.find_first_not_of(" \n") != std::string::npos; }

// Changed against the settled content; a title reset to blanks is no change.
bool changed(const Content& now, const Content& base) {
    return now.lines != base.lines || (!now.title.empty() && now.title != base.title);
}

void today(int& y, int& m, int& d) {
    struct date t;
    getdate(&t);
    y = t.da_year;
    m = t.da_mon;
    d = t.da_day;
}

// A copy of a page as a text of that day.
std::string copy_bytes_of(const Page& page, int y, int m, int d) {
    char head[32];
    std::snprintf(head, sizeof head, "%s%04d%02d%02d", g_state.hidden ? kHiddenMagic : kMagic, y % 10000, m % 100, d % 100);
    return std::string(head, kHead) + entry_image(page.value());
}

void remove_file_if_there(const char* name) {
    if (dos::exists(name)) dos::remove_file(name);
}

void remove_copy() {
    remove_file_if_there(kFile);
    g_state.written.clear();
}

// Brings the calendar editor's copy up to date. 0 or -1.
int keep_edit() {
    if (!g_state.edit_page) return 0;
    Content c = content(*g_state.edit_page);
    if (!changed(c, g_state.edit_base) || !has_text(c)) {
        remove_file_if_there(kEditFile);
        g_state.edit_written.clear();
        return 0;
    }
    std::string bytes = copy_bytes_of(*g_state.edit_page, g_state.edit_year, g_state.edit_month, g_state.edit_day);
    if (bytes == g_state.edit_written) return 0;
    if (owned::write(kEditFile, bytes) != 0) return -1;
    g_state.edit_written = std::move(bytes);
    return 0;
}

// Reads a copy: its day, its entry image and whether it was written while the
// page was hidden. False when there is none or it is not one of ours.
bool read_copy(const char* file, int& y, int& m, int& d, std::string& image, bool* hidden = nullptr) {
    std::string s;
    if (!dos::exists(file) || owned::read(file, s, 4u << 20) != owned::Read::Ok) return false;
    if (s.size() < kHead + 167 || (s.compare(0, 8, kMagic) != 0 && s.compare(0, 8, kHiddenMagic) != 0)) return false;
    if (hidden) *hidden = s.compare(0, 8, kHiddenMagic) == 0;
    if (std::sscanf(s.c_str() + 8, "%4d%2d%2d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    image = s.substr(kHead);
    return true;
}

void on_exit() {
    keep();
}

// A copy that cannot be read is set aside under another name, never deleted.
void set_aside_unreadable(const char* file) {
    if (!dos::exists(file)) return;
    std::string aside = std::string(file) + ".BAD";
    dos::rename_file(file, aside.c_str());
}

// The message box of the questions and the offer: three lines in a framed box.
struct Box {
    window_t kept = *_CW;
    int mode = hgetoutputmode();
    SavedRegion under;
    // three rows with an even margin above and below them
    static constexpr int kX = 120, kY = 150, kH = 78, kRow0 = 13, kRowStep = 18;
    static constexpr int row_y(int row) { return kY + kRow0 + kRowStep * row; }
    Box() {
        hwindowpxy(0, 0, 800, 600);
        under = region_save(kX, kY, kX + 395, kY + kH);
        qdbar3(kX, kY, kX + 395, kY + kH, colour::panel_shadow);
        qdbar1(kX, kY, kX + 395, kY + kH, 4, colour::frame);
        _CW->backcolor = colour::field;
        _CW->forecolor = colour::white;
    }
    // Writes row 0..2 over the whole width of the box.
    void line(int row, const char* text) {
        hsetoutputmode(_putfont16);
        char padded[48];
        std::memset(padded, ' ', 47);
        padded[47] = 0;
        // Cut at 47 bytes, never inside a two-byte character.
        size_t n = 0, len = std::strlen(text);
        while (n < len) {
            size_t step = johab::is_lead(static_cast<unsigned char>(text[n])) ? 2 : 1;
            if (n + step > 47) break;
            n += step;
        }
        std::memcpy(padded, text, n);
        hputspxy(kX + 9, row_y(row), padded);
    }
    ~Box() {
        hwindowpxy(0, 0, 800, 600);
        region_restore(under);
        hwindowpxy(kept.x1, kept.y1, kept.x2, kept.y2);
        *_CW = kept;
        hsetoutputmode(mode);
    }
};

// The three-way question over unsaved text; returns 0, 1 or 2 (ESC gives 2).
int ask(const char* second, const char* third, const choice_pull_struct& items) {
    Box box;
    box.line(0, J("  저장하지 않은 글이 있어요."));
    box.line(1, second);
    box.line(2, third);
    int k = Choice_pull(Box::kX, Box::kY + Box::kH + 16, items);
    return k == 0 || k == 1 ? k : 2;
}


}  // namespace

bool unsaved() {
    // a template as it was filled in is no text of the user's
    if (page_template::untouched(current_page)) return false;
    Content c = content();
    return changed(c, g_state.baseline) && has_text(c);
}

void settled() {
    g_state.baseline = content();
    g_state.year = g_state.month = g_state.day = 0;
    remove_copy();
}

int keep() {
    if (!g_state.armed) return 0;
    int edit = keep_edit();
    if (!unsaved()) {
        if (!g_state.written.empty() || dos::exists(kFile)) remove_copy();
        return edit;
    }
    int y, m, d;
    page_day(y, m, d);
    std::string bytes = copy_bytes_of(current_page, y, m, d);
    if (bytes == g_state.written) return edit;
    if (owned::write(kFile, bytes) != 0) return -1;
    g_state.written = std::move(bytes);
    return edit;
}

void edit_begin(const Page& page, int year, int month, int day) {
    g_state.edit_page = &page;
    g_state.edit_base = content(page);
    g_state.edit_written.clear();
    g_state.edit_year = year;
    g_state.edit_month = month;
    g_state.edit_day = day;
}

void edit_end() {
    g_state.edit_page = nullptr;
    remove_file_if_there(kEditFile);
    g_state.edit_written.clear();
}

bool edit_unsaved() {
    if (!g_state.edit_page) return false;
    Content c = content(*g_state.edit_page);
    return changed(c, g_state.edit_base) && has_text(c);
}

void page_day(int& year, int& month, int& day) {
    if (g_state.year) {
        year = g_state.year;
        month = g_state.month;
        day = g_state.day;
        return;
    }
    today(year, month, day);
}

std::string put_aside(const std::string& stem, const EntryFile& e) {
    std::string bytes;
    std::string title = entry_title(e.head);
    if (title.find_first_not_of(' ') != std::string::npos) bytes = title + "\r\n\r\n";
    bytes += text_image(e);
    for (int k = 1; k < 100; ++k) {
        std::string name = stem;
        if (k > 1) {
            name += '-';
            name += std::to_string(k);
        }
        name += ".TXT";
        if (dos::exists(name.c_str())) continue;
        return owned::write(name.c_str(), bytes) == 0 ? name : "";
    }
    return "";
}

namespace {
// The name a text of that day is put aside under (without ".TXT").
std::string unstored_stem(int y, int m, int d) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "UNSTORED-%04d%02d%02d", y % 10000, m % 100, d % 100);
    return stem;
}

// True when an entry of that day holds exactly this image: the text was stored.
bool stored_as_entry(int y, int m, int d, const std::string& image) {
    EntryFile entry;
    for (int k = 1; k <= 9; ++k) {
        std::string path = entry_path(y, m, d, k);
        if (!fexists(path.c_str())) return false;
        if (entry_read(path.c_str(), entry) == kEntryOk && entry_image(entry) == image) return true;
    }
    return false;
}


// An edit of a past entry that the calendar's editor left: put aside as a text
// file, and said so; nothing when it was stored before the program ended.
void offer_edit_copy() {
    int y, m, d;
    std::string image;
    if (!read_copy(kEditFile, y, m, d, image)) {
        set_aside_unreadable(kEditFile);
        return;
    }
    if (stored_as_entry(y, m, d, image)) {
        remove_file_if_there(kEditFile);
        return;
    }
    EntryFile copy;
    if (!entry_decode(image.data(), image.size(), copy)) return;
    const bool empty = !has_text(content_of(copy));
    std::string name = empty ? "" : put_aside(unstored_stem(y, m, d), copy);
    if (empty) {
        remove_file_if_there(kEditFile);
        return;
    }
    Box box;
    char first[64], done[96];
    std::snprintf(first, sizeof first, JF("  %d년 %d월 %d일 일기를 고치던 글이 있어요.", y, m, d));
    box.line(0, first);
    if (!name.empty()) {
        remove_file_if_there(kEditFile);
        std::snprintf(done, sizeof done, JF("  %s 로 옮겨 두었어요.", name.c_str()));
        box.line(1, done);
    } else {
        box.line(1, J("  옮겨 두지 못해 다음에 다시 옮겨 볼게요."));
    }
    box.line(2, J("  아무 키나 누르세요."));
    getxch();
}

// A copy written while the page was hidden comes back only after the password.
void password_for(const char* file) {
    int y, m, d;
    std::string image;
    bool hidden = false;
    if (read_copy(file, y, m, d, image, &hidden) && hidden && !Password_checked()) Input_Password(1);
}

void offer_copy();

// A parking file left by a run that ended while the calendar was open: its text,
// when not stored and no copy holds the page, becomes the copy of its day; then
// it goes.
void take_parked_page() {
    if (!dos::exists(kParkFile)) return;
    EntryFile parked;
    const int r = dos::exists(kFile) ? kEntryOpenError : entry_read(kParkFile, parked);
    if (r == kEntryLocked) return;  // kept until the diary's key is held
    if (r == kEntryOk) {
        const std::string image = entry_image(parked);
        // The page of the day the program now has: the parking file keeps no day.
        int y, m, d;
        today(y, m, d);
        if (has_text(content_of(parked)) && !stored_as_entry(y, m, d, image)) {
            char head[32];
            std::snprintf(head, sizeof head, "%s%04d%02d%02d", kMagic, y % 10000, m % 100, d % 100);
            std::string copy = std::string(head, kHead) + image;
            if (owned::write(kFile, copy) != 0) return;  // kept for the next start
        }
    }
    dos::remove_file(kParkFile);
}

void offer_copy() {
    int y, m, d;
    std::string image;
    if (!read_copy(kFile, y, m, d, image)) {
        set_aside_unreadable(kFile);
        return;
    }
    // Already stored (the program ended between the store and the removal).
    if (stored_as_entry(y, m, d, image)) {
        remove_copy();
        return;
    }

    EntryFile copy;
    if (!entry_decode(image.data(), image.size(), copy)) return;
    if (!has_text(content_of(copy))) {
        remove_copy();
        return;
    }

    Box box;
    char first[64];
    std::snprintf(first, sizeof first, JF("  %d년 %d월 %d일에 쓰다 만 글이 있어요.", y, m, d));
    box.line(0, first);
    box.line(1, J("  Y : 오늘 글로 되살리기 (그 날짜로 저장돼요)"));
    box.line(2, J("  N : 텍스트 파일로 옮겨 두기 (지우지 않아요)"));
    // a click on the Y or the N line answers
    static const char site = 0;
    auto row = [](int r) { return mouse::Box{Box::kX + 9, Box::row_y(r), Box::kX + 9 + 8 * 47 - 1, Box::row_y(r) + 15}; };
    mouse::Scope pointer(&site, [&](const host::KeyEvent& ev) -> std::vector<int> {
        if (ev.pointer != host::kClick) return {};
        if (row(1).has(ev)) return {'Y'};
        if (row(2).has(ev)) return {'N'};
        return {};
    });
    int c;
    do {
        c = getch();
        if (c == 0) getch();  // an extended key's scan code
    } while (c != 'Y' && c != 'y' && c != 'N' && c != 'n');

    if (c == 'Y' || c == 'y') {
        // The copy becomes today's page (empty at start), unsaved against an
        // empty page: the copy stays until it is stored.
        current_page.set(copy);
        g_state.baseline = Content{};
        g_state.year = y;
        g_state.month = m;
        g_state.day = d;
        g_state.written.clear();
        return;
    }
    std::string name = put_aside(unstored_stem(y, m, d), copy);
    init_title();
    g_state.baseline = content();
    char done[96];
    if (!name.empty()) {
        remove_copy();
        std::snprintf(done, sizeof done, JF("  %s 로 옮겨 두었어요.", name.c_str()));
        box.line(0, done);
        box.line(1, J("  텍스트 부름으로 언제든 다시 볼 수 있어요."));
    } else {
        box.line(0, J("  글을 옮겨 두지 못했어요. (디스크를 보세요)"));
        box.line(1, J("  글은 남겨 두었다가 다음에 다시 물을게요."));
    }
    box.line(2, J("  아무 키나 누르세요."));
    any_key();
}
}  // namespace

void offer() {
    // Until the answer the copies on disk stay as they are, whatever ends the program.
    password_for(kEditFile);
    offer_edit_copy();
    take_parked_page();
    password_for(kFile);
    offer_copy();
    g_state.armed = true;
    dos::set_exit_hook(on_exit);
}

bool may_leave(int (*store)()) {
    if (!g_state.armed) return true;  // before the offer the page holds nothing of its own
    keep();  // whatever is answered, or if nothing is, the copies hold the texts
    if (!unsaved() && !edit_unsaved()) return true;
    static const choice_pull_struct kItems = {3, {J(" 저장하고 끝내기"), J(" 그냥 끝내기"), J(" 돌아가기")}};
    for (;;) {
        int k = ask(J("  그냥 끝내도 글은 남겨 두었다가"), J("  다음에 시작할 때 되살려 드려요."), kItems);
        if (k == 2) return false;
        if (k == 1) {
            if (keep() == 0) return true;
            Box box;
            box.line(0, J("  글을 남겨 두지 못했어요. (디스크를 보세요)"));
            box.line(1, J("  지금 끝내면 이 글은 사라져요."));
            box.line(2, J("  그래도 끝낼까요?"));
            if (Choice_pull(Box::kX, Box::kY + Box::kH + 16, choice_data3) == 1) return true;
            continue;
        }
        // Today's page is stored; an edit in the calendar stays in its copy.
        if (!unsaved() || store() == 0) return true;
    }
}

bool may_replace(int (*store)()) {
    if (!unsaved()) return true;
    static const choice_pull_struct kItems = {3, {J(" 저장하고 부르기"), J(" 그냥 부르기"), J(" 돌아가기")}};
    int k = ask(J("  텍스트를 부르면 지금 글은 지워져요."), J("  먼저 저장할까요?"), kItems);
    if (k == 2) return false;
    if (k == 1) return true;
    return store() == 0;
}

void hiding(bool on) {
    g_state.hidden = on;
    if (on) keep();
}

void reset() {
    g_state = State{};
    dos::set_exit_hook(nullptr);
}

}  // namespace recovery
