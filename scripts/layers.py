#!/usr/bin/env python3
"""The module graph of the program's sources: includes that run up the layers and
circles between files.

Layers, bottom to top: platform/; the toolkit ui/; config/, sound/ and media/;
diary/; calendar/; app/ and cli/ on top. A file may include its own folder and
folders below it. host/ stands outside: it may include platform/ and the entry
points app/ and cli/ only.
A "file" here is a header with its source (x.h and x.cpp are one node).

  scripts/layers.py [ROOT]           prints the figures
  scripts/layers.py --check [ROOT]   also fails (exit 1) on an include that runs up
                                     or on two folders that include each other
  scripts/layers.py --strict [ROOT]  fails on circles between files too
"""
import os
import re
import sys

RANK = {"platform": 0, "ui": 1, "config": 2, "sound": 2, "media": 2, "diary": 3, "calendar": 4,
        "app": 5, "cli": 5}
HOST_MAY = {"platform", "app", "cli", "host"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(root):
    for folder in list(RANK) + ["host"]:
        d = os.path.join(root, folder)
        if not os.path.isdir(d):
            continue
        for dirpath, _, names in os.walk(d):
            for n in sorted(names):
                if n.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(dirpath, n), root)


def resolve(root, src, inc):
    for base in (os.path.dirname(src), ""):
        p = os.path.normpath(os.path.join(base, inc))
        if os.path.isfile(os.path.join(root, p)):
            return p
    return None


def folder(path):
    return path.split(os.sep)[0]


def node(path):
    return os.path.splitext(path)[0]


def circles(edges):
    """The strongly connected parts of a graph with more than one node."""
    index, low, stack, on, parts, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                parts.append(sorted(part))

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return parts


def main(argv):
    strict = "--strict" in argv
    check = strict or "--check" in argv
    args = [a for a in argv if a not in ("--check", "--strict")]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    ups, edges, header_edges = [], {}, {}
    for src in sources(root):
        with open(os.path.join(root, src), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for inc in INCLUDE.findall(text):
            dst = resolve(root, src, inc)
            if not dst or folder(dst) not in RANK and folder(dst) != "host":
                continue
            a, b = folder(src), folder(dst)
            if a == "host":
                bad = b not in HOST_MAY
            else:
                bad = b == "host" or RANK[b] > RANK[a]
            if bad:
                ups.append((src, dst))
            if node(src) != node(dst):
                edges.setdefault(node(src), set()).add(node(dst))
            if src.endswith(".h") and dst.endswith(".h"):
                header_edges.setdefault(src, set()).add(dst)

    parts = circles(edges)
    header_parts = circles(header_edges)

    # Module level: folders that include each other.
    mod = {}
    for a, bs in edges.items():
        for b in bs:
            if folder(a) != folder(b):
                mod.setdefault(folder(a), set()).add(folder(b))
    pairs = sorted({tuple(sorted((a, b))) for a in mod for b in mod[a] if a in mod.get(b, ())})

    print(f"includes running up the layers: {len(ups)}")
    for s, d in ups:
        print(f"  {s} -> {d}")
    print(f"circles between files: {len(parts)}")
    for p in parts:
        print("  " + " <-> ".join(p))
    print(f"circles between headers alone: {len(header_parts)}")
    for p in header_parts:
        print("  " + " <-> ".join(p))
    print(f"folders that include each other: {len(pairs)}")
    for a, b in pairs:
        print(f"  {a} <-> {b}")
    if check and (ups or pairs):
        return 1
    return 1 if strict and (parts or header_parts) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
