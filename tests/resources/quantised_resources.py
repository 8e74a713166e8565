#!/usr/bin/env python3
"""A copy of the built resources whose pictures of the given scales are quantised as the browser
edition's site ships them (engine/backend/web/page/resource_packages.py's own quantiser), or, with
--colours N, squeezed to N colours (a look known to be lost, to show the comparison sees it). Every
other file is a link to the original.

Usage: quantised_resources.py RESOURCES OUT CACHE [--scale SUFFIX]... [--colours N]
SUFFIX is "", "@2x" or "@4x". CACHE keeps each quantised picture by its input's hash, so a second
run only hashes. Exits 77 when pngquant is missing.
"""
import argparse
import concurrent.futures
import os
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "engine/backend/web/page"))
import resource_packages  # noqa: E402


def squeeze(colours):
    def produce(source, target):
        subprocess.run(["pngquant", str(colours), "--speed=10", "--nofs", "--force", "--output", str(target), "--",
                        str(source)], check=True, capture_output=True)
    return produce


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("resources")
    parser.add_argument("out")
    parser.add_argument("cache")
    parser.add_argument("--scale", action="append", default=[])
    parser.add_argument("--colours", type=int)
    args = parser.parse_args()
    if not shutil.which("pngquant"):
        print("pngquant is not installed (scripts/setup web)", file=sys.stderr)
        return 77
    resources, out = pathlib.Path(args.resources).resolve(), pathlib.Path(args.out)
    if args.colours:
        step, produce = f"pngquant {args.colours} colours", squeeze(args.colours)
    else:
        step, produce = "pngquant 90-100", resource_packages.quantise_picture
    cache = resource_packages.Cache(args.cache)
    pictures = []
    for source in sorted(p for p in resources.rglob("*") if p.is_file()):
        target = out / source.relative_to(resources)
        target.parent.mkdir(parents=True, exist_ok=True)
        name = source.relative_to(resources).as_posix()
        if name.endswith(".png") and resource_packages.scale_of(name) in args.scale:
            pictures.append((source, target))
        else:
            os.symlink(source, target)
    with concurrent.futures.ThreadPoolExecutor(max(1, min(4, os.cpu_count() or 1))) as pool:
        list(pool.map(lambda pair: cache.make(step, *pair, produce), pictures))
    print(f"{len(pictures)} pictures quantised")
    return 0


if __name__ == "__main__":
    sys.exit(main())
