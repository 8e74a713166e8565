#!/usr/bin/env python3
"""Prints deb-src lines for the Debian mirrors and suites this machine installs from.

Usage: web-apt-sources.py CODENAME FILE_OR_DIR...
Reads one-line (.list) and deb822 (.sources) files; keeps only suites of the given Debian release
(CODENAME, CODENAME-updates, CODENAME-security, ...), so third-party repositories are left out, and
of the options only the keyring (sources are the same for every architecture).
"""
import pathlib
import sys


def release_suite(suite, codename):
    return suite == codename or suite.startswith(codename + "-")


def one_line_entries(text):
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if not words or words[0] != "deb":
            continue
        words = words[1:]
        options = ""
        if words and words[0].startswith("["):
            end = next((i for i, w in enumerate(words) if w.endswith("]")), len(words) - 1)
            keys = [w.strip("[]") for w in words[: end + 1]]
            signed = [k for k in keys if k.startswith("signed-by=")]
            options = "[%s]" % signed[0] if signed else ""
            words = words[end + 1:]
        if len(words) >= 3:
            yield options, words[0], words[1], words[2:]


def deb822_entries(text):
    for stanza in text.split("\n\n"):
        fields = {}
        key = None
        for line in stanza.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and key:
                fields[key] += " " + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                key = key.strip().lower()
                fields[key] = value.strip()
        if "deb" not in fields.get("types", "").split():
            continue
        if fields.get("enabled", "yes").lower() == "no":
            continue
        options = ""
        if "signed-by" in fields and not fields["signed-by"].startswith("-"):
            options = "[signed-by=%s]" % fields["signed-by"].split()[0]
        for uri in fields.get("uris", "").split():
            for suite in fields.get("suites", "").split():
                yield options, uri, suite, fields.get("components", "").split()


def source_files(paths):
    for path in map(pathlib.Path, paths):
        if path.is_dir():
            yield from sorted(p for p in path.iterdir() if p.suffix in (".list", ".sources"))
        elif path.is_file():
            yield path


def main():
    codename, paths = sys.argv[1], sys.argv[2:]
    seen = set()
    for path in source_files(paths):
        text = path.read_text(errors="replace")
        entries = deb822_entries(text) if path.suffix == ".sources" else one_line_entries(text)
        for options, uri, suite, components in entries:
            if not release_suite(suite, codename):
                continue
            line = " ".join(w for w in ("deb-src", options, uri, suite, *components) if w)
            if line not in seen:
                seen.add(line)
                print(line)


if __name__ == "__main__":
    main()
