#include "files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace art {

static const char* g_tool = "datagen";

void set_tool_name(const char* name) { g_tool = name; }

void fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", g_tool, message.c_str());
    std::exit(1);
}

std::vector<uint8_t> read_file(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) fail("cannot read source '" + path + "': " + std::strerror(errno));
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) fail("error reading '" + path + "'");
    return data;
}

std::string read_text(const std::string& path) {
    auto d = read_file(path);
    return std::string(d.begin(), d.end());
}

void make_dirs(const std::string& dir) {
    std::string cur;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            if (!cur.empty() && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
                fail("cannot create folder '" + cur + "': " + std::strerror(errno));
        }
        if (i < dir.size()) cur += dir[i];
    }
}

void write_atomic(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) fail("cannot create '" + tmp + "': " + std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            fail("cannot write '" + tmp + "': " + std::strerror(e));
        }
        done += size_t(w);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        fail("cannot finish '" + tmp + "': " + std::strerror(e));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        fail("cannot rename '" + tmp + "' to '" + path + "': " + std::strerror(e));
    }
}

std::map<std::string, std::vector<std::string>> read_options(int argc, char** argv,
                                                             const std::vector<std::string>& known,
                                                             const std::vector<std::string>& required,
                                                             const std::string& usage) {
    std::map<std::string, std::vector<std::string>> got;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool ok = false;
        for (const auto& k : known) ok = ok || a == k;
        if (!ok) fail("unknown option " + a);
        if (i + 1 >= argc) fail("option " + a + " needs a value");
        got[a].push_back(argv[++i]);
    }
    for (const auto& r : required)
        if (!got.count(r)) fail("usage: " + usage);
    return got;
}

}  // namespace art
