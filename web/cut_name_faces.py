"""Cuts the language popup's name faces: for each script face, a face holding only the letters
of the language names written in it (a few hundred bytes), so that the page can draw the eleven
names at once while loading only the full face of the language in use.

Usage: cut_name_faces.py MENUS_CATALOGUE FONTS_DIR OUT_DIR
Reads the "Language_N_moonpetal.png" entries of the catalogue (their words and lang=) and writes
OUT_DIR/names-FACE.woff2 for the faces other than the rounded one.
"""
import os
import re
import sys

from fontTools import subset

# The face a language's name is drawn in (the page's rule: its script, Han by the language).
FACES = {"ar": "arabic", "zh": "cjk-sc", "ja": "cjk-jp", "ko": "cjk-kr"}
ENTRY = re.compile(r'^"Language_\d+_moonpetal\.png"\s+\S+\s+\S+\s+\S+\s+"([^"]+)".*\blang=(\w+)')


def names_by_face(catalogue):
    found = {}
    with open(catalogue, encoding="utf-8") as lines:
        for line in lines:
            entry = ENTRY.match(line)
            if entry and entry.group(2) in FACES:
                found.setdefault(FACES[entry.group(2)], set()).update(entry.group(1))
    return found


def main():
    if len(sys.argv) != 4:
        print("usage: cut_name_faces.py MENUS_CATALOGUE FONTS_DIR OUT_DIR", file=sys.stderr)
        return 2
    catalogue, fonts, out = sys.argv[1:]
    found = names_by_face(catalogue)
    if set(found) != set(FACES.values()):
        missing = sorted(set(FACES.values()) - set(found))
        print(f"cut_name_faces.py: {catalogue} names no language of {missing}", file=sys.stderr)
        return 1
    os.makedirs(out, exist_ok=True)
    for face, letters in sorted(found.items()):
        options = subset.Options()
        options.flavor = "woff2"
        options.name_IDs = ["*"]
        font = subset.load_font(os.path.join(fonts, face + ".woff2"), options)
        cutter = subset.Subsetter(options)
        cutter.populate(text="".join(sorted(letters)))
        cutter.subset(font)
        subset.save_font(font, os.path.join(out, "names-" + face + ".woff2"), options)
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
