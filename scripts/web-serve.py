#!/usr/bin/env python3
"""Serves the browser edition's site and prints its address.

Usage: web-serve.py SITE_DIR [PORT] [--host ADDRESS] [--cert FILE --key FILE] [--access-log FILE]
PORT 0, the default, picks a free one; the host is 127.0.0.1 unless given; with a certificate and
its key it serves HTTPS. Sets the MIME types browsers insist on (.wasm for streaming compilation,
the manifest), writes a line per answer to the access log ("PATH STATUS BYTES"), answers with the precompressed copy (FILE.br, FILE.gz) the browser accepts, under
Content-Encoding, and with an ETag, so a browser revalidating what it holds gets a 304. Files whose
names carry their content's hash (the program, the page's script and style, the icons, the
resource packages) are cached for good; the others (the page, its manifest, the service worker)
are revalidated, so a new build is seen at once.
"""
import argparse
import email.utils
import functools
import http.server
import os
import re
import ssl
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".pack": "application/octet-stream",
    ".svg": "image/svg+xml",
}
# Preferred first.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
# Names carrying their content's hash (assemble_site.py).
IMMUTABLE = re.compile(r"\.[0-9a-f]{16}\.[a-z0-9]+$")


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    codings = set()
    for part in (header or "").split(","):
        fields = [field.strip() for field in part.split(";")]
        name = fields[0].lower()
        refused = any(field.replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000") for field in fields[1:])
        if name and not refused:
            codings.add(name)
    return codings


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        served, coding = path, None
        codings = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in codings and os.path.isfile(path + suffix):
                served, coding = path + suffix, name
                break
        try:
            file = open(served, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(file.fileno())
        tag = f'"{stat.st_size:x}-{stat.st_mtime_ns:x}{"-" + coding if coding else ""}"'
        if tag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            file.close()
            self.send_response(304)
            self.log_answer(304, 0)
            self.send_common(path, tag)
            self.end_headers()
            return None
        self.send_response(200)
        self.log_answer(200, stat.st_size)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_common(path, tag)
        self.end_headers()
        return file

    def log_answer(self, status, size):
        log = getattr(self.server, "access_log", None)
        if log:
            log.write(f"{self.path.split('?', 1)[0]} {status} {size}\n")
            log.flush()

    def send_common(self, path, tag):
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")
        if IMMUTABLE.search(path):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("port", nargs="?", type=int, default=0)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--access-log")
    args = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=args.site)
    with http.server.ThreadingHTTPServer((args.host, args.port), handler) as server:
        server.access_log = open(args.access_log, "a") if args.access_log else None
        scheme = "http"
        if args.cert:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(args.cert, args.key)
            server.socket = context.wrap_socket(server.socket, server_side=True)
            scheme = "https"
        print(f"{scheme}://{args.host}:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
