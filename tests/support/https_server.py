"""A loopback HTTPS server for tests: serves files under --root, with per-path overrides read from
<root>/routes.json ({"/path": {"status": 500, "body": "...", "hang": true, "truncate": true}}).
Prints its port on the first line, stops when its standard input closes or after --lifetime seconds."""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()

    def routes():
        try:
            with open(os.path.join(args.root, "routes.json")) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *unused):
            pass

        def do_GET(self):
            with open(os.path.join(args.root, "requests.log"), "a") as log:
                log.write(self.path + "\n")
            route = routes().get(self.path, {})
            if route.get("hang"):
                time.sleep(args.lifetime)
                return
            status = route.get("status", 200)
            if "body" in route:
                body = route["body"].encode()
            else:
                try:
                    with open(os.path.join(args.root, self.path.lstrip("/")), "rb") as f:
                        body = f.read()
                except OSError:
                    status, body = 404, b"<html>not found</html>"
            self.send_response(status)
            length = len(body) * 2 if route.get("truncate") else len(body)
            self.send_header("Content-Length", str(length))
            self.end_headers()
            self.wfile.write(body)
            self.close_connection = True

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    class Server(http.server.ThreadingHTTPServer):
        daemon_threads = True

        def handle_error(self, request, client_address):
            pass  # clients that refuse the certificate or give up are expected here

    server = Server(("127.0.0.1", 0), Handler)
    # The handshake runs in each connection's own thread, so a client that gives up mid-handshake
    # never blocks the others.
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    print(server.server_address[1], flush=True)

    def stop_when_parent_leaves():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=stop_when_parent_leaves, daemon=True).start()
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
