// The current entry, the entry file format, entry names and paths.
#include "diary/entry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "config/records.h"
#include "platform/crypto.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/owned.h"
#include "platform/palette.h"
#include "ui/boxes.h"

Page current_page;

namespace {
constexpr char kSignature[] = "  DALMURI. ";
constexpr std::string_view kBannerText =
    J("  무슨생각을 하고있는지 알고싶다. 날 이상하게 생각할까. 내가 이상한건가? 아이고 힘빠져. ^^          ");
static_assert(sizeof(kSignature) - 1 == 11);
static_assert(kBannerText.size() == 100);

// Length of the first piece of s (at most kLineMax bytes) that does not cut a
// two-byte character.
size_t piece_length(const char* s, size_t n) {
    if (n <= size_t(kLineMax)) return n;
    size_t p = 0;
    while (p < n) {
        size_t len = johab::is_lead(static_cast<unsigned char>(s[p])) && p + 1 < n ? 2 : 1;
        if (p + len > size_t(kLineMax)) break;
        p += len;
    }
    return p;
}

// The file image of a header and n lines, line(i) giving line i.
template <class Line>
std::string image_of(const NEWMARU& head, size_t n, Line line) {
    std::string out;
    out.reserve(kEntryBody + n * (kLineMax + 2));
    out.append(kSignature, 11);
    out.push_back(0x1A);
    out.append(kBannerText);
    out.append(reinterpret_cast<const char*>(&head), sizeof head);
    out.push_back(0x1A);
    for (size_t i = 0; i < n; ++i) {
        std::string_view l = line(i);
        out.append(l.rbegin(), l.rend());
        out.append("\r\n", 2);
    }
    return out;
}
}  // namespace

int Page::line_count() const {
    int n = 0;
    while (n < kMaxLines && QD_Line[n]) ++n;
    return n;
}

char* new_line(const char* s) {
    char* buf = new char[kLineBuf];
    size_t n = std::strlen(s);
    if (n > size_t(kLineMax)) n = kLineMax;
    std::memcpy(buf, s, n);
    buf[n] = 0;
    return buf;
}

char* str_vande(const char* line) {
    char* buf = new char[kLineBuf];
    size_t n = strnlen(line, kLineMax);
    for (size_t i = 0; i < n; ++i) buf[i] = line[n - 1 - i];
    buf[n] = 0;
    return buf;
}

void Page::ReSay() {
    for (int i = 0; i < kMaxLines && QD_Line[i]; ++i) {
        delete[] QD_Line[i];
        QD_Line[i] = nullptr;
    }
}

void Page::init_title() {
    std::memset(NewMaru.title, ' ', kTitleMax);
    NewMaru.title[kTitleMax] = 0;
}

int fexists(const char* path) { return dos::exists(path) ? 1 : 0; }

std::string entry_image(const EntryFile& e) {
    return image_of(e.head, std::min(e.lines.size(), size_t(kMaxLines)), [&](size_t i) {
        return std::string_view(e.lines[i]).substr(0, kLineMax);
    });
}

bool entry_decode(const char* data, size_t size, EntryFile& out) {
    if (size < 167) return false;
    std::memcpy(&out.head, data + 112, sizeof out.head);
    out.lines.clear();
    // A line runs up to CR and is stored reversed; the byte after CR is skipped
    // whatever it is (the byte at 167 too); an unfinished last line is dropped.
    std::string line;
    for (size_t pos = 168; pos < size && out.lines.size() < size_t(kMaxLines);) {
        const void* cr = std::memchr(data + pos, 0x0D, size - pos);
        if (!cr) break;
        size_t end = size_t(static_cast<const char*>(cr) - data);
        line.assign(std::make_reverse_iterator(data + end), std::make_reverse_iterator(data + pos));
        pos = end + 2;
        // A line too long for one slot continues in the next slots.
        size_t p = 0;
        do {
            size_t n = piece_length(line.data() + p, line.size() - p);
            out.lines.emplace_back(line, p, n);
            p += n;
        } while (p < line.size() && out.lines.size() < size_t(kMaxLines));
    }
    return true;
}

std::string entry_title(const NEWMARU& head) {
    return std::string(head.title, strnlen(head.title, sizeof head.title - 1));
}

int make_parent_dirs(const char* path) {
    std::string p = dos::resolve(path);
    size_t slash = p.rfind('/');
    if (slash == std::string::npos || slash == 0) return 0;
    return dos::make_dirs(p.substr(0, slash));
}

// The two places where an entry file's bytes meet the disk.
int entry_read_path(const std::string& path, EntryFile& out) {
    // Enough for a full table of lines at their longest, with room for the line ends.
    constexpr size_t cap = kEntryBody + 4 * size_t(kMaxLines) * (kLineMax + 2);
    thread_local std::string bytes;
    switch (owned::read_path(path, bytes, cap)) {
    case owned::Read::Ok: break;
    case owned::Read::Damaged: return kEntryDamaged;
    case owned::Read::Locked: return kEntryLocked;
    case owned::Read::Missing:
    case owned::Read::Unreadable: return kEntryOpenError;
    }
    return entry_decode(bytes.data(), bytes.size(), out) ? kEntryOk : kEntryOpenError;
}

int entry_read(const char* name, EntryFile& out) { return entry_read_path(dos::resolve(name), out); }

int entry_write(const char* name, const EntryFile& e) {
    make_parent_dirs(name);
    return owned::write(name, entry_image(e)) == 0 ? kEntryOk : kEntryOpenError;
}

bool EntryBatch::add(const char* name, const EntryFile& e) {
    make_parent_dirs(name);
    const std::string path = dos::resolve(name);
    const std::string bytes = owned::image(path, entry_image(e));
    return batch_.add(path, bytes.data(), bytes.size());
}

int EntryBatch::commit() { return batch_.commit(); }

bool NewEntries::add(const std::string& path, const EntryFile& e) {
    const std::string bytes = owned::image(path, entry_image(e));
    if (dos::create_new_file(path, bytes.data(), bytes.size()) != 0) return false;
    std::string dir = dos::dir_of(path);
    if (std::find(dirs_.begin(), dirs_.end(), dir) == dirs_.end()) dirs_.push_back(dir);
    return true;
}

int NewEntries::commit() {
    int r = 0;
    for (const std::string& d : dirs_)
        if (dos::flush_file_system(d) != 0) r = -1;
    dirs_.clear();
    return r;
}

int entry_move(const std::string& from, const std::string& to) {
    // A plain entry is renamed. A sealed one is bound to its name: its text is
    // sealed anew under the new name, then the old file goes. A move cut between
    // the two leaves both holding the same text; run again, it only removes the old.
    std::string raw;
    if (!dos::read_path(from, raw, crypto::kSealOverhead)) return -1;
    if (!crypto::is_sealed(raw) && !dos::exists(to.c_str())) return dos::rename_no_replace(from, to);
    std::string text, there;
    if (owned::read_path(from, text) != owned::Read::Ok) return -1;
    if (dos::exists(to.c_str())) {
        if (owned::read_path(to, there) != owned::Read::Ok || there != text) return -1;
    } else if (owned::write_path(to, text) != 0) {
        return -1;
    }
    return dos::remove_file(from.c_str());
}

EntryFile Page::value() const {
    EntryFile e;
    e.head = NewMaru;
    const int n = line_count();
    e.lines.reserve(size_t(n));
    for (int i = 0; i < n; ++i) e.lines.emplace_back(QD_Line[i], strnlen(QD_Line[i], kLineMax));
    return e;
}

void Page::set(const EntryFile& e) {
    ReSay();
    NewMaru = e.head;
    const size_t n = std::min(e.lines.size(), size_t(kMaxLines));
    for (size_t i = 0; i < n; ++i) QD_Line[i] = new_line(e.lines[i].c_str());
}

void file_error_box(const char* message, const char* line) {
    window_t kept = *_CW;
    int mode = hgetoutputmode();
    hwindowpxy(0, 0, 800, 600);
    SavedRegion r = region_save(120, 200, 515, 268);
    box_semi_pro(120, 200);
    _CW->forecolor = colour::white;
    box_line(120, 200, 0, (std::string("  ") + message).c_str());
    box_line(120, 200, 1, line);
    box_line(120, 200, 2, J("  아무 키나 누르세요."));
    any_key();
    region_restore(r);
    hwindowpxy(kept.x1, kept.y1, kept.x2, kept.y2);
    *_CW = kept;
    hsetoutputmode(mode);
}

int SaveNewMaru(const char* path, const Page& page) {
    int r = entry_write(path, page.value());
    if (r == kEntryOk) return 0;
    file_error_box(r == kEntryWriteError ? "Error writing to file." : "Error opening file.",
                   J("  글을 저장하지 못했습니다. 글은 그대로 있어요."));
    return -1;
}

int LoadNewMaru(const char* path, Page& page) {
    EntryFile e;
    const int r = entry_read(path, e);
    if (r == kEntryOk) {
        page.set(e);
        return 0;
    }
    if (r == kEntryDamaged) {
        // a sealed entry that does not open is named, and left as it is
        std::string p(path);
        const std::string what = "Entry " + p.substr(p.find_last_of("/\\") + 1) + " does not open.";
        file_error_box(what.c_str(), J("  잠근 일기가 망가졌어요. 파일은 그대로 둬요."));
        return -1;
    }
    file_error_box("Error opening file.", J("  일기를 읽지 못했습니다. 글은 그대로 있어요."));
    return -1;
}

long entry_number(int year, int month, int day, int k) {
    long p = year / 100 <= 19 ? 10L * k + 9 : 10L * k;
    return p * 1000000L + long(year % 100) * 10000L + month * 100L + day;
}

std::string entry_name(long number) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%08ld", number);
    return buf;
}

std::string diary_path(const char* name) {
    const char* dir = Return_data_directory();
    size_t n = strnlen(dir, sizeof config_data.data_directory);
    if (n == 0) return name;
    std::string p(dir, n);
    if (p.back() != '/' && p.back() != '\\') p += '/';
    return p + name;
}

std::string entry_path(int year, int month, int day, int k) {
    return diary_path(entry_name(entry_number(year, month, day, k)).c_str());
}

int free_entry_index(int year, int month, int day) {
    for (int k = 1; k <= 9; ++k)
        if (!fexists(entry_path(year, month, day, k).c_str())) return k;
    return 0;
}
