// The daily backup. The archive is made in memory with libarchive and written with
// the one atomic writer of the platform layer, so a backup is whole or absent and
// every file access goes through dos:: calls.
#include "diary/backup.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "diary/entry.h"
#include "diary/home_files.h"
#include "platform/crypto.h"
#include "platform/dos.h"
#include "platform/johab.h"

namespace backup {
namespace {
constexpr char kSettings[] = "dalmuri.cfg";
constexpr char kUser[] = "yatop.kor";
constexpr size_t kDataDirOffset = 107;  // the diary directory field of the settings file
constexpr size_t kDataDirSize = 80;
constexpr int kPasses = 3;              // reads of a diary that keeps changing before giving up on one moment

// The text of the last error, safely beside other threads.
std::string last_error() { return std::generic_category().message(errno); }

bool is_entry_name(const std::string& n) {
    return n.size() == 8 && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "marubyeol-YYYY-MM-DD.tar.gz"
bool is_archive_name(const std::string& n) {
    // no static object here: the thread may still run while those are destroyed at exit
    constexpr std::string_view pat = "marubyeol-####-##-##.tar.gz";
    if (n.size() != pat.size()) return false;
    for (size_t i = 0; i < n.size(); ++i)
        if (pat[i] == '#' ? !std::isdigit(static_cast<unsigned char>(n[i])) : n[i] != pat[i]) return false;
    return true;
}

std::string last_part(const std::string& p) {
    size_t s = p.rfind('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

// The names in a folder that `keep` accepts, sorted. False when it cannot be read.
template <class Keep>
bool names_in(const std::string& dir, Keep keep, std::vector<std::string>& names) {
    if (!dos::list_dir(dir.c_str(), names)) return false;
    names.erase(std::remove_if(names.begin(), names.end(), [&](const std::string& n) { return !keep(n); }),
                names.end());
    std::sort(names.begin(), names.end());
    return true;
}

// What one backup works on: paths joined to the home.
struct Job {
    std::string base;     // "" or "HOME/"
    std::string archive;  // "backups/marubyeol-....tar.gz", relative to the home
    bool made_dir = false;
    bool check_first = false;  // today's archive is there but was never read through
};

// The name of the last archive read through and found whole, in the backups folder.
constexpr char kChecked[] = ".checked";

std::string checked_path(const Job& job) { return job.base + kDir + "/" + kChecked; }

bool was_checked(const Job& job) {
    std::vector<uint8_t> b;
    if (!dos::read_file(checked_path(job).c_str(), b, 256)) return false;
    return std::string(b.begin(), b.end()) == last_part(job.archive) + "\n";
}

void mark_checked(const Job& job) {
    std::string line = last_part(job.archive) + "\n";
    dos::write_file_atomic(checked_path(job).c_str(), line.data(), line.size());
}

// Reads an archive file through to its end (every member's data, the compressed
// stream's check sum and the archive's end), giving each member's header and data
// to `member`; false when it does not read whole.
template <class F>
bool read_through(const std::string& path, F member) {
    std::vector<uint8_t> bytes;
    if (!dos::read_file(path.c_str(), bytes)) return false;
    struct archive* a = archive_read_new();
    if (!a) return false;
    archive_read_support_filter_gzip(a);
    archive_read_support_format_tar(a);
    bool ok = archive_read_open_memory(a, bytes.data(), bytes.size()) == ARCHIVE_OK;
    archive_entry* e;
    int r = ARCHIVE_OK;
    while (ok && (r = archive_read_next_header(a, &e)) == ARCHIVE_OK) {
        std::string data;
        char buf[16384];
        la_ssize_t n;
        while ((n = archive_read_data(a, buf, sizeof buf)) > 0) member.data(data, buf, size_t(n));
        ok = n == 0;
        member.done(e, std::move(data));
    }
    ok = ok && r == ARCHIVE_EOF;
    archive_read_free(a);
    return ok;
}

// True when the archive reads through to its end.
bool reads_whole(const std::string& path) {
    struct Skip {
        void data(std::string&, const char*, size_t) {}
        void done(archive_entry*, std::string&&) {}
    };
    return read_through(path, Skip{});
}

// The diary directory as the settings file names it, read as the loader reads it:
// the default field overlaid by as much of it as the file holds, up to its NUL or
// the end of its slot.
std::string diary_dir(const std::vector<uint8_t>* settings) {
    char field[kDataDirSize] = "DATA";
    for (size_t i = 0; settings && i < kDataDirSize && kDataDirOffset + i < settings->size(); ++i)
        field[i] = char((*settings)[kDataDirOffset + i]);
    field[kDataDirSize - 1] = 0;
    std::string d(field);
    for (char& c : d)
        if (c == '\\') c = '/';
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

// The folder name the entries get inside the archive: the diary directory as it
// is spelled on disk when it lies inside the home, else "DATA".
std::string member_dir(const Job& job, const std::string& dir, const std::string& resolved) {
    if (dir.empty()) return "";
    std::string m = resolved;
    if (dir[0] == '/' || m.compare(0, job.base.size(), job.base) != 0) return "DATA";
    m = m.substr(job.base.size());
    while (m.compare(0, 2, "./") == 0) m = m.substr(2);
    while (!m.empty() && m.back() == '/') m.pop_back();
    if (m.empty() || m[0] == '/') return "DATA";
    size_t i = 0;
    while (i <= m.size()) {
        size_t j = m.find('/', i);
        if (j == std::string::npos) j = m.size();
        if (m.compare(i, j - i, "..") == 0 && j - i == 2) return "DATA";
        i = j + 1;
    }
    return m;
}

// A tar.gz built in memory.
class Writer {
public:
    Writer() : a_(archive_write_new()) {
        ok_ = a_ && archive_write_add_filter_gzip(a_) == ARCHIVE_OK &&
              archive_write_set_filter_option(a_, "gzip", "compression-level", "1") == ARCHIVE_OK &&
              archive_write_set_format_pax_restricted(a_) == ARCHIVE_OK &&
              // no zero padding after the gzip stream to a 10 KiB block
              archive_write_set_bytes_in_last_block(a_, 1) == ARCHIVE_OK &&
              archive_write_open(a_, this, nullptr, &Writer::put, nullptr) == ARCHIVE_OK;
    }
    ~Writer() {
        if (a_) archive_write_free(a_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void add_dir(const std::string& name, int64_t mtime) { add(name, nullptr, mtime, AE_IFDIR, 0700); }
    void add_file(const std::string& name, const std::vector<uint8_t>& bytes, int64_t mtime) {
        add(name, &bytes, mtime, AE_IFREG, 0600);
    }
    // Ends the archive; false (with error()) when anything failed.
    bool finish() {
        if (ok_ && archive_write_close(a_) != ARCHIVE_OK) fail();
        return ok_;
    }
    const std::vector<uint8_t>& bytes() const { return out_; }
    const std::string& error() const { return error_; }

private:
    static la_ssize_t put(struct archive*, void* self, const void* buf, size_t n) {
        auto* w = static_cast<Writer*>(self);
        const auto* p = static_cast<const uint8_t*>(buf);
        w->out_.insert(w->out_.end(), p, p + n);
        return la_ssize_t(n);
    }
    void fail() {
        ok_ = false;
        const char* e = a_ ? archive_error_string(a_) : nullptr;
        error_ = e ? e : "the archive library failed";
    }
    void add(const std::string& name, const std::vector<uint8_t>* bytes, int64_t mtime, unsigned type, int perm) {
        if (!ok_) return;
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.c_str());
        archive_entry_set_filetype(e, type);
        archive_entry_set_perm(e, perm);
        archive_entry_set_mtime(e, time_t(mtime), 0);
        archive_entry_set_size(e, bytes ? la_int64_t(bytes->size()) : 0);
        if (archive_write_header(a_, e) != ARCHIVE_OK) fail();
        else if (bytes && !bytes->empty() &&
                 archive_write_data(a_, bytes->data(), bytes->size()) != la_ssize_t(bytes->size()))
            fail();
        archive_entry_free(e);
    }

    struct archive* a_;
    bool ok_ = false;
    std::vector<uint8_t> out_;
    std::string error_;
};

void prune(const Job& job);

Result failed(const std::string& why) {
    Result r;
    r.outcome = Outcome::Failed;
    r.error = why;
    return r;
}

// Looks for today's archive and makes the backups folder. False when there is
// nothing more to do; `r` then holds the result.
bool prepare(const std::string& home, Day today, bool force, Job& job, Result& r) {
    job.base = home.empty() || home == "." ? "" : (home.back() == '/' ? home : home + "/");
    job.archive = std::string(kDir) + "/" + archive_name(today);
    r.archive = job.archive;
    if (!force && dos::exists((job.base + job.archive).c_str())) {
        prune(job);  // a run killed before its pruning left more than are kept
        if (was_checked(job)) {
            r.outcome = Outcome::AlreadyDone;
            return false;
        }
        job.check_first = true;  // read through once, on the thread
        return true;
    }
    const std::string dir = job.base + kDir;
    job.made_dir = !dos::exists(dir.c_str());
    if (dos::make_private_dir(dir.c_str()) != 0) {
        r = failed("cannot make the folder " + dir + ": " + last_error());
        r.archive = job.archive;
        return false;
    }
    return true;
}

// One read of the whole diary into an archive. `changed` is set when the diary
// directory changed while it was read (a store, an amendment, a deletion).
bool one_pass(const Job& job, const MemberHook& hook, Writer& w, size_t& entries, bool& changed,
              std::string& error) {
    entries = 0;
    changed = false;
    auto read_member = [&](const std::string& path, std::vector<uint8_t>& bytes, int64_t& mtime,
                           bool& present) {
        present = false;
        if (dos::read_file(path.c_str(), bytes, SIZE_MAX, &mtime)) return present = true;
        dos::Status st;
        if (!dos::status(path.c_str(), st)) return true;  // gone: not an error
        if (!st.regular) return true;                      // not a file of ours
        error = "cannot read " + path + ": " + last_error();
        return false;
    };

    std::vector<uint8_t> settings;
    int64_t settings_time = 0;
    bool have_settings = false;
    const std::string settings_path = dos::resolve((job.base + kSettings).c_str());
    if (!read_member(settings_path, settings, settings_time, have_settings)) return false;
    if (have_settings) w.add_file(last_part(settings_path), settings, settings_time);
    for (const char* name : {kUser, kAnniversaryFile, crypto::kKeyFile}) {
        std::vector<uint8_t> bytes;
        int64_t mtime = 0;
        bool present = false;
        const std::string path = dos::resolve((job.base + name).c_str());
        if (!read_member(path, bytes, mtime, present)) return false;
        if (present) w.add_file(last_part(path), bytes, mtime);
    }

    const std::string dir = diary_dir(have_settings ? &settings : nullptr);
    const std::string dir_path = dos::resolve((dir.empty() ? job.base : dir[0] == '/' ? dir : job.base + dir).c_str());
    const std::string list_path = dir_path.empty() ? "." : dir_path;
    const std::string inside = member_dir(job, dir, dir_path);
    dos::Status before{}, after{};
    if (!dos::status(list_path.c_str(), before) || !before.directory) return true;  // no diary yet
    std::vector<std::string> names, names_after;
    if (!names_in(list_path, is_entry_name, names)) {
        error = "cannot read the folder " + list_path + ": " + last_error();
        return false;
    }
    const std::string prefix = inside.empty() ? "" : inside + "/";
    if (!inside.empty()) w.add_dir(inside, before.mtime);
    std::vector<uint8_t> bytes;
    for (const std::string& n : names) {
        int64_t mtime = 0;
        bool present = false;
        if (!read_member(list_path + "/" + n, bytes, mtime, present)) return false;
        if (!present) {
            changed = true;  // removed or renamed away since the folder was read
            continue;
        }
        w.add_file(prefix + n, bytes, mtime);
        ++entries;
        if (hook) hook(entries);
    }
    // The folder's times show most changes; the names show those made within the
    // clock tick of the first look too.
    if (!dos::status(list_path.c_str(), after) || after.stamp_ns != before.stamp_ns ||
        after.change_ns != before.change_ns || !names_in(list_path, is_entry_name, names_after) ||
        names_after != names)
        changed = true;
    return true;
}

// Removes the oldest archives beyond kKept, never today's.
void prune(const Job& job) {
    std::vector<std::string> names;
    if (!names_in(job.base + kDir, is_archive_name, names)) return;
    const std::string today = last_part(job.archive);
    size_t excess = names.size() > size_t(kKept) ? names.size() - size_t(kKept) : 0;
    for (size_t i = 0; i < names.size() && excess > 0; ++i) {
        if (names[i] == today) continue;
        dos::remove_file((job.base + kDir + "/" + names[i]).c_str());
        --excess;
    }
}

Result work(const Job& job, const MemberHook& hook) {
    Result r;
    if (job.check_first && reads_whole(job.base + job.archive)) {
        mark_checked(job);
        r.outcome = Outcome::AlreadyDone;
        r.archive = job.archive;
        return r;
    }
    std::vector<uint8_t> image;
    std::string error;
    bool ok = true, changed = true;
    // A diary that keeps changing is read again; the last read still holds each file whole.
    while (ok && changed && r.passes < kPasses) {
        ++r.passes;
        Writer w;
        ok = one_pass(job, hook, w, r.entries, changed, error) && w.finish();
        if (!ok && error.empty()) error = w.error();
        if (ok) image = w.bytes();
    }
    // Written, then read through once; a copy that does not read back is written again.
    for (int attempt = 0; ok && attempt < 2; ++attempt) {
        errno = 0;
        ok = dos::write_file_atomic((job.base + job.archive).c_str(), image.data(), image.size()) == 0;
        if (!ok) error = "cannot write " + job.base + job.archive + (errno ? ": " + last_error() : "");
        else if (reads_whole(job.base + job.archive)) {
            mark_checked(job);
            break;
        } else if (attempt == 1) {
            ok = false;
            error = "the archive " + job.base + job.archive + " does not read back whole";
        }
    }
    if (ok) {
        r.outcome = Outcome::Written;
        prune(job);
    } else {
        const int passes = r.passes;
        r = failed(error);
        r.passes = passes;
        if (job.made_dir) dos::remove_file((job.base + kDir).c_str());  // only when still empty
    }
    r.archive = job.archive;
    return r;
}

// The thread started by start_daily, and the day it was started for.
struct Background {
    std::mutex lock;
    std::thread thread;
    bool started = false;
    bool busy = false;
    bool reported = false;
    bool exit_wait = false;
    Day day;
    Result result;
};
Background& bg() {
    static Background* b = new Background;  // outlives the exit handlers
    return *b;
}

bool same_day(Day a, Day b) { return a.year == b.year && a.month == b.month && a.day == b.day; }

void wait_at_exit() { wait(); }
}  // namespace

std::string archive_name(Day d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "marubyeol-%04d-%02d-%02d.tar.gz", d.year, d.month, d.day);
    return buf;
}

Result run_now(const std::string& home, Day today, const MemberHook& after_member) {
    Job job;
    Result r;
    if (!prepare(home, today, true, job, r)) return r;
    return work(job, after_member);
}

Result run_now(const std::string& home, Day today) { return run_now(home, today, nullptr); }

Result run_daily(const std::string& home, Day today) {
    Job job;
    Result r;
    if (!prepare(home, today, false, job, r)) return r;
    return work(job, nullptr);
}

void start_daily(const std::string& home, Day today) {
    Background& b = bg();
    std::lock_guard<std::mutex> hold(b.lock);
    if ((b.started && same_day(b.day, today)) || b.busy) return;
    if (b.thread.joinable()) b.thread.join();  // the last day's, already done
    b.started = true;
    b.day = today;
    b.reported = false;
    b.result = Result{};
    Job job;
    if (!prepare(home, today, false, job, b.result)) return;
    b.busy = true;
    if (!b.exit_wait) std::atexit(wait_at_exit);
    b.exit_wait = true;
    b.thread = std::thread([job] {
        Result r = work(job, nullptr);
        Background& b = bg();
        std::lock_guard<std::mutex> hold(b.lock);
        b.result = r;
        b.busy = false;
    });
}

bool running() {
    Background& b = bg();
    std::lock_guard<std::mutex> hold(b.lock);
    return b.busy;
}

Result wait() {
    Background& b = bg();
    std::thread t;
    {
        std::lock_guard<std::mutex> hold(b.lock);
        t = std::move(b.thread);
    }
    if (t.joinable()) t.join();
    std::lock_guard<std::mutex> hold(b.lock);
    return b.result;
}

namespace {
bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The member `name` of an archive held in memory; false when it has none (or cannot be read).
bool member_of(const std::vector<uint8_t>& archive_bytes, const std::string& name, std::string& out) {
    struct archive* a = archive_read_new();
    if (!a) return false;
    archive_read_support_filter_gzip(a);
    archive_read_support_format_tar(a);
    bool found = false;
    if (archive_read_open_memory(a, archive_bytes.data(), archive_bytes.size()) == ARCHIVE_OK) {
        archive_entry* e = nullptr;
        while (!found && archive_read_next_header(a, &e) == ARCHIVE_OK) {
            const char* path = archive_entry_pathname(e);
            if (!path || archive_entry_filetype(e) != AE_IFREG || !same_name(path, name)) continue;
            out.clear();
            char buf[4096];
            la_ssize_t n;
            while ((n = archive_read_data(a, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
            found = n == 0;
        }
    }
    archive_read_free(a);
    return found;
}
}  // namespace

bool newest_with(const std::string& home, const std::string& name,
                 const std::function<bool(const std::string&)>& whole, std::string& bytes, std::string& archive) {
    const std::string base = home.empty() || home == "." ? "" : (home.back() == '/' ? home : home + "/");
    std::vector<std::string> names;
    if (!names_in(base + kDir, is_archive_name, names)) return false;
    for (size_t i = names.size(); i-- > 0;) {
        std::vector<uint8_t> image;
        std::string member;
        if (!dos::read_file((base + kDir + "/" + names[i]).c_str(), image, 64u << 20)) continue;
        if (member_of(image, name, member) && whole(member)) {
            bytes = std::move(member);
            archive = names[i];
            return true;
        }
    }
    return false;
}

namespace {
struct Member {
    std::string name;
    unsigned type = AE_IFREG;
    int64_t mtime = 0;
    std::string bytes;
};

// Every member of an archive file; false when it does not read whole.
bool members_of(const std::string& path, std::vector<Member>& out) {
    struct Keep {
        std::vector<Member>& out;
        void data(std::string& d, const char* p, size_t n) { d.append(p, n); }
        void done(archive_entry* e, std::string&& d) {
            Member m;
            m.name = archive_entry_pathname(e) ? archive_entry_pathname(e) : "";
            m.type = archive_entry_filetype(e);
            m.mtime = archive_entry_mtime(e);
            m.bytes = std::move(d);
            out.push_back(std::move(m));
        }
    };
    return read_through(path, Keep{out});
}
}  // namespace

int rewrite_archives(const std::string& home, const MemberChange& change, const std::vector<AddedMember>& added,
                     std::vector<std::string>& failed) {
    const std::string base = home.empty() || home == "." ? "" : (home.back() == '/' ? home : home + "/");
    std::vector<std::string> names;
    if (!names_in(base + kDir, is_archive_name, names)) return 0;
    int rewritten = 0;
    for (const std::string& n : names) {
        const std::string path = base + kDir + "/" + n;
        std::vector<Member> members;
        if (!members_of(path, members)) {
            failed.push_back(path);
            continue;
        }
        bool changed = false, ok = true;
        Writer w;
        for (Member& m : members) {
            if (m.type == AE_IFDIR) {
                w.add_dir(m.name, m.mtime);
                continue;
            }
            if (m.type != AE_IFREG) continue;
            std::string bytes = m.bytes;
            Change c = change(m.name, bytes);
            if (c == Change::Fail) ok = false;
            if (c == Change::Drop || c == Change::Changed) changed = true;
            if (c == Change::Drop) continue;
            std::vector<uint8_t> v(bytes.begin(), bytes.end());
            w.add_file(m.name, v, m.mtime);
        }
        for (const AddedMember& a : added) {
            bool there = false;
            for (const Member& m : members) there = there || same_name(last_part(m.name), a.name);
            if (there) continue;
            std::vector<uint8_t> v(a.bytes.begin(), a.bytes.end());
            w.add_file(a.name, v, a.mtime);
            changed = true;
        }
        if (!ok) {
            failed.push_back(path);
            continue;
        }
        if (!changed) continue;
        if (!w.finish() || dos::write_file_atomic(path.c_str(), w.bytes().data(), w.bytes().size()) != 0 ||
            !reads_whole(path)) {
            failed.push_back(path);
            continue;
        }
        ++rewritten;
    }
    return rewritten;
}

void report_failure() {
    Background& b = bg();
    {
        std::lock_guard<std::mutex> hold(b.lock);
        if (!b.started || b.busy || b.reported || b.result.outcome != Outcome::Failed) return;
        b.reported = true;
    }
    file_error_box(J("오늘 일기의 백업을 쓰지 못했습니다."), J("  일기는 그대로예요. 다음에 켤 때 다시 해요."));
}

}  // namespace backup
