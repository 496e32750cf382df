// A file the user names for a command's output, written the way a shell
// redirection would where that is safe.
#pragma once

#include <cstdio>
#include <string>

#include "platform/dos.h"

namespace dos {
// "-" is the standard output. A symbolic link is followed to its target. A
// regular file, or a name not yet there, is written to a temporary file beside it
// and renamed over it at commit(): whole or not at all. Any other existing file (a
// device, a FIFO) is opened and written directly, as it is, never replaced; a
// directory or a socket is refused.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();
    // `path` as given (absolute or relative to the current directory); `std_out`
    // is what "-" means. False, with errno set, when it cannot be opened.
    bool open(const std::string& path, FILE* std_out);
    FILE* file() { return f_; }
    // Flushes (and renames into place); 0, or -1 when what was written did not
    // all arrive (the old file then stays).
    int commit();

private:
    AtomicFile atomic_;
    FILE* f_ = nullptr;
    bool direct_ = false;  // a device or FIFO opened as it is
    bool std_out_ = false;
};
// The path a chain of symbolic links ends at (the path itself when it is none);
// "" when the chain loops or runs too long.
std::string follow_links(const std::string& path);
}  // namespace dos
