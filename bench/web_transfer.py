#!/usr/bin/env python3
"""The browser edition's first-visit transfer, per device, from the built site: what its server
sends (the brotli copy where there is one, as scripts/web-serve.py does) for the page, the program,
the first screen's package and the device's picture scale before the first screen takes input,
then the rest; against the budgets. What Chromium really receives is counted by
tests/web/loading.test.mjs and ../shared/tools/web-received-bytes.

Usage: web_transfer.py SITE_DIR [--json FILE]   (exit 1 when a budget is exceeded)
--json also writes each device's two totals, in MB, for bench/figures_table.py.
"""
import json
import pathlib
import re
import sys

# (device, picture scale, budget before the first screen takes input, budget for the whole visit)
DEVICES = [
    ("phone 812x375 at 3x", "@2x", 2_000_000, 4_500_000),
    ("tablet 1024x768 at 2x", "@4x", 3_500_000, None),
]


def sent(site, name):
    compressed = site / (name + ".br")
    return (compressed if compressed.exists() else site / name).stat().st_size


def main():
    site = pathlib.Path(sys.argv[1])
    page = (site / "index.html").read_text()
    index = json.loads(re.search(r'<script id="resources" type="application/json">(.*?)</script>', page, re.S).group(1))
    packages = {entry["name"]: entry["file"] for entry in index["packages"]}
    referenced = re.findall(r'(?:src|href)="([^"]+)"', page)
    shell = ["index.html", index["wasm"]["file"]] + [name for name in referenced if (site / name).is_file()]
    worker = (site / "service-worker.js").read_text()
    installed = json.loads(re.search(r"const FILES = (\[.*\]);", worker).group(1))
    ok = True
    figures = {}
    for device, scale, budget_first, budget_total in DEVICES:
        first_files = sorted(set(shell + [packages["first"], packages["images" + scale]]))
        first = sum(sent(site, name) for name in first_files)
        rest_files = sorted(set(installed + ["service-worker.js", packages["later"]]) - set(first_files) - {"./"})
        total = first + sum(sent(site, name) for name in rest_files)
        print(f"{device}: before the first screen {first:,} (budget {budget_first:,}); whole first visit {total:,}"
              + (f" (budget {budget_total:,})" if budget_total else ""))
        figures[device] = {"first_screen_mb": first / 1e6, "first_visit_mb": total / 1e6}
        ok = ok and first <= budget_first and (budget_total is None or total <= budget_total)
    for name in sorted(p.name for p in site.iterdir() if not p.name.endswith((".br", ".gz"))):
        print(f"  {name:<44} {(site / name).stat().st_size:>10,}  {sent(site, name):>10,}")
    if len(sys.argv) == 4 and sys.argv[2] == "--json":
        with open(sys.argv[3], "w") as f:
            json.dump(figures, f)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
