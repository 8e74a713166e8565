#!/usr/bin/env python3
"""Lays out the browser edition's site: the page, the program, its icons and a service worker whose
version is a hash of every other file, so any change to the build makes a new worker and cache.

Usage: assemble_site.py --program DIR --source-root ROOT --out DIR
DIR holds flindle.js, flindle.wasm and optionally flindle.data (the packed resources); the loader
names the other two inside itself, so they keep the names they were built with.
"""
import argparse
import hashlib
import json
import pathlib
import re
import shutil
import subprocess

PAGE_FILES = ["index.html", "page.css", "page.js", "manifest.webmanifest"]
PROGRAM_SUFFIXES = [".js", ".wasm", ".data"]
TILE_COLOUR = "#fff6d8"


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
    args = parser.parse_args()

    page_dir = pathlib.Path(__file__).resolve().parent
    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)

    for name in PAGE_FILES:
        shutil.copyfile(page_dir / name, out / name)
    program_files = []
    for suffix in PROGRAM_SUFFIXES:
        built = args.program / ("flindle" + suffix)
        if built.exists():
            shutil.copyfile(built, out / ("flindle" + suffix))
            program_files.append("flindle" + suffix)
    if "flindle.js" not in program_files or "flindle.wasm" not in program_files:
        raise SystemExit(f"assemble_site: no flindle.js and flindle.wasm in {args.program}")
    write_icons(args.source_root, out)

    files = sorted(p.name for p in out.iterdir() if p.is_file())
    version = site_version(out, files)
    worker = (page_dir / "service-worker.js.in").read_text()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + files))
    (out / "service-worker.js").write_text(worker)
    print(f"assemble_site: {out} version {version}")


if __name__ == "__main__":
    main()
