#!/usr/bin/env python3
"""The site as assemble_site.py lays it out: the same build gives the same bytes (so returning
players download nothing again), a changed picture renames only the package that holds it, each
picture scale is a package of its own, and the worker lists what every visit needs."""
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSEMBLE = ROOT / "engine/backend/web/page/assemble_site.py"

# The smallest PNG: one pixel of the given grey.
def png(grey):
    raw = b"\0" + bytes([grey])
    def chunk(kind, data):
        return len(data).to_bytes(4, "big") + kind + data + zlib.crc32(kind + data).to_bytes(4, "big")
    header = (1).to_bytes(4, "big") * 2 + bytes([8, 0, 0, 0, 0])
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def assemble(program, out, resources=None):
    command = [sys.executable, str(ASSEMBLE), "--program", str(program), "--source-root", str(ROOT), "--out", str(out)]
    if resources:
        command += ["--resources", str(resources)]
    subprocess.run(command, check=True, capture_output=True)
    worker = (out / "service-worker.js").read_text()
    page = (out / "index.html").read_text()
    return {
        "version": re.search(r"const VERSION = '([0-9a-f]+)';", worker).group(1),
        "files": json.loads(re.search(r"const FILES = (\[.*\]);", worker).group(1)),
        "index": json.loads(re.search(r'<script id="resources" type="application/json">(.*?)</script>', page).group(1)),
        "names": sorted(p.name for p in out.iterdir()),
    }


class AssembleSiteTest(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="flindle-assemble-"))
        self.program = self.folder / "program"
        self.program.mkdir()
        for name, content in [("flindle.js", "var Module;" * 100), ("flindle.wasm", "\0asm"), ("flindle.data", "x")]:
            (self.program / name).write_text(content)
        self.resources = self.folder / "resources"
        for name, content in [("Images/a.png", png(10)), ("Images/a@2x.png", png(20)), ("Images/a@4x.png", png(30)),
                              ("Images/UI/b.png", png(40)), ("Audio/introMenu.mp3", b"intro"),
                              ("Audio/one.mp3", b"one"), ("vid.mp4", b"video"), ("parentsDefaults.txt", b"{}")]:
            path = self.resources / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(content)

    def tearDown(self):
        subprocess.run(["rm", "-rf", str(self.folder)], check=True)

    def test_same_build_same_bytes_and_a_changed_program_a_new_version(self):
        first = assemble(self.program, self.folder / "a")
        again = assemble(self.program, self.folder / "b")
        self.assertEqual(first, again)
        for name in first["names"]:
            self.assertEqual((self.folder / "a" / name).read_bytes(), (self.folder / "b" / name).read_bytes(), name)
        shell = sorted(n for n in first["names"] if not n.endswith((".br", ".gz")) and n not in ("service-worker.js", "index.html"))
        self.assertEqual(sorted(first["files"]), sorted(["./"] + shell))
        # The program's script is referred to by its hashed name, which the worker lists.
        script = re.search(r'<script id="program" src="([^"]+)"', (self.folder / "a/index.html").read_text()).group(1)
        self.assertRegex(script, r"^flindle\.[0-9a-f]{16}\.js$")
        self.assertIn(script, first["files"])
        self.assertIn(script + ".br", first["names"])
        self.assertIn(first["index"]["wasm"]["file"], first["files"])

        (self.program / "flindle.data").write_text("y")
        self.assertNotEqual(assemble(self.program, self.folder / "a")["version"], first["version"])

    def test_packages_per_scale_and_a_changed_picture_renames_only_its_own(self):
        site = assemble(self.program, self.folder / "a", self.resources)
        packages = {entry["name"]: entry for entry in site["index"]["packages"]}
        self.assertEqual(sorted(packages), ["first", "images", "images@2x", "images@4x", "later"])
        contents = {name: sorted(f[0] for f in entry["files"]) for name, entry in packages.items()}
        self.assertEqual(contents["images"], ["Images/UI/b.png", "Images/a.png"])
        self.assertEqual(contents["images@2x"], ["Images/a@2x.png"])
        self.assertEqual(contents["first"], ["Audio/introMenu.mp3", "parentsDefaults.txt"])
        self.assertEqual(contents["later"], ["Audio/one.mp3", "vid.mp4"])
        # The packed bytes are the files' own (a picture pngquant cannot shrink stays as it is).
        blob = (self.folder / "a" / packages["later"]["file"]).read_bytes()
        for name, offset, size in packages["later"]["files"]:
            self.assertEqual(blob[offset:offset + size], (self.resources / name).read_bytes())
        # Packages are stored as a device loads them, not at the worker's install.
        self.assertFalse(any(entry["file"] in site["files"] for entry in packages.values()))
        self.assertEqual(assemble(self.program, self.folder / "b", self.resources), site)

        (self.resources / "Images/a@2x.png").write_bytes(png(21))
        changed = assemble(self.program, self.folder / "a", self.resources)
        renamed = {entry["name"] for entry in changed["index"]["packages"]
                   if entry["file"] != packages[entry["name"]]["file"]}
        self.assertEqual(renamed, {"images@2x"})
        self.assertNotEqual(changed["version"], site["version"])


if __name__ == "__main__":
    unittest.main()
