// The journal: "marubyeol import journal 1", the number of entries, then each
// entry's name and the length of its file image on one line, and the image.
#include "diary/import_journal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "platform/owned.h"

namespace import_journal {
namespace {
constexpr char kMagic[] = "marubyeol import journal 1\n";

std::string encode(const std::vector<Planned>& entries) {
    std::string out = kMagic;
    out += std::to_string(entries.size()) + "\n";
    for (const Planned& p : entries) {
        std::string image = entry_image(p.entry);
        out += p.name + "\n" + std::to_string(image.size()) + "\n";
        out += image;
    }
    return out;
}

bool next_line(const std::string& s, size_t& pos, std::string& line) {
    size_t e = s.find('\n', pos);
    if (e == std::string::npos) return false;
    line = s.substr(pos, e - pos);
    pos = e + 1;
    return true;
}

bool decode(const std::string& s, std::vector<Planned>& out) {
    if (s.compare(0, sizeof kMagic - 1, kMagic) != 0) return false;
    size_t pos = sizeof kMagic - 1;
    std::string line;
    if (!next_line(s, pos, line)) return false;
    const size_t n = std::strtoul(line.c_str(), nullptr, 10);
    for (size_t i = 0; i < n; ++i) {
        Planned p;
        if (!next_line(s, pos, p.name) || p.name.empty() || !next_line(s, pos, line)) return false;
        const size_t size = std::strtoul(line.c_str(), nullptr, 10);
        if (size > s.size() - pos || !entry_decode(s.data() + pos, size, p.entry)) return false;
        pos += size;
        out.push_back(std::move(p));
    }
    return pos == s.size();
}

bool same(const EntryFile& a, const EntryFile& b) {
    return std::memcmp(&a.head, &b.head, sizeof a.head) == 0 && a.lines == b.lines;
}

// A file at an entry's name that a kill cut short: too short or not opening,
// or the entry's header with the first of its lines.
bool cut_short_of(int read, const EntryFile& there, const EntryFile& ours) {
    if (read == kEntryOpenError || read == kEntryDamaged) return true;
    if (read != kEntryOk) return false;
    return std::memcmp(&there.head, &ours.head, sizeof ours.head) == 0 && there.lines.size() <= ours.lines.size() &&
           std::equal(there.lines.begin(), there.lines.end(), ours.lines.begin());
}

// The name of entry index k of the day named by the 8-digit name `name`.
std::string with_index(const std::string& name, int k) {
    std::string n = name;
    n[n.size() - 8] = char('0' + k);
    return n;
}
}  // namespace

int write_all(const std::vector<Planned>& entries, std::string& error) {
    if (entries.empty()) return 0;
    if (owned::write(kFile, encode(entries)) != 0) {
        error = "cannot write the import's journal " + std::string(kFile);
        return -1;
    }
    NewEntries files;
    std::string dir, resolved;  // the last directory looked up, and its host path
    for (const Planned& p : entries) {
        const std::string d = dos::dir_of(p.name);
        if (d != dir || resolved.empty()) resolved = dos::resolve((dir = d).c_str());
        const std::string path = resolved + "/" + p.name.substr(p.name.find_last_of('/') + 1);
        if (!files.add(path, p.entry)) {
            error = "cannot write " + p.name;
            return -1;
        }
    }
    if (files.commit() != 0) {
        error = "cannot flush the entries to disk";
        return -1;
    }
    dos::remove_file(kFile);
    dos::sync_dir(".");
    return 0;
}

Finished finish() {
    Finished f;
    std::string bytes;
    owned::Read r = owned::read(kFile, bytes);
    if (r == owned::Read::Missing) return f;
    f.found = true;
    std::vector<Planned> entries;
    if (r != owned::Read::Ok || !decode(bytes, entries)) {
        f.unreadable = true;
        f.locked = r == owned::Read::Locked;
        return f;
    }
    std::vector<std::string> names;
    for (const Planned& p : entries) names.push_back(p.name);
    for (const Planned& p : entries) {
        EntryFile there;
        int read = entry_read(p.name.c_str(), there);
        if (read == kEntryOk && same(there, p.entry)) {
            ++f.in_place;
            continue;
        }
        std::string name = p.name;
        if (fexists(name.c_str()) && !cut_short_of(read, there, p.entry)) {
            // Another entry took the index meanwhile: ours goes to the day's next free one.
            name.clear();
            for (int k = 1; k <= 9 && name.empty(); ++k) {
                std::string n = with_index(p.name, k);
                if (!fexists(n.c_str()) && std::find(names.begin(), names.end(), n) == names.end()) name = n;
            }
            if (name.empty()) {
                ++f.not_placed;
                continue;
            }
            names.push_back(name);
            ++f.moved;
        }
        if (entry_write(name.c_str(), p.entry) == kEntryOk) ++f.written;
        else ++f.not_placed;
    }
    if (f.not_placed == 0) {
        dos::remove_file(kFile);
        dos::sync_dir(".");
    }
    return f;
}
}  // namespace import_journal
