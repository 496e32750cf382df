#!/usr/bin/env python3
"""Counts the mutable variables with static storage above platform/: the objects
the compiler puts in .data, .bss, .tdata or .tbss of each folder's object files
(read-only data, code and compiler-made guard variables left out). Prints each
one: extern (global binding) or file-local (local binding, including statics
inside functions), and the totals."""
import subprocess, sys, glob, os, re
build = sys.argv[1] if len(sys.argv) > 1 else 'build'
folders = ['app', 'ui', 'config', 'diary', 'calendar', 'sound', 'media', 'cli']
rows = []
for f in folders:
    for obj in sorted(glob.glob(f'{build}/CMakeFiles/*/{f}/*.o')):
        out = subprocess.run(['objdump', '-t', '-C', obj], capture_output=True, text=True).stdout
        for line in out.splitlines():
            m = re.match(r'^[0-9a-f]+ (.)(.)....(.) (\S+)\s+[0-9a-f]+\s+(.*)$', line)
            if not m: continue
            bind, _, kind, sect, name = m.groups()
            if kind != 'O': continue
            if not re.match(r'^\.(t?bss|t?data)(\.|$)', sect) or sect.startswith('.data.rel.ro'): continue
            if name.startswith('guard variable') or 'DW.ref.' in name: continue
            scope = 'extern' if bind in 'gu' else 'file-local'
            rows.append((scope, f'{f}/{os.path.basename(obj)[:-2]}', name))
seen = set()
uniq = []
for r in rows:
    if r in seen: continue
    seen.add(r); uniq.append(r)
for r in uniq: print(f'{r[0]:10} {r[1]:28} {r[2]}')
e = sum(1 for r in uniq if r[0] == 'extern'); l = len(uniq) - e
print(f'extern {e}, file-local {l}, total {len(uniq)}')
