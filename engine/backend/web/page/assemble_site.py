#!/usr/bin/env python3
"""Lays out the browser edition's site: the page (with its style, the resource packages' index and
the logo for its splash written into it), the program, the resource packages, its icons, brotli and gzip copies
of what shrinks, and a service worker whose version is a hash of every other file, so any change to
the build makes a new worker and cache, and an unchanged rebuild keeps it.

Usage: assemble_site.py --program DIR --source-root ROOT --out DIR [--resources DIR]
DIR holds flindle.js, flindle.wasm and optionally flindle.data (resources packed by emscripten, as
the glue probe does); --resources names the build's resource folder, packed by resource_packages.
"""
import argparse
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess

import resource_packages

PAGE_FILES = ["page.js", "manifest.webmanifest"]
PROGRAM_SUFFIXES = [".js", ".wasm", ".data"]
TILE_COLOUR = "#fff6d8"
# Already compressed: a copy would not be smaller.
UNSHRINKABLE = (".png", ".mp3", ".mp4")


def logo_body(source_root):
    logo = (source_root / "assets/art/ui/logo.svg").read_text()
    body = re.sub(r"^\s*<svg[^>]*>", "", logo, count=1)
    return re.sub(r"</svg>\s*$", "", body, count=1)


def icon_svg(source_root):
    template = (source_root / "packaging/icon.svg.in").read_text()
    return template.replace("@FLINDLE_LOGO_BODY@", logo_body(source_root))


# A maskable icon is cropped to any shape by the launcher: a full tile with the logo inside the
# middle 80 %.
def maskable_svg(source_root):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
        f'  <rect width="512" height="512" fill="{TILE_COLOUR}"/>\n'
        '  <svg x="76" y="183" width="360" height="136" viewBox="0 0 471 178">\n'
        f"{logo_body(source_root)}\n"
        "  </svg>\n</svg>\n"
    )


def render(svg_path, png_path, size):
    subprocess.run(
        ["rsvg-convert", "--width", str(size), "--height", str(size), "--output", str(png_path), str(svg_path)],
        check=True,
    )


def write_icons(source_root, out):
    (out / "icon.svg").write_text(icon_svg(source_root))
    render(out / "icon.svg", out / "icon-192.png", 192)
    render(out / "icon.svg", out / "icon-512.png", 512)
    maskable = out / "icon-maskable.svg"
    maskable.write_text(maskable_svg(source_root))
    render(maskable, out / "icon-maskable-512.png", 512)
    maskable.unlink()


# Files with their content's hash in their names, which browsers may keep for good; the page, the
# manifest and the worker keep theirs and name the others. flindle.data keeps its name too: its
# loader inside flindle.js names it.
HASHED = ("page.js", "flindle.js", "flindle.wasm", "icon-192.png", "icon-512.png",
          "icon-maskable-512.png", "icon.svg")


def hashed_name(out, name):
    digest = hashlib.sha256((out / name).read_bytes()).hexdigest()[:16]
    stem, dot, extension = name.rpartition(".")
    return f"{stem}.{digest}.{extension}"


def give_hashed_names(out):
    """Renames the files above and returns old name -> new name."""
    renamed = {}
    for name in HASHED:
        renamed[name] = hashed_name(out, name)
        (out / name).rename(out / renamed[name])
    return renamed


def rename_references(text, renamed):
    for old, new in renamed.items():
        text = re.sub(r'(?<=["/])' + re.escape(old) + r'(?=")', new, text)
    return text


def write_page(page_dir, source_root, out, index, renamed):
    page = rename_references((page_dir / "index.html").read_text(), renamed)
    # The style inside the page: the splash paints with the page itself, one request sooner.
    style = (page_dir / "page.css").read_text().strip()
    page = page.replace('<link rel="stylesheet" href="page.css">', "<style>\n" + style + "\n</style>")
    page = page.replace("@SPLASH_LOGO@", (source_root / "assets/art/ui/logo.svg").read_text().strip())
    # Inside a <script> element: "</" would end it early.
    page = page.replace("@RESOURCES@", json.dumps(index, separators=(",", ":")).replace("</", "<\\/"))
    (out / "index.html").write_text(page)


# Deterministic copies (no time or name inside), so an unchanged build gives the same bytes; kept
# only where they save a twentieth or more.
def brotli(source, target):
    subprocess.run(["brotli", "--best", "--force", "--output=" + str(target), "--", str(source)], check=True)


def gzip_copy(source, target):
    target.write_bytes(gzip.compress(source.read_bytes(), 9, mtime=0))


def write_compressed(out, files, cache):
    for name in files:
        if name.endswith(UNSHRINKABLE):
            continue
        size = (out / name).stat().st_size
        for suffix, produce in ((".br", brotli), (".gz", gzip_copy)):
            copy = out / (name + suffix)
            cache.make("compress" + suffix, out / name, copy, produce)
            if copy.stat().st_size > 0.95 * size:
                copy.unlink()


def site_version(out, files):
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        digest.update((out / name).read_bytes())
    return digest.hexdigest()[:16]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True, type=pathlib.Path)
    parser.add_argument("--source-root", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--resources", type=pathlib.Path)
    parser.add_argument("--cache", type=pathlib.Path, help="keeps the slow steps' outputs for the next run")
    args = parser.parse_args()

    page_dir = pathlib.Path(__file__).resolve().parent
    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    for name in PAGE_FILES:
        shutil.copyfile(page_dir / name, out / name)
    program_files = []
    # The resources come as packages; an emscripten package left from an older build is not shipped.
    for suffix in [s for s in PROGRAM_SUFFIXES if not (args.resources and s == ".data")]:
        built = args.program / ("flindle" + suffix)
        if built.exists():
            shutil.copyfile(built, out / ("flindle" + suffix))
            program_files.append("flindle" + suffix)
    if "flindle.js" not in program_files or "flindle.wasm" not in program_files:
        raise SystemExit(f"assemble_site: no flindle.js and flindle.wasm in {args.program}")
    write_icons(args.source_root, out)
    index = {"packages": []}
    if args.resources:
        index = resource_packages.write_packages(args.resources, args.source_root, out, args.cache)
    renamed = give_hashed_names(out)
    index["wasm"] = {"file": renamed["flindle.wasm"], "size": (out / renamed["flindle.wasm"]).stat().st_size}
    manifest = out / "manifest.webmanifest"
    manifest.write_text(rename_references(manifest.read_text(), renamed))
    write_page(page_dir, args.source_root, out, index, renamed)

    files = sorted(p.name for p in out.iterdir() if p.is_file())
    version = site_version(out, files)
    # The worker takes what every visit needs at its install; packages are stored as the page
    # loads them, so a device keeps only its own scale. The page is stored as its address, "./".
    shell = ["./"] + [name for name in files if not resource_packages.is_package(name) and name != "index.html"]
    worker = (page_dir / "service-worker.js.in").read_text()
    packages = [entry["file"] for entry in index["packages"]]
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(shell))
    worker = worker.replace("@PACKAGES@", json.dumps(packages))
    (out / "service-worker.js").write_text(worker)
    write_compressed(out, files + ["service-worker.js"], resource_packages.Cache(args.cache))
    print(f"assemble_site: {out} version {version}")


if __name__ == "__main__":
    main()
