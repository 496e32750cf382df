#!/usr/bin/env python3
"""The palette's names in the code hold to assets/palette.txt, and the code names its colours.

platform/palette.h gives each index of palette.txt its name (a dot there is an
underscore here) and the same index. Where the code picks a colour for text
(`forecolor =` / `backcolor =`) or for a bar or frame (the last argument of qdbar1..6
and hsolidbarpxy, hhline, hvline, hputpixel), it writes a name of colour::, not a number.

  palette_names.py SOURCE_ROOT
"""
import os
import re
import sys

FOLDERS = ["platform", "ui", "config", "sound", "media", "diary", "calendar", "app", "cli"]
NUMBER = re.compile(r"\b(?:forecolor|backcolor)\s*=\s*\d|"
                    r"\b(?:qdbar[1-6]|hsolidbarpxy|hhline|hvline|hputpixel)\(.*(?:,\s*|\?\s*|:\s*)\d+\s*\)")


def main(root):
    faults = []
    table = {}
    for line in open(os.path.join(root, "assets/palette.txt"), encoding="utf-8"):
        m = re.match(r"^\s*(\d+)\s+\d+\s+\d+\s+\d+\s+(\S+)", line)
        if m:
            table[m.group(2).replace(".", "_")] = int(m.group(1))
    header = open(os.path.join(root, "platform/palette.h"), encoding="utf-8").read()
    named = {n: int(i) for n, i in re.findall(r"inline constexpr int (\w+) = (\d+);", header)}
    for n, i in sorted(table.items(), key=lambda t: t[1]):
        if named.get(n) != i:
            faults.append(f"platform/palette.h: {n} should be {i} as in assets/palette.txt (is {named.get(n)})")
    for folder in FOLDERS:
        d = os.path.join(root, folder)
        for name in sorted(os.listdir(d)):
            if not name.endswith((".h", ".cpp")):
                continue
            rel = os.path.join(folder, name)
            for k, line in enumerate(open(os.path.join(d, name), encoding="utf-8", errors="replace"), 1):
                if NUMBER.search(line.split("//")[0]):
                    faults.append(f"{rel}:{k}: a colour by number; name it (platform/palette.h)")
    for f in faults:
        print(f)
    print(f"{len(table)} palette names, {len(faults)} fault(s)")
    return 1 if faults or len(table) != 256 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
