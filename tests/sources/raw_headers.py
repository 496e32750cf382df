#!/usr/bin/env python3
"""Fails when the diary's own code includes a header of the file system or the process.

Every folder of the program's sources except platform/ and host/ (and the tools,
tests, benchmarks and art sources) must go through the DOS layer in platform/dos.h.
The calls themselves are the compiler's to refuse: platform/no_raw_calls.h, given
first to every file of those folders, makes each a compile error (the Layers tests
show it). What a compiler cannot refuse is the include of a header that brings such
calls or std::filesystem; FORBIDDEN_HEADERS are those.

ALLOWED lists the exceptions, each a (file, header) pair with the reason.

  raw_headers.py SOURCE_ROOT
"""
import os
import re
import sys

FORBIDDEN_HEADERS = [
    "unistd.h", "fcntl.h", "dirent.h", "sys/stat.h", "sys/types.h", "sys/wait.h", "spawn.h",
    "glob.h", "ftw.h", "filesystem", "fstream", "csignal", "signal.h",
]
# (file relative to the source root, header name): why it may, e.g.
#   ("diary/example.cpp", "unistd.h"): "the reason, in a few words",
ALLOWED = {
}
# Folders that are not the program's diary code.
OUTSIDE = {"platform", "host", "tests", "tools", "bench", "assets", "scripts", "debian", "docs"}

HEADER = re.compile(r'^\s*#\s*include\s*<([^>]+)>', re.M)


def program_files(root):
    for top in sorted(os.listdir(root)):
        d = os.path.join(root, top)
        if top in OUTSIDE or top.startswith((".", "build")) or not os.path.isdir(d):
            continue
        for dirpath, _, names in os.walk(d):
            for n in sorted(names):
                if n.endswith((".h", ".hpp", ".cpp", ".cc", ".c")):
                    yield os.path.relpath(os.path.join(dirpath, n), root)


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
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include(s) of file-system or process headers above platform/: "
              "use (or add) a dos:: call in platform/dos.h")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
