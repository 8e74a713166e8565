#!/usr/bin/env python3
"""The private apt's deb-src lines: taken from one-line and deb822 files, only for the machine's
Debian release, with their keyring, once each."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts/web-apt-sources.py"

SOURCES = {
    "debian.sources": """Types: deb
URIs: http://mirror.test/debian
Suites: bookworm bookworm-updates
Components: main contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
# a comment inside a stanza
URIs: http://mirror.test/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.test/disabled
Suites: bookworm
Components: main
Enabled: no
""",
    "third-party.sources": """Types: deb
URIs: https://vendor.test/node
Suites: nodistro
Components: main
""",
    "old.list": """# one-line form
deb [arch=amd64] http://mirror.test/debian bookworm main contrib
deb http://mirror.test/other bookworm-backports main
deb-src http://mirror.test/debian bookworm main
deb https://vendor.test/cloud cloud-sdk-bookworm main
""",
    "ignored.list.disabled": "deb http://mirror.test/never bookworm main\n",
}


class AptSourcesTest(unittest.TestCase):
    def test_lines_for_the_release_only(self):
        with tempfile.TemporaryDirectory() as folder:
            for name, text in SOURCES.items():
                (pathlib.Path(folder) / name).write_text(text)
            output = subprocess.run(
                [sys.executable, str(SCRIPT), "bookworm", "/nonexistent/sources.list", folder],
                check=True, capture_output=True, text=True,
            ).stdout.splitlines()
        keyring = "[signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]"
        self.assertEqual(output, [
            f"deb-src {keyring} http://mirror.test/debian bookworm main contrib",
            f"deb-src {keyring} http://mirror.test/debian bookworm-updates main contrib",
            f"deb-src {keyring} http://mirror.test/debian-security bookworm-security main",
            "deb-src http://mirror.test/debian bookworm main contrib",
            "deb-src http://mirror.test/other bookworm-backports main",
        ])


if __name__ == "__main__":
    unittest.main()
