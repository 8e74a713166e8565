#!/usr/bin/env python3
"""The site's service worker: its version is the same for the same build (so returning players do
not download the game again) and new when any file changes, and it lists every file."""
import json
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSEMBLE = ROOT / "engine/backend/web/page/assemble_site.py"


def assemble(program, out):
    subprocess.run([sys.executable, str(ASSEMBLE), "--program", str(program), "--source-root", str(ROOT),
                    "--out", str(out)], check=True, capture_output=True)
    worker = (out / "service-worker.js").read_text()
    version = re.search(r"const VERSION = '([0-9a-f]+)';", worker).group(1)
    files = json.loads(re.search(r"const FILES = (\[.*\]);", worker).group(1))
    return version, files


class AssembleSiteTest(unittest.TestCase):
    def test_version_follows_the_content_and_the_list_is_whole(self):
        with tempfile.TemporaryDirectory() as folder:
            folder = pathlib.Path(folder)
            program = folder / "program"
            program.mkdir()
            for name, content in [("flindle.js", "var Module;"), ("flindle.wasm", "\0asm"), ("flindle.data", "x")]:
                (program / name).write_text(content)

            first, files = assemble(program, folder / "a")
            again, _ = assemble(program, folder / "b")
            self.assertEqual(first, again)
            listed = sorted(p.name for p in (folder / "a").iterdir() if p.name != "service-worker.js")
            self.assertEqual(files, ["./"] + listed)
            for needed in ["index.html", "page.js", "page.css", "manifest.webmanifest", "flindle.js",
                           "flindle.wasm", "flindle.data", "icon-192.png", "icon-512.png", "icon-maskable-512.png"]:
                self.assertIn(needed, files)

            (program / "flindle.data").write_text("y")
            changed, _ = assemble(program, folder / "a")
            self.assertNotEqual(changed, first)


if __name__ == "__main__":
    unittest.main()
