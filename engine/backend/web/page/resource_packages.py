"""The resources of the browser edition as packages: the pictures of each scale in a package of
their own (a device loads one), what the first screen needs, and what may come after it.

A package is its files' bytes one after another; its index (name, offset, size of each file) goes
into the page. Its file name carries the start of its bytes' SHA-256, so the same resources give
the same names, a changed picture changes only the name of the package that holds it, and the page
can tell a damaged download.
"""
import concurrent.futures
import hashlib
import os
import pathlib
import re
import shutil
import subprocess
import tempfile

SCALES = ["", "@2x", "@4x"]
# Clips the first screen plays before it takes a touch; every other clip is looked up again when
# played, so it may arrive later.
FIRST_SCREEN_CLIPS = {"Audio/introMenu.mp3"}
FONT_SUFFIXES = (".ttf", ".otf")
# Marks a font may need whatever the texts say: promotion texts come from the maker's server.
EXTRA_TEXT = "\u2018\u2019\u201c\u201d\u2013\u2014\u2026\u2022\u00a9\u00ae\u2122\u00a0"


def scale_of(name):
    stem = name.rsplit(".", 1)[0]
    for suffix in ("@4x", "@2x"):
        if stem.endswith(suffix):
            return suffix
    return ""


def package_of(name):
    """The package a resource belongs to: "images", "images@2x", "images@4x", "first" or "later"."""
    if name.startswith("Images/") and name.endswith(".png"):
        return "images" + scale_of(name)
    if name.startswith("Audio/") and name not in FIRST_SCREEN_CLIPS:
        return "later"
    if name == "vid.mp4":
        return "later"
    return "first"


def texts_used(source_root):
    """Every character the game's texts can hold: printable ASCII, the marks above, and whatever
    else the game's sources and shipped data spell."""
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(EXTRA_TEXT)
    folders = [source_root / "app", source_root / "engine", source_root / "assets/data"]
    for folder in folders:
        for path in folder.rglob("*"):
            if path.is_file() and path.suffix in (".cpp", ".h", ".txt", ".json"):
                chars |= {c for c in path.read_text(errors="ignore") if ord(c) > 0x7F and c.isprintable()}
    return "".join(sorted(chars))


class Cache:
    """Outputs of the slow steps kept by a hash of their input and the step, so an unchanged
    rebuild only hashes. Without a folder, nothing is kept."""

    def __init__(self, folder):
        self.folder = pathlib.Path(folder) if folder else None
        if self.folder:
            self.folder.mkdir(parents=True, exist_ok=True)

    def make(self, step, source, target, produce):
        if not self.folder:
            produce(source, target)
            return
        digest = hashlib.sha256(step.encode() + b"\0" + source.read_bytes()).hexdigest()
        kept = self.folder / digest
        if not kept.exists():
            partial = self.folder / (digest + ".part")
            produce(source, partial)
            partial.replace(kept)
        shutil.copyfile(kept, target)


def subset_font(source, target, text):
    # Hinting and names are kept, so FreeType draws the kept glyphs exactly as from the whole font.
    subprocess.run(
        ["pyftsubset", str(source), "--output-file=" + str(target), "--text=" + text, "--layout-features=*",
         "--name-IDs=*", "--name-languages=*", "--notdef-outline", "--glyph-names"],
        check=True,
    )


def quantise_picture(source, target):
    """A palette copy when it looks the same and is smaller, else the picture's own bytes."""
    # --quality keeps only palettes within a small error of the original; pngquant refuses (exit
    # 98/99) when none is, and then the lossless original is used.
    result = subprocess.run(
        ["pngquant", "--quality=90-100", "--speed=1", "--strip", "--skip-if-larger", "--force", "--output",
         str(target), "--", str(source)],
        capture_output=True,
    )
    if result.returncode != 0 or not target.exists() or target.stat().st_size >= source.stat().st_size:
        shutil.copyfile(source, target)


def prepared_files(resources, source_root, work, jobs, cache):
    """Each resource as the site ships it: pictures quantised, the font cut to the texts' characters,
    everything else as built. Returns resource name -> prepared path."""
    names = sorted(p.relative_to(resources).as_posix() for p in resources.rglob("*") if p.is_file())
    text = texts_used(source_root)
    prepared = {}
    pictures = []
    for name in names:
        source = resources / name
        target = work / name
        target.parent.mkdir(parents=True, exist_ok=True)
        if name.endswith(".png"):
            pictures.append((source, target))
        elif name.endswith(FONT_SUFFIXES):
            cache.make("subset " + text, source, target, lambda s, t: subset_font(s, t, text))
        else:
            shutil.copyfile(source, target)
        prepared[name] = target
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        list(pool.map(lambda pair: cache.make("pngquant 90-100", *pair, quantise_picture), pictures))
    return prepared


def write_packages(resources, source_root, out, cache_folder=None, jobs=None):
    """Writes the packages into out and returns their index for the page:
    {"packages": [{"name", "file", "size", "files": [[resource, offset, size], ...]}], "scales": [...]}."""
    jobs = jobs or max(1, min(6, os.cpu_count() or 1))
    with tempfile.TemporaryDirectory(prefix="flindle-packages-") as work:
        prepared = prepared_files(resources, source_root, pathlib.Path(work), jobs, Cache(cache_folder))
        grouped = {}
        for name in sorted(prepared):
            grouped.setdefault(package_of(name), []).append(name)
        packages = []
        for package in ["first"] + ["images" + s for s in SCALES] + ["later"]:
            members = grouped.get(package)
            if not members:
                continue
            blob = bytearray()
            files = []
            for name in members:
                data = prepared[name].read_bytes()
                files.append([name, len(blob), len(data)])
                blob += data
            # The bytes' own hash, which the page checks what it received against.
            file_name = f"{package}.{hashlib.sha256(blob).hexdigest()[:16]}.pack"
            (out / file_name).write_bytes(blob)
            packages.append({"name": package, "file": file_name, "size": len(blob), "files": files})
    return {"packages": packages}


def is_hashed(file_name):
    """Whether the name carries its content's hash (packages, the program, the page's script)."""
    return re.search(r"\.[0-9a-f]{16}\.[a-z0-9]+$", file_name) is not None


def is_package(file_name):
    return re.fullmatch(r"[a-z@0-9]+\.[0-9a-f]{16}\.pack", file_name) is not None
