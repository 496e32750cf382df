#!/usr/bin/env python3
"""Fails when the diary's own code reaches the file system or the process directly.

Every folder of the program's sources except platform/ and host/ (and the tools,
tests, benchmarks and art sources) must go through the DOS layer in platform/dos.h:
dos::open, dos::exists, dos::resolve, dos::read_file, dos::write_file_atomic,
dos::current_dir, dos::change_dir, dos::is_directory, dos::make_dirs,
dos::remove_file, dos::rename_file, dos::DirectoryGuard, dos::status,
dos::make_private_dir, dos::list_dir, findfirst/findnext,
dos::exit_program. If one is missing, add it to platform/ rather than calling the
C library here.

FORBIDDEN_CALLS are the C and POSIX functions that name a file or directory, work
on raw file descriptors, or start, end or inspect the process. Reading and writing
a stream that the DOS layer opened (fread, fwrite, fgets, fputs, fprintf, fseek,
ftell, fflush, fclose, feof, ferror) is allowed: the DOS layer only names the file.
FORBIDDEN_HEADERS are the headers that bring those calls or std::filesystem.

ALLOWED lists the exceptions, each a (file, name) pair with the reason.

  direct_calls.py SOURCE_ROOT
"""
import os
import re
import sys

FORBIDDEN_CALLS = [
    # naming files and directories
    "fopen", "freopen", "open", "openat", "creat", "remove", "unlink", "unlinkat", "rename",
    "renameat", "mkdir", "mkdirat", "rmdir", "chdir", "fchdir", "getcwd", "stat", "lstat",
    "fstatat", "access", "faccessat", "opendir", "fdopendir", "readdir", "closedir", "scandir",
    "nftw", "glob", "realpath", "truncate", "chmod", "chown", "link", "symlink", "readlink",
    "mkstemp", "mkdtemp", "tmpfile", "tmpnam", "utime", "utimes", "statvfs",
    # raw file descriptors
    "read", "write", "close", "lseek", "fsync", "fdatasync", "fstat", "ftruncate", "dup", "dup2",
    "pipe", "fcntl", "ioctl", "flock", "fileno",
    # the process
    "system", "popen", "pclose", "fork", "vfork", "execl", "execle", "execlp", "execv", "execve",
    "execvp", "posix_spawn", "exit", "_exit", "_Exit", "quick_exit", "abort", "kill", "raise",
    "getenv", "setenv", "putenv", "umask",
]
FORBIDDEN_HEADERS = [
    "unistd.h", "fcntl.h", "dirent.h", "sys/stat.h", "sys/types.h", "sys/wait.h", "spawn.h",
    "glob.h", "ftw.h", "filesystem", "fstream", "csignal", "signal.h",
]
# (file relative to the source root, call or header name): why it may, e.g.
#   ("diary/example.cpp", "fileno"): "the reason, in a few words",
ALLOWED = {
}
# Folders that are not the program's diary code.
OUTSIDE = {"platform", "host", "tests", "tools", "bench", "assets", "scripts", "debian", "docs"}

CALL = re.compile(r"(?:(?<![\w.>:])|(?<![\w:])::|(?<![\w:])std::)(" + "|".join(
    re.escape(n) for n in FORBIDDEN_CALLS) + r")\s*\(")
HEADER = re.compile(r'^\s*#\s*include\s*<([^>]+)>', re.M)
# Comments, string and character literals are blanked before calls are looked for.
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
# A function of that name defined or declared in the file itself is no call.
DEFINITION = re.compile(r"\b(?:int|void|bool|long|size_t|char|auto|FILE\s*\*)\s+(\w+)\s*\([^;{]*\)\s*[{;]")


def program_files(root):
    for top in sorted(os.listdir(root)):
        d = os.path.join(root, top)
        if top in OUTSIDE or top.startswith((".", "build")) or not os.path.isdir(d):
            continue
        for dirpath, _, names in os.walk(d):
            for n in sorted(names):
                if n.endswith((".h", ".hpp", ".cpp", ".cc", ".c")):
                    yield os.path.relpath(os.path.join(dirpath, n), root)


def blank(m):
    return re.sub(r"[^\n]", " ", m.group(0))


def main(root):
    faults = []
    for rel in program_files(root):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for m in HEADER.finditer(text):
            h = m.group(1).strip()
            if h in FORBIDDEN_HEADERS and (rel, h) not in ALLOWED:
                line = text.count("\n", 0, m.start()) + 1
                faults.append(f"{rel}:{line}: includes <{h}>")
        code = NOISE.sub(blank, text)
        own = set(DEFINITION.findall(code))
        for m in CALL.finditer(code):
            name = m.group(1)
            if name in own or (rel, name) in ALLOWED:
                continue
            line = code.count("\n", 0, m.start()) + 1
            faults.append(f"{rel}:{line}: calls {name}() directly")
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} direct file-system or process call(s) above platform/: "
              "use (or add) a dos:: call in platform/dos.h")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
