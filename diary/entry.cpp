// The current entry, the entry file format, entry names and paths.
#include "diary/entry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "config/records.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "ui/boxes.h"

NEWMARU NewMaru{};
char* QD_Line[kMaxLines]{};

namespace {
constexpr char kSignature[] = "  DALMURI. ";
constexpr std::string_view kBannerText =
    J("  무슨생각을 하고있는지 알고싶다. 날 이상하게 생각할까. 내가 이상한건가? 아이고 힘빠져. ^^          ");
static_assert(sizeof(kSignature) - 1 == 11);
static_assert(kBannerText.size() == 100);

// Bytes of a stored line kept at most: more than the whole table could take.
constexpr size_t kScratchMax = size_t(kMaxLines) * kLineMax;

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

// Reads the body lines from a byte source, handing each slot's text to
// put(data, n) in order; put returns false when no slot is left.
template <class Next, class Put>
void read_body(Next next, Put put) {
    std::string scratch;
    for (;;) {
        int c = next();
        if (c == EOF) break;  // an unfinished last line is dropped
        if (c != 0x0D) {
            scratch.push_back(char(c));
            // Keep memory bounded: the line's first bytes are stored last.
            if (scratch.size() > 2 * kScratchMax) scratch.erase(0, scratch.size() - kScratchMax);
            continue;
        }
        next();  // the LF after CR
        std::reverse(scratch.begin(), scratch.end());
        const std::string& line = scratch;
        // A line too long for one slot continues in the next slots.
        size_t p = 0;
        do {
            size_t n = piece_length(line.data() + p, line.size() - p);
            if (!put(line.data() + p, n)) return;
            p += n;
        } while (p < line.size());
        scratch.clear();
    }
}

// Fills QD_Line from slot 0.
auto table_filler() {
    return [slot = 0](const char* s, size_t n) mutable {
        if (slot >= kMaxLines) return false;
        char* buf = new char[kLineBuf];
        std::memcpy(buf, s, n);
        buf[n] = 0;
        QD_Line[slot++] = buf;
        return true;
    };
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

int line_count() {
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

void ReSay() {
    for (int i = 0; i < kMaxLines && QD_Line[i]; ++i) {
        delete[] QD_Line[i];
        QD_Line[i] = nullptr;
    }
}

void init_title() {
    std::memset(NewMaru.title, ' ', kTitleMax);
    NewMaru.title[kTitleMax] = 0;
}

int fexists(const char* path) { return dos::exists(path) ? 1 : 0; }

std::string entry_image() {
    return image_of(NewMaru, size_t(line_count()),
                    [](size_t i) { return std::string_view(QD_Line[i], strnlen(QD_Line[i], kLineMax)); });
}

std::string entry_image(const EntryFile& e) {
    return image_of(e.head, std::min(e.lines.size(), size_t(kMaxLines)), [&](size_t i) {
        return std::string_view(e.lines[i]).substr(0, kLineMax);
    });
}

bool entry_decode(const char* data, size_t size, EntryFile& out) {
    if (size < 167) return false;
    std::memcpy(&out.head, data + 112, sizeof out.head);
    out.lines.clear();
    // The body rules of read_body, a line at a time: up to CR, reversed; the
    // byte after CR skipped; an unfinished last line dropped.
    std::string line;
    for (size_t pos = 168; pos < size && out.lines.size() < size_t(kMaxLines);) {
        const void* cr = std::memchr(data + pos, 0x0D, size - pos);
        if (!cr) break;
        size_t end = size_t(static_cast<const char*>(cr) - data);
        line.assign(std::make_reverse_iterator(data + end), std::make_reverse_iterator(data + pos));
        pos = end + 2;
        size_t p = 0;
        do {
            size_t n = piece_length(line.data() + p, line.size() - p);
            out.lines.emplace_back(line, p, n);
            p += n;
        } while (p < line.size() && out.lines.size() < size_t(kMaxLines));
    }
    return true;
}

bool entry_load_path(const std::string& path, EntryFile& out) {
    // Enough for a full table of lines at their longest, with room for the line ends.
    constexpr size_t cap = kEntryBody + 4 * size_t(kMaxLines) * (kLineMax + 2);
    thread_local std::string bytes;
    if (!dos::read_path(path, bytes, cap)) return false;
    return entry_decode(bytes.data(), bytes.size(), out);
}

bool entry_load(const char* path, EntryFile& out) { return entry_load_path(dos::resolve(path), out); }

std::string entry_title(const NEWMARU& head) {
    return std::string(head.title, strnlen(head.title, sizeof head.title - 1));
}

int make_parent_dirs(const char* path) {
    std::string p = dos::resolve(path);
    size_t slash = p.rfind('/');
    if (slash == std::string::npos || slash == 0) return 0;
    return dos::make_dirs(p.substr(0, slash));
}

int entry_write(const char* path) {
    std::string image = entry_image();
    make_parent_dirs(path);
    if (dos::write_file_atomic(path, image.data(), image.size()) != 0) return kEntryOpenError;
    return kEntryOk;
}

int entry_parse(const char* data, size_t size) {
    if (size < 167) return -1;
    std::memcpy(&NewMaru, data + 112, sizeof NewMaru);
    size_t pos = 168;  // the byte at 167 is skipped unread
    read_body([&]() -> int { return pos < size ? static_cast<unsigned char>(data[pos++]) : EOF; }, table_filler());
    return 0;
}

int entry_read(const char* path) {
    FILE* f = dos::open(path, "rb");
    if (!f) return kEntryOpenError;
    NEWMARU head;
    if (std::fseek(f, 112, SEEK_SET) != 0 || std::fread(&head, sizeof head, 1, f) != 1) {
        std::fclose(f);
        return kEntryOpenError;
    }
    NewMaru = head;
    std::fgetc(f);
    read_body([f]() { return std::fgetc(f); }, table_filler());
    std::fclose(f);
    return kEntryOk;
}

void file_error_box(const char* message, const char* line) {
    window_t kept = *_CW;
    int mode = hgetoutputmode();
    hwindowpxy(0, 0, 800, 600);
    SavedRegion r = region_save(120, 200, 515, 268);
    box_semi_pro(120, 200);
    _CW->forecolor = 15;
    box_line(120, 200, 0, (std::string("  ") + message).c_str());
    box_line(120, 200, 1, line);
    box_line(120, 200, 2, J("  아무 키나 누르세요."));
    any_key();
    region_restore(r);
    hwindowpxy(kept.x1, kept.y1, kept.x2, kept.y2);
    *_CW = kept;
    hsetoutputmode(mode);
}

int SaveNewMaru(const char* path) {
    int r = entry_write(path);
    if (r == kEntryOk) return 0;
    file_error_box(r == kEntryWriteError ? "Error writing to file." : "Error opening file.",
                   J("  글을 저장하지 못했습니다. 글은 그대로 있어요."));
    return -1;
}

int LoadNewMaru(const char* path) {
    if (entry_read(path) == kEntryOk) return 0;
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
