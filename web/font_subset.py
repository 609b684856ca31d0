#!/usr/bin/env python3
"""The page's font: the game's font cut down to the characters its texts use.

The characters are every printable ASCII one (numbers, the clock and counters
are made at run time) and every character of the game's texts: each string in
the content's JSON files and each character of the game's C++ sources, so a new
text cannot lose its glyphs. The cut is fontTools' pyftsubset (hinting, metrics
and kerning kept: the page draws as the desktop does); ttx reads back the cut
font's character map, and a character of a text that it lacks stops the build.

    python3 web/font_subset.py FONT OUT.ttf --assets DIR --sources DIR...
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PRINTABLE_ASCII = {chr(c) for c in range(0x20, 0x7F)}
SOURCE_EXTS = (".cpp", ".hpp")


def json_strings(value):
    """Every string in a JSON value, keys left out."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def _files(root, exts):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(exts):
                yield os.path.join(dirpath, name)


def text_chars(assets, sources):
    """The characters the game may draw: printable ASCII, the content's strings
    and the sources' characters (controls and whitespace other than space left out)."""
    chars = set(PRINTABLE_ASCII)
    for path in _files(assets, (".json",)):
        with open(path, encoding="utf-8") as f:
            for s in json_strings(json.load(f)):
                chars.update(s)
    for root in sources:
        for path in _files(root, SOURCE_EXTS):
            with open(path, encoding="utf-8") as f:
                chars.update(f.read())
    return {c for c in chars if c == " " or (c.isprintable() and not c.isspace())}


def font_chars(font):
    """The characters a font maps to a glyph, as ttx reads its cmap."""
    xml = subprocess.run(["ttx", "-q", "-t", "cmap", "-o", "-", font], check=True, capture_output=True).stdout
    return {chr(int(m.get("code"), 16)) for m in ET.fromstring(xml).iter("map")}


def missing(chars, have):
    return sorted(c for c in chars if c not in have)


def describe(chars):
    return ", ".join("U+%04X %r" % (ord(c), c) for c in chars)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("font")
    ap.add_argument("out")
    ap.add_argument("--assets", required=True)
    ap.add_argument("--sources", nargs="+", default=[])
    a = ap.parse_args()
    chars = text_chars(a.assets, a.sources)
    out_dir = os.path.dirname(os.path.abspath(a.out))
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=out_dir) as tmp:
        listing = os.path.join(tmp, "text.txt")
        with open(listing, "w", encoding="utf-8") as f:
            f.write("".join(sorted(chars)))
        cut = os.path.join(tmp, "font.ttf")
        subprocess.run(["pyftsubset", a.font, "--text-file=" + listing, "--output-file=" + cut,
                        "--notdef-outline"], check=True)
        lost = missing(chars, font_chars(cut))
        if lost:
            print("font_subset: the game's texts use %s, which %s has no glyph for" % (describe(lost), a.font),
                  file=sys.stderr)
            return 1
        os.replace(cut, a.out)
    print("font_subset: %s, %d characters, %d bytes" % (os.path.basename(a.out), len(chars), os.path.getsize(a.out)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
