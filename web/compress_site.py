"""Writes FILE.br (brotli, quality 11) and FILE.gz (gzip -9) beside every file of the built page,
for web servers that send a compressed form to browsers that accept it (web/serve.py does). A
form already newer than its file is kept; one whose file is gone is removed.

Usage: compress_site.py FOLDER
"""
import gzip
import os
import sys

import brotli

SUFFIXES = (".br", ".gz")


def compress(path):
    with open(path, "rb") as source:
        data = source.read()
    forms = {".br": lambda: brotli.compress(data, quality=11),
             ".gz": lambda: gzip.compress(data, compresslevel=9, mtime=0)}
    for suffix, make in forms.items():
        target = path + suffix
        if os.path.isfile(target) and os.path.getmtime(target) >= os.path.getmtime(path):
            continue
        with open(target + ".part", "wb") as out:
            out.write(make())
        os.replace(target + ".part", target)


def main():
    if len(sys.argv) != 2:
        print("usage: compress_site.py FOLDER", file=sys.stderr)
        return 2
    for folder, _, files in os.walk(sys.argv[1]):
        for name in files:
            path = os.path.join(folder, name)
            if name.endswith(SUFFIXES):
                if not os.path.isfile(path[:-3]):
                    os.remove(path)
            elif not name.endswith(".part"):
                compress(path)
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
