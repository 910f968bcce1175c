"""Serves a folder on 127.0.0.1 for the web build: ./scripts/web runs it on build/web.

Usage: serve.py FOLDER PORT [--link BITS_PER_SECOND,MS] [--log]   (PORT 0 picks a free one)

Prints one line saying where the page is, then serves until stopped. A file with an up-to-date
FILE.br (or FILE.gz) beside it is sent in that form to a browser that accepts it, with
Content-Encoding and Vary: Accept-Encoding. --link simulates a slow network: every response
waits MS first, and all of them share BITS_PER_SECOND. --log prints a line per response:
"served PATH STATUS ENCODING BYTES".
"""
import argparse
import functools
import http.server
import os
import sys
import threading
import time

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
CHUNK = 4096
LOG_LOCK = threading.Lock()


class Link:
    """One shared line: bytes leave it no faster than its rate, in the order they are sent."""

    def __init__(self, bits_per_second, latency_ms):
        self.bytes_per_second = bits_per_second / 8
        self.latency = latency_ms / 1000
        self.lock = threading.Lock()
        self.free_at = 0.0

    def send(self, out, data):
        for start in range(0, len(data), CHUNK):
            piece = data[start:start + CHUNK]
            with self.lock:
                start_at = max(self.free_at, time.monotonic())
                self.free_at = until = start_at + len(piece) / self.bytes_per_second
            time.sleep(max(0.0, until - time.monotonic()))
            out.write(piece)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".woff2": "font/woff2",
    }
    link = None
    log = False

    def end_headers(self):
        # A rebuilt page is picked up on reload: the browser revalidates before using its copy.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def encoded(self, path):
        """The accepted compressed form of path that is no older than it, or (None, path)."""
        accepted = [part.split(";")[0].strip() for part in
                    self.headers.get("Accept-Encoding", "").split(",")]
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix) and \
                    os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                return name, path + suffix
        return None, path

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?")[0].endswith("/"):
                return super().send_head()
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        encoding, sent = self.encoded(path)
        stat = os.stat(sent)
        modified = self.date_time_string(int(stat.st_mtime))
        if self.headers.get("If-Modified-Since") == modified:
            self.send_response(304)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            self.served(304, encoding, 0)
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", modified)
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        self.served(200, encoding, stat.st_size)
        return open(sent, "rb")

    def served(self, status, encoding, size):
        if self.link:
            time.sleep(self.link.latency)
        if self.log:
            # One write under a lock: the lines of responses served at once never interleave.
            with LOG_LOCK:
                sys.stdout.write(f"served {self.path.split('?')[0]} {status} "
                                 f"{encoding or 'identity'} {size}\n")
                sys.stdout.flush()

    def copyfile(self, source, outputfile):
        if self.link:
            self.link.send(outputfile, source.read())
        else:
            super().copyfile(source, outputfile)

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description="Serves the web build on 127.0.0.1.")
    parser.add_argument("folder")
    parser.add_argument("port", type=int)
    parser.add_argument("--link", help="BITS_PER_SECOND,MS: a simulated slow network")
    parser.add_argument("--log", action="store_true", help="print a line per response")
    options = parser.parse_args()
    link = None
    if options.link:
        rate, latency = options.link.split(",")
        link = Link(float(rate), float(latency))
    handler = functools.partial(type("SiteHandler", (Handler,), {"link": link, "log": options.log}),
                                directory=options.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler) as server:
        print(f"Quillora is served at http://127.0.0.1:{server.server_address[1]}/", flush=True)
        server.serve_forever()
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
