#!/usr/bin/env python3
"""The browser edition's first-visit transfer: every file of the site compressed as a server would
send it (gzip -9; PNG, MP3 and MP4 inside the packed resources barely shrink), against the budgets.

Usage: web_transfer.py SITE_DIR   (exit 1 when a budget is exceeded)
"""
import gzip
import pathlib
import sys

BUDGET_TOTAL = 12 * 1000 * 1000
BUDGET_WASM = 3 * 1000 * 1000


def compressed_size(path):
    return len(gzip.compress(path.read_bytes(), compresslevel=9, mtime=0))


def main():
    site = pathlib.Path(sys.argv[1])
    rows = [(p.name, p.stat().st_size, compressed_size(p)) for p in sorted(site.iterdir()) if p.is_file()]
    width = max(len(name) for name, _, _ in rows)
    for name, raw, packed in rows:
        print(f"{name:<{width}}  {raw:>10,}  {packed:>10,}")
    total = sum(packed for _, _, packed in rows)
    wasm = sum(packed for name, _, packed in rows if name.endswith(".wasm"))
    print(f"{'first visit':<{width}}  {'':>10}  {total:>10,}  (budget {BUDGET_TOTAL:,})")
    print(f"{'.wasm':<{width}}  {'':>10}  {wasm:>10,}  (budget {BUDGET_WASM:,})")
    return 0 if total <= BUDGET_TOTAL and wasm <= BUDGET_WASM else 1


if __name__ == "__main__":
    sys.exit(main())
