// Where a command's output file goes: standard output, a regular file replaced
// whole, a symbolic link followed, a device or FIFO written into and kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <thread>

#include "common.h"

using namespace clitest;
using testing_support::fresh_home;
using testing_support::read_file;

namespace {
std::string diary() {
    std::string home = fresh_home();
    put_entry(home, "19970305", "봄날", {"바다를 보았다"});
    return home;
}

mode_t kind(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}
}  // namespace

TEST(OutputFile, DashIsStandardOutputAndALinkIsFollowed) {
    std::string home = diary();
    Result plain = run({"export", "--format", "md"}, home);
    ASSERT_EQ(plain.code, 0);
    Result dash = run({"export", "--format", "md", "-o", "-"}, home);
    EXPECT_EQ(dash.code, 0) << dash.err;
    EXPECT_EQ(dash.out, plain.out);
    EXPECT_EQ(kind("-"), 0u) << "no file named -";

    // a link to a file: the file is replaced, the link stays; a link to a name not
    // there yet makes that file; a chain of links that loops is refused
    testing_support::write_file("target.md", "old");
    ASSERT_EQ(::symlink("target.md", "link.md"), 0);
    ASSERT_EQ(::symlink("new.md", "dangling.md"), 0);
    ASSERT_EQ(::symlink("loop-b", "loop-a"), 0);
    ASSERT_EQ(::symlink("loop-a", "loop-b"), 0);
    EXPECT_EQ(run({"export", "--format", "md", "-o", "link.md"}, home).code, 0);
    EXPECT_EQ(kind("link.md"), mode_t(S_IFLNK));
    EXPECT_EQ(read_file("target.md"), plain.out);
    EXPECT_EQ(run({"export", "--format", "md", "-o", "dangling.md"}, home).code, 0);
    EXPECT_EQ(kind("dangling.md"), mode_t(S_IFLNK));
    EXPECT_EQ(read_file("new.md"), plain.out);
    Result loop = run({"export", "--format", "md", "-o", "loop-a"}, home);
    EXPECT_EQ(loop.code, 2);
    EXPECT_EQ(kind("loop-a"), mode_t(S_IFLNK));
}

TEST(OutputFile, AFifoOrADeviceIsWrittenIntoAndKept) {
    std::string home = diary();
    std::string expected = run({"export", "--format", "md"}, home).out;
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    std::string got;
    std::thread reader([&] {
        int fd = ::open("pipe", O_RDONLY);
        char buf[4096];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
        ::close(fd);
    });
    Result r = run({"export", "--format", "md", "-o", home + "/pipe"}, home);
    reader.join();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(got, expected);
    EXPECT_EQ(kind(home + "/pipe"), mode_t(S_IFIFO));

    // devices: written into, never replaced; a device that cannot take the bytes fails
    EXPECT_EQ(run({"export", "--format", "md", "-o", "/dev/null"}, home).code, 0);
    EXPECT_EQ(kind("/dev/null"), mode_t(S_IFCHR));
    Result full = run({"export", "--format", "md", "-o", "/dev/full"}, home);
    EXPECT_EQ(full.code, 2);
    EXPECT_NE(full.err.find("cannot write"), std::string::npos);
    EXPECT_EQ(kind("/dev/full"), mode_t(S_IFCHR));

    // a socket cannot be written as a file: refused, and it stays
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", "sock");
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(run({"export", "--format", "md", "-o", "sock"}, home).code, 2);
    EXPECT_EQ(kind("sock"), mode_t(S_IFSOCK));
    ::close(s);
}
