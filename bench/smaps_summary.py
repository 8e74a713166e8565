#!/usr/bin/env python3
"""Where a process's resident memory is, from a copy of /proc/PID/smaps (window_bench.sh writes
one with FLINDLE_BENCH_SMAPS=FILE): the heap, other anonymous memory and every library, and the
libraries grouped by what brought them in (the pages only that library's dependencies hold).

    bench/smaps_summary.py SMAPS_FILE [PROGRAM]
"""
import collections
import os
import re
import subprocess
import sys

LIBDIR = "/usr/lib/x86_64-linux-gnu/"
ROOTS = {"SDL2_mixer": "libSDL2_mixer-2.0.so.0", "SDL2_image": "libSDL2_image-2.0.so.0",
         "SDL2_ttf": "libSDL2_ttf-2.0.so.0", "SDL2": "libSDL2-2.0.so.0", "libstdc++": "libstdc++.so.6"}


def resident(path):
    by_name = collections.Counter()
    name = None
    for line in open(path):
        mapping = re.match(r"^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$", line)
        if mapping:
            name = mapping.group(1) or "[anonymous]"
        elif line.startswith("Rss:"):
            by_name[os.path.realpath(name) if name.startswith("/") else name] += int(line.split()[1])
    return by_name


def dependencies(library):
    found = {os.path.realpath(library)}
    out = subprocess.run(["ldd", library], capture_output=True, text=True).stdout
    for line in out.splitlines():
        match = re.search(r"=> (\S+)", line)
        if match:
            found.add(os.path.realpath(match.group(1)))
    return found


def main():
    by_name = resident(sys.argv[1])
    total = sum(by_name.values())
    files = {n: kib for n, kib in by_name.items() if n.startswith("/")}
    print(f"resident {total / 1024:.1f} MiB: heap {by_name['[heap]'] / 1024:.1f}, other anonymous "
          f"{by_name['[anonymous]'] / 1024:.1f}, files {sum(files.values()) / 1024:.1f}")
    trees = {label: dependencies(LIBDIR + lib) for label, lib in ROOTS.items() if os.path.exists(LIBDIR + lib)}
    for label, tree in trees.items():
        others = set().union(*(t for other, t in trees.items() if other != label))
        own = sum(files.get(n, 0) for n in tree - others)
        held = sum(files.get(n, 0) for n in tree)
        print(f"  {label:10} {own / 1024:5.1f} MiB only its tree, {held / 1024:5.1f} MiB with shared ones")
    for name, kib in sorted(files.items(), key=lambda item: -item[1])[:15]:
        print(f"  {kib / 1024:5.1f} MiB {name}")


if __name__ == "__main__":
    main()
