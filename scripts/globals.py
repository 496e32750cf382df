#!/usr/bin/env python3
"""Usage: scripts/globals.py [BUILD]  (run from the source folder after a build)

Counts the mutable variables with static storage above platform/: the objects
the compiler puts in .data, .bss, .tdata or .tbss of each folder's object files
(read-only data, code and compiler-made guard variables left out). Prints each
one: extern (global binding) or file-local (local binding, including statics
inside functions), and the totals."""
import subprocess, sys, glob, os, re
build = sys.argv[1] if len(sys.argv) > 1 else 'build'
folders = ['app', 'ui', 'config', 'diary', 'calendar', 'sound', 'media', 'cli']
rows = []
def objects(folder):
    # The newest object of each source file that still exists (a build folder
    # may hold objects of older target layouts).
    newest = {}
    for obj in glob.glob(f'{build}/CMakeFiles/*/{folder}/*.cpp.o'):
        src = os.path.basename(obj)[:-2]
        if not os.path.exists(os.path.join(folder, src)): continue
        if src not in newest or os.path.getmtime(obj) > os.path.getmtime(newest[src]): newest[src] = obj
    return [newest[k] for k in sorted(newest)]

for f in folders:
    for obj in objects(f):
        out = subprocess.run(['objdump', '-t', '-C', obj], capture_output=True, text=True).stdout
        for line in out.splitlines():
            m = re.match(r'^[0-9a-f]+ (.)(.)....(.) (\S+)\s+[0-9a-f]+\s+(.*)$', line)
            if not m: continue
            bind, _, kind, sect, name = m.groups()
            if kind != 'O': continue
            if not re.match(r'^\.(t?bss|t?data)(\.|$)', sect) or sect.startswith('.data.rel.ro'): continue
            if name.startswith('guard variable') or 'DW.ref.' in name: continue
            scope = 'extern' if bind in 'gu' else 'file-local'
            rows.append((scope, f'{f}/{os.path.basename(obj)[:-6]}', name))
seen = set()
uniq = []
for r in rows:
    if r in seen: continue
    seen.add(r); uniq.append(r)
for r in uniq: print(f'{r[0]:10} {r[1]:28} {r[2]}')
e = sum(1 for r in uniq if r[0] == 'extern'); l = len(uniq) - e
print(f'extern {e}, file-local {l}, total {len(uniq)}')
