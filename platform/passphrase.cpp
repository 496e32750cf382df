#include "platform/passphrase.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace passphrase {
namespace {
// One line from fd, byte by byte (nothing after the line end is taken from the
// input). 1 for a line, 0 at the end of input before any byte, -1 when too long.
int read_line(int fd, crypto::Secret& buf, size_t& n) {
    n = 0;
    bool any = false;
    for (;;) {
        char c;
        ssize_t r = ::read(fd, &c, 1);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return any ? 1 : 0;
        any = true;
        if (c == '\n') break;
        if (n == buf.size()) {
            // the rest of the line is read away, then refused
            while ((r = ::read(fd, &c, 1)) > 0 && c != '\n') {}
            crypto::wipe(&c, 1);
            return -1;
        }
        buf.data()[n++] = uint8_t(c);
        crypto::wipe(&c, 1);
    }
    if (n > 0 && buf.data()[n - 1] == '\r') --n;
    return 1;
}
}  // namespace

bool read(bool from_stdin, const std::string& prompt, crypto::Secret& out, std::string& error) {
    crypto::Secret buf(crypto::kMaxPassword);
    if (buf.empty()) {
        error = "no memory for the password";
        return false;
    }
    size_t n = 0;
    int r;
    if (from_stdin) {
        r = read_line(0, buf, n);
    } else {
        int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (tty < 0) {
            error = "no terminal to ask the password on (give it with --password-stdin)";
            return false;
        }
        termios old{}, quiet{};
        const bool term = ::tcgetattr(tty, &old) == 0;
        if (term) {
            quiet = old;
            quiet.c_lflag &= ~tcflag_t(ECHO | ECHONL);
            quiet.c_lflag |= ICANON;
            ::tcsetattr(tty, TCSAFLUSH, &quiet);
        }
        (void)!::write(tty, prompt.data(), prompt.size());
        r = read_line(tty, buf, n);
        if (term) ::tcsetattr(tty, TCSAFLUSH, &old);
        (void)!::write(tty, "\n", 1);
        ::close(tty);
    }
    if (r == 0) {
        error = "no password was given";
        return false;
    }
    if (r < 0) {
        error = "the password is longer than 64 bytes";
        return false;
    }
    buf.shrink(n);
    out = std::move(buf);
    return true;
}
void wait_for_enter(const std::string& prompt) {
    int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return;
    (void)!::write(tty, prompt.data(), prompt.size());
    char ch;
    while (::read(tty, &ch, 1) == 1 && ch != '\n') {}
    ::close(tty);
}
}  // namespace passphrase
