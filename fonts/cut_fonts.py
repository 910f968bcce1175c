#!/usr/bin/python3
"""Cuts the game's fonts out of the fonts Debian installs, down to the characters it writes.

Every text the game can draw is gathered: the catalogue's labels, the translation tables and
the string literals of the sources that draw words. Each text is given the face the engine
picks for it (the same rule as engine/sdl/src/script_faces.cpp), the faces are cut to the
characters of their texts, renamed to our own names, and checked: a text with a character its
face lacks fails the build, naming the text, rather than showing a box in the game.

    cut_fonts.py --out DIR --catalogue DIR --tables DIR --sources FILE... [--woff2]

Writes DIR/<face>.ttf or .otf (and .woff2 with --woff2), DIR/licences/*.txt and
DIR/characters.txt (each face's characters, for the record).
"""

import argparse
import gzip
import pathlib
import re
import shlex
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FACES = {
    # name: (file, font number in a collection, our family name)
    "rounded": ("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 0, "Quillora Round"),
    "arabic": ("/usr/share/fonts/opentype/lemonada/Lemonada-SemiBold.otf", 0, "Quillora Arabic"),
    "cjk-jp": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0, "Quillora CJK JP"),
    "cjk-kr": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 1, "Quillora CJK KR"),
    "cjk-sc": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2, "Quillora CJK SC"),
}
LICENCES = {
    "fonts-comfortaa": ["/usr/share/doc/fonts-comfortaa/copyright",
                        "/usr/share/doc/fonts-comfortaa/OFL.txt.gz"],
    "fonts-lemonada": ["/usr/share/doc/fonts-lemonada/copyright"],
    "fonts-noto-cjk": ["/usr/share/doc/fonts-noto-cjk/copyright"],
}
PACKAGE_OF = {"rounded": "fonts-comfortaa", "arabic": "fonts-lemonada", "cjk-jp": "fonts-noto-cjk",
              "cjk-kr": "fonts-noto-cjk", "cjk-sc": "fonts-noto-cjk"}
CJK_FACES = ("cjk-jp", "cjk-kr", "cjk-sc")
# Every face keeps these, so that typed digits and plain punctuation never show a box.
ALWAYS = "".join(chr(c) for c in range(0x20, 0x7F))


def in_ranges(c, ranges):
    return any(lo <= ord(c) <= hi for lo, hi in ranges)


ARABIC = [(0x0600, 0x06FF), (0x0750, 0x077F), (0xFB50, 0xFDFF), (0xFE70, 0xFEFF)]
HANGUL = [(0x1100, 0x11FF), (0x3130, 0x318F), (0xAC00, 0xD7AF)]
KANA = [(0x3040, 0x30FF), (0x31F0, 0x31FF)]
HAN = [(0x3000, 0x303F), (0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xFF00, 0xFFEF)]


def face_for(text, language):
    """The face the engine draws `text` in; `language` is the text's two-letter code or ''."""
    if any(in_ranges(c, ARABIC) for c in text):
        return "arabic"
    if any(in_ranges(c, HANGUL) for c in text):
        return "cjk-kr"
    if any(in_ranges(c, KANA) for c in text):
        return "cjk-jp"
    if any(in_ranges(c, HAN) for c in text):
        return {"ja": "cjk-jp", "ko": "cjk-kr"}.get(language, "cjk-sc")
    return "rounded"


def catalogue_texts(folder):
    """(origin, text, language) of every label in the catalogue files."""
    for path in sorted(pathlib.Path(folder).glob("*.txt")):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = shlex.split(line)
            rest = fields[1:]
            if rest and ".." in rest[0]:
                rest = rest[1:]
            # size, shape, colour, then the label unless the art clause starts there
            if len(rest) < 4 or rest[3] == "art":
                continue
            language = ""
            if "art" in rest:
                for pair in rest[rest.index("art") + 2:]:
                    if pair.startswith("lang="):
                        language = pair[5:]
            yield f"{path.name}:{number}", rest[3], language


def table_texts(folder):
    """(origin, text, language) of every entry of the translation tables (LANG.txt)."""
    for path in sorted(pathlib.Path(folder).glob("*.txt")):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if not line.strip() or line.startswith("#") or "=" not in line:
                continue
            text = line.split("=", 1)[1].strip()
            for part in text.split("|"):
                yield f"{path.name}:{number}", part, path.stem


LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def source_texts(files):
    """(origin, text, '') of every string literal in the sources."""
    for name in files:
        text = pathlib.Path(name).read_text(encoding="utf-8")
        for number, line in enumerate(text.splitlines(), 1):
            if line.lstrip().startswith("//") or line.lstrip().startswith("#include"):
                continue
            for literal in LITERAL.findall(line):
                # C++ hex escapes of UTF-8 ("\xC3\x97") are decoded; others are plain ASCII.
                raw = re.sub(rb"\\x([0-9A-Fa-f]{2})", lambda m: bytes([int(m.group(1), 16)]),
                             literal.encode("utf-8"))
                yield f"{name}:{number}", raw.decode("utf-8", errors="replace"), ""


def rename(font, family):
    names = font["name"]
    postscript = family.replace(" ", "")
    for record in list(names.names):
        if record.nameID in (1, 4, 16, 21):
            names.setName(family, record.nameID, record.platformID, record.platEncID,
                          record.langID)
        elif record.nameID in (3, 6):
            names.setName(postscript, record.nameID, record.platformID, record.platEncID,
                          record.langID)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff.topDictIndex[0]
        top.FullName = family
        top.FamilyName = family


def cut(face, characters, out, woff2):
    source, number, family = FACES[face]
    options = subset.Options()
    options.font_number = number
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = False
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters)
    subsetter.subset(font)
    rename(font, family)
    suffix = ".otf" if "CFF " in font else ".ttf"
    written = [out / (face + suffix)]
    subset.save_font(font, written[0], options)
    if woff2:
        options.flavor = "woff2"
        written.append(out / (face + ".woff2"))
        subset.save_font(font, written[1], options)
    return written[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--catalogue", required=True)
    parser.add_argument("--tables", required=True)
    parser.add_argument("--sources", nargs="*", default=[])
    parser.add_argument("--woff2", action="store_true")
    args = parser.parse_args()

    missing = [f for f, _, _ in FACES.values() if not pathlib.Path(f).is_file()]
    if missing:
        sys.exit("cut_fonts: missing font files (install fonts-comfortaa fonts-lemonada "
                 "fonts-noto-cjk): " + ", ".join(sorted(set(missing))))
    texts = [*catalogue_texts(args.catalogue), *table_texts(args.tables),
             *source_texts(args.sources)]
    wanted = {face: set(ALWAYS) for face in FACES}
    for _, text, language in texts:
        face = face_for(text, language)
        # A text in Han characters alone may be drawn in any regional face.
        for target in CJK_FACES if face in CJK_FACES else (face,):
            wanted[target].update(c for c in text if c not in "\n\t")

    args.out.mkdir(parents=True, exist_ok=True)
    cmaps = {}
    for face, characters in wanted.items():
        written = cut(face, "".join(sorted(characters)), args.out, args.woff2)
        cmaps[face] = set(TTFont(written)["cmap"].getBestCmap())

    failures = []
    for origin, text, language in texts:
        face = face_for(text, language)
        lacking = sorted({c for c in text if c not in "\n\t" and ord(c) not in cmaps[face]})
        if lacking:
            failures.append(f"{origin}: \"{text}\" ({face} face) lacks "
                            + " ".join(f"U+{ord(c):04X} {c}" for c in lacking))
    if failures:
        # No faces left behind, so that the next build checks again rather than taking them.
        for written in args.out.glob("*.*"):
            if written.suffix in (".ttf", ".otf", ".woff2"):
                written.unlink()
        sys.exit("cut_fonts: characters the fonts cannot draw:\n  " + "\n  ".join(failures))

    licences = args.out / "licences"
    licences.mkdir(exist_ok=True)
    for package, files in LICENCES.items():
        parts = []
        for name in files:
            opener = gzip.open if name.endswith(".gz") else open
            with opener(name, "rt", encoding="utf-8") as f:
                parts.append(f.read())
        (licences / f"{package}.txt").write_text("\n\n".join(parts), encoding="utf-8")
    with open(args.out / "characters.txt", "w", encoding="utf-8") as f:
        for face, characters in wanted.items():
            f.write(f"{face} ({PACKAGE_OF[face]}): {''.join(sorted(characters))}\n")


if __name__ == "__main__":
    main()
