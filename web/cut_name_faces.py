"""Cuts the language popup's name faces: for each script face, a face holding only the letters
of the language names written in it (a few hundred bytes), so that the page can draw all the
names at once while loading only the full face of the language in use.

Usage: cut_name_faces.py MENUS_CATALOGUE FONTS_DIR OUT_DIR CODE=FACE...
Reads the "Language_N_moonpetal.png" entries of the catalogue (their words and lang=) and writes
OUT_DIR/names-FACE.woff2 for the faces other than the rounded one. The CODE=FACE pairs are the
game's table of languages (game/state/languages.cpp): the face each language's script is drawn in.
"""
import os
import re
import sys

from fontTools import subset

ENTRY = re.compile(r'^"Language_\d+_moonpetal\.png"\s+\S+\s+\S+\s+\S+\s+"([^"]+)".*\blang=(\w+)')


def names_by_face(catalogue, faces):
    found = {}
    with open(catalogue, encoding="utf-8") as lines:
        for line in lines:
            entry = ENTRY.match(line)
            if entry and entry.group(2) in faces:
                found.setdefault(faces[entry.group(2)], set()).update(entry.group(1))
    return found


def main():
    pairs = [pair.split("=", 1) for pair in sys.argv[4:]]
    if len(sys.argv) < 5 or any(len(pair) != 2 for pair in pairs):
        print("usage: cut_name_faces.py MENUS_CATALOGUE FONTS_DIR OUT_DIR CODE=FACE...",
              file=sys.stderr)
        return 2
    catalogue, fonts, out = sys.argv[1:4]
    # The face each language's name is drawn in; the rounded face is loaded whole at once.
    faces = {code: face for code, face in pairs if face != "rounded"}
    found = names_by_face(catalogue, faces)
    if set(found) != set(faces.values()):
        missing = sorted(set(faces.values()) - set(found))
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
